/*
 * Takes a pass from its parsed tags, state and texture stages to something the device can draw
 * with. ResolveLightMode packs the light mode and options that the getters read back, IsSupported
 * makes the texture combiners, and GetChannels completes the vertex bindings. ApplyPass only
 * consumes these results, so a fixed-function pass needs IsSupported and GetChannels to have run
 * before it draws.
 */
#include "External/prismoda/Library/Runtime/Pass.h"

#include <strings.h>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/GrabTextures.h"
#include "External/prismoda/Library/TagIDs.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Prismoda
{
namespace
{
// The index here is the LightMode value that ResolveLightMode stores, so the order must follow the
// enum. A missing entry would be a null pointer in its strcasecmp loop.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",       "VERTEX",       "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",   "PREPASSBASE",  "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

int FindTag(const TagMap& tags, const char* name)
{
    const TagMap::const_iterator found = tags.find(TagNameToID(name));
    return found == tags.end() ? -1 : found->second;
}

bool ContainsIgnoringCase(const char* text, const char* part)
{
    const size_t partLength = strlen(part);
    for (; *text != '\0'; ++text)
        if (strncasecmp(text, part, partLength) == 0)
            return true;
    return false;
}
} // namespace

const char* GetLightModeName(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : "";
}

Pass::Pass(int type) : m_Type(type) {}

Pass::~Pass()
{
    if (m_Combiners == nullptr)
        return;
    // A shader can outlive the device (one destroyed after the engine's
    // clean-up, or in a tool without graphics); the handle is then only memory.
    if (IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(m_Combiners);
    else
        delete m_Combiners;
}

void Pass::Release()
{
    // The count starts at 1 for the creator and is a plain int, so holders on different threads
    // must not change it at the same time.
    if (--m_RefCount == 0)
        delete this;
}

int Pass::ResolveLightMode()
{
    int lightMode = state.lighting ? kLightModeVertex : kLightModeAlways;
    const int value = FindTag(tags, "LIGHTMODE");
    if (value != -1)
    {
        // A tag that is present overrides the lighting default before the search, so an unknown
        // value gives ALWAYS even when lighting is on.
        lightMode = kLightModeAlways;
        const char* text = TagIDToName(value);
        int found = -1;
        for (int i = 0; i < kLightModeCount && found == -1; ++i)
            if (strcasecmp(text, kLightModeNames[i]) == 0)
                found = i;
        if (found == -1)
            LogMessageString(std::string("Invalid lightMode: ") + text, 0, "External/prismoda/Library/pass", 490,
                             kLogModeError);
        else
            lightMode = found;
    }
    std::uint32_t options = 0;
    const int required = FindTag(tags, "REQUIREOPTIONS");
    if (required != -1 && ContainsIgnoringCase(TagIDToName(required), "SOFTVEGETATION"))
        options |= 1;
    // Light mode in the high 16 bits, options in the low ones: FORWARDADD with soft vegetation is
    // 5 << 16 | 1, or 327681.
    m_LightModeAndOptions = std::uint32_t(lightMode) << 16 | options;
    return lightMode;
}

bool Pass::IsSupported(const PropertySheet* sheet)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (m_Type == kGrabPass)
        return RenderTexture::IsEnabled() && caps.npot >= 1 && caps.hasRenderTargets;
    if (m_Type != kNormalPass)
        return false;
    // Both OpenGL ES devices offer fixed-function rendering, so a pass need
    // not bring programs of its own.
    if (!state.IsSupported())
        return false;
    // The devices take no lighting or separate-specular hints with the stages.
    if (m_Combiners == nullptr)
        m_Combiners = GetGfxDevice().CreateTextureCombiners(int(stages.size()), stages.data(), sheet);
    // Combiners made once are kept, whatever sheet later calls bring; a failed creation leaves
    // null, so the next call tries again.
    return m_Combiners != nullptr;
}

namespace
{
// Sphere map and the cube maps generate from normals; object linear needs
// nothing; anything else reads the first texture coordinates.
void BindForTexGen(ChannelAssigns& channels, int texGen, int target)
{
    if (texGen == 1 || texGen == 4 || texGen == 5)
        channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    else if (texGen != 2)
        channels.Bind(kShaderChannelTexCoord0, VertexComponent(target));
}
} // namespace

std::uint32_t Pass::GetChannels(const PropertySheet* sheet)
{
    // No targets means the pass has no bindings yet. Binding changes the pass itself, so a second
    // call finds targets and takes one of the branches below.
    if (channels.GetTargetMap() == 0)
    {
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (state.lighting)
            channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        if (state.colorMaterial != 0)
            channels.Bind(kShaderChannelColor, kVertexCompColor);
        for (size_t i = 0; i < stages.size() && i < 8; ++i)
        {
            int dimension = -1, texGen = -1;
            PropertySheet::GetTexEnvInfo(sheet, stages[i].texture, dimension, texGen);
            BindForTexGen(channels, texGen, kVertexCompTexCoord0 + int(i));
        }
    }
    else if (state.GetProgram(kShaderVertex) == nullptr)
    {
        // One source bound to the generic texture-coordinate target is spread over the units whose
        // stage has a known texture and texGen 0. With three such stages, but texGen 1 on the
        // second, units 0 and 2 get it. The generic target is then dropped.
        const ShaderChannel allCoords = channels.GetSourceForTarget(kVertexCompTexCoord);
        if (allCoords != kShaderChannelNone)
        {
            for (size_t i = 0; i < stages.size() && i < 8; ++i)
            {
                int dimension = -1, texGen = -1;
                PropertySheet::GetTexEnvInfo(sheet, stages[i].texture, dimension, texGen);
                if (dimension != -1 && texGen == 0)
                    channels.Bind(allCoords, VertexComponent(kVertexCompTexCoord0 + int(i)));
            }
            channels.Unbind(kVertexCompTexCoord);
        }
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    else
        channels.Unbind(kVertexCompTexCoord);
    return channels.GetSourceMap() | extraChannels;
}

bool Pass::HasTagValue(int tag, int valueA, int valueB) const
{
    const TagMap::const_iterator found = tags.find(tag);
    return found != tags.end() && (found->second == valueA || found->second == valueB);
}

const ChannelAssigns* Pass::ApplyPass(Pass& pass, const PropertySheet* sheet)
{
    if (pass.m_Type == kGrabPass)
    {
        GrabScreenForPass(pass.grabTextureName);
        return nullptr;
    }
    if (pass.m_Type != kNormalPass)
        return nullptr;
    // State comes first because it decides whether a fragment program is active; the combiners are
    // set only when none is.
    const ChannelAssigns* programChannels = ApplyShaderState(pass.state, sheet);
    GfxDevice& device = GetGfxDevice();
    if (!device.IsShaderActive(kShaderFragment))
        device.SetTextureCombiners(pass.m_Combiners, sheet);
    // Bindings returned by ApplyShaderState win over the pass's own. The latter live inside the
    // pass, so the caller must keep the pass alive while using them.
    return programChannels != nullptr ? programChannels : &pass.channels;
}
} // namespace Prismoda
