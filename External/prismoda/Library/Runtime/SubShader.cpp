/*
 * Holds a sub-shader's passes by reference count and works out which of them count as valid and
 * which light modes they serve. Passes enter through AppendPass or the insert methods, which raise
 * the valid count with the list; RemoveUnsupportedPasses lowers it, and ComputeLightModeMask reads
 * the passes still listed. MakeCopy and AppendPassesNamed share passes rather than clone them, so
 * a change to a Pass shows in each holder.
 */
#include "External/prismoda/Library/Runtime/SubShader.h"

#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/TagIDs.h"

namespace Prismoda
{
namespace
{
// Indexed by the value ResolveLightMode returns, so the order must follow the light-mode
// enumeration; a 0 entry adds no family.
const std::uint32_t kFamilyOfLightMode[kLightModeCount] = {
    0, kFamilyVertexLit, kFamilyVertexLightmapped, kFamilyVertexLightmapped, kFamilyForward, 0,
    kFamilyPrepass, kFamilyPrepass, 0, 0,
};

bool HasShadowKeywordPrograms(const ShaderState& state)
{
    for (int kind = 0; kind < kProgramSlotCount; ++kind)
        if (state.GetProgram(kind) != nullptr && state.GetProgram(kind)->HasShadowVariants())
            return true;
    return false;
}
} // namespace

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

SubShader* SubShader::MakeCopy() const
{
    SubShader* copy = new SubShader();
    for (Pass* pass : m_Passes)
        copy->InsertPassAtEnd(pass);
    copy->tags = tags;
    copy->channels = channels;
    copy->lod = lod;
    return copy;
}

void SubShader::AppendPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_ValidPassCount;
}

void SubShader::InsertPassAtEnd(Pass* pass)
{
    pass->AddRef();
    AppendPass(pass);
}

void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->AddRef();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_ValidPassCount;
}

int SubShader::AppendPassesNamed(const std::string& name, SubShader& target) const
{
    int appended = 0;
    for (Pass* pass : m_Passes)
        if (pass->name == name)
        {
            // The target must be another sub-shader: appending to this one would grow m_Passes
            // while the loop walks it.
            target.InsertPassAtEnd(pass);
            ++appended;
        }
    return appended;
}

void SubShader::ComputeLightModeMask()
{
    m_LightModeMask = 0;
    m_ForwardAddShadows = false;
    bool sawAlways = false;
    for (Pass* pass : m_Passes)
    {
        const int lightMode = pass->ResolveLightMode();
        m_LightModeMask |= kFamilyOfLightMode[lightMode];
        if (lightMode == kLightModeForwardAdd)
        {
            m_HasForwardAdd = true;
            if (HasShadowKeywordPrograms(pass->state))
                m_ForwardAddShadows = true;
        }
        if (lightMode == kLightModeAlways)
            sawAlways = true;
    }
    // Always-passes matter only when no pass gave a family; the value 5 then sets the vertex-lit
    // and forward bits, 1 and 4.
    if (m_LightModeMask == 0 && sawAlways)
        m_LightModeMask = kFamilyAlwaysOnly;
}

bool SubShader::RemoveUnsupportedPasses(const PropertySheet* sheet)
{
    // Both OpenGL ES devices offer fixed-function rendering: an unsupported
    // pass other than a shadow or RGBM-lightmapped one drops the sub-shader.
    const int lightModeTag = TagNameToID("LIGHTMODE");
    const int rgbmValue = TagNameToID("VertexLMRGBM");
    const int casterValue = TagNameToID("SHADOWCASTER");
    const int collectorValue = TagNameToID("SHADOWCOLLECTOR");
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass* pass = m_Passes[i];
        if (pass->IsSupported(sheet))
        {
            ++i;
            continue;
        }
        if (pass->HasTagValue(lightModeTag, casterValue, collectorValue))
        {
            // The pass stays in the list but no longer counts, so GetValidPassCount can be lower
            // than GetPassCount.
            --m_ValidPassCount;
            ++i;
            continue;
        }
        // Returning false here leaves the removals and count changes made for earlier passes in
        // place.
        if (!pass->HasTagValue(lightModeTag, rgbmValue, rgbmValue))
            return false;
        // The index is not advanced after the erase, because the next pass moves into this
        // position.
        pass->Release();
        m_Passes.erase(m_Passes.begin() + i);
        --m_ValidPassCount;
    }
    return true;
}
} // namespace Prismoda
