/*
 * Holds a shader's sub-shaders and decides which one draws, overall and for each light-mode path,
 * then derives the render queue from the chosen one's tags. A build appends its own sub-shaders,
 * then the fallback's copies, and then prunes them. PostParseSetup has to follow, since it stores
 * indices into the list that a later erase would make stale. Other shaders are found by name
 * through a process-wide callback, and the global LOD limit is also process-wide; a changed limit
 * affects the choice made here only when PostParseSetup runs again.
 */
#include "External/prismoda/Library/Runtime/IntShader.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/TagIDs.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Prismoda
{
namespace
{
ShaderLookup gShaderLookup = nullptr;
DependencyListClear gDependencyListClear = nullptr;
int gGlobalMaximumLOD = 0x7fffffff;

struct QueueName
{
    const char* name;
    int queue;
};
const QueueName kQueueNames[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
};

// A decimal integer at the start of text (blanks and a sign first), its
// value clamped to the int range; false without a digit.
bool ParseOffset(const char* text, long long& offset)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    if (!isdigit(static_cast<unsigned char>(*text)))
        return false;
    long long value = 0;
    // The digit that takes the value past INT_MAX is still added and later ones are skipped, so
    // the value stays below about 21.5 billion, which long long holds. The caller does the final
    // clamp to int.
    for (; isdigit(static_cast<unsigned char>(*text)); ++text)
        if (value < INT_MAX)
            value = value * 10 + (*text - '0');
    offset = negative ? -value : value;
    return true;
}
} // namespace

void SetShaderLookup(ShaderLookup lookup, DependencyListClear clear)
{
    gShaderLookup = lookup;
    gDependencyListClear = clear;
}

void ClearShaderDependencies(void* dependencies, bool baked)
{
    if (!baked && gDependencyListClear != nullptr)
        gDependencyListClear(dependencies);
}

const IntShader* FindShaderForParser(const std::string& name, void* dependencies, bool baked)
{
    if (gShaderLookup == nullptr)
        return nullptr;
    // A nested parse replaces the current name; the outer build still needs it.
    const std::string saved = GetCurrentShaderName();
    // The saved name must be a copy: GetCurrentShaderName returns a reference to the very string
    // that a nested parse clears.
    const IntShader* found = gShaderLookup(name, dependencies, baked);
    SetCurrentShaderName(saved);
    return found;
}

int GetGlobalMaximumLOD() { return gGlobalMaximumLOD; }
void SetGlobalMaximumLOD(int lod) { gGlobalMaximumLOD = lod; }

// Matches without regard to case, by upper-casing the value and comparing it with the start of
// each table name. "Transparent-10" leaves "-10" after the name and gives 2990. The value must not
// be null, and queue is left untouched when the result is false.
bool ParseQueueName(const char* value, int& queue)
{
    std::string upper(value);
    for (char& c : upper)
        c = char(toupper(static_cast<unsigned char>(c)));
    for (const QueueName& entry : kQueueNames)
    {
        const size_t length = strlen(entry.name);
        if (upper.compare(0, length, entry.name) != 0)
            continue;
        if (upper.size() == length)
        {
            queue = entry.queue;
            return true;
        }
        long long offset = 0;
        // Text after the digits is ignored, but text without a number fails: "GeometryX" matches
        // the prefix GEOMETRY, finds no digit, matches no other entry and ends as false.
        if (ParseOffset(upper.c_str() + length, offset))
        {
            // A huge offset saturates instead of wrapping into another queue.
            long long sum = entry.queue + offset;
            queue = int(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
            return true;
        }
    }
    return false;
}

IntShader::IntShader()
{
    // The array has no initialiser in the class, so it is filled here; -1 means that no sub-shader
    // serves the path.
    for (std::int32_t& path : m_PathSubShader)
        path = -1;
}

IntShader::~IntShader()
{
    if (m_Properties != nullptr)
        m_Properties->Release();
    for (SubShader* subShader : m_SubShaders)
        delete subShader;
}

void IntShader::SetProperties(PropertySheet* sheet)
{
    if (m_Properties != nullptr)
        m_Properties->Release();
    m_Properties = sheet;
}

PropertySheet* IntShader::MakeProperties() const
{
    // A shader without a sheet yields an empty new one, so the caller gets a sheet of its own in
    // both cases.
    return m_Properties != nullptr ? new PropertySheet(*m_Properties) : new PropertySheet();
}

void IntShader::PostParseSetup()
{
    // The masks come first because the path loop below tests them.
    for (SubShader* subShader : m_SubShaders)
        subShader->ComputeLightModeMask();

    // A shader's own lod replaces the global limit, even when it is higher; -1 means it has none.
    // With lod 200 and sub-shaders of lod 400 and 200, the first is passed over and index 1
    // becomes active.
    const int limit = lod == -1 ? gGlobalMaximumLOD : lod;
    m_ActiveSubShader = -1;
    const int count = GetSubShaderCount();
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        m_PathSubShader[path] = -1;
        for (int i = 0; i < count; ++i)
        {
            if (m_SubShaders[i]->lod > limit)
                continue;
            // The first sub-shader within the limit becomes active whatever its light modes, so
            // this is settled during path 0 and later paths leave it alone.
            if (m_ActiveSubShader == -1)
                m_ActiveSubShader = i;
            if (m_SubShaders[i]->GetLightModeMask() & (1u << path))
            {
                m_PathSubShader[path] = i;
                break;
            }
        }
        // A path served only by a later sub-shader than an earlier path's
        // would draw with a worse implementation; lightmapped keeps its own.
        if (path != kPathVertexLightmapped && m_PathSubShader[path] != -1)
            for (int earlier = 0; earlier < path; ++earlier)
                if (m_PathSubShader[earlier] != -1 && m_PathSubShader[earlier] < m_PathSubShader[path])
                {
                    // If sub-shader 0 serves only kPathVertexLit and sub-shader 1 only
                    // kPathForward, the forward path first gets 1 and loses it here, because path
                    // 0 already has the lower index 0.
                    m_PathSubShader[path] = -1;
                    break;
                }
    }
    // When every sub-shader is above the limit, the first is used all the same. Index 0 is also
    // stored for an empty list, hence the count check before the tags are read.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;

    m_Queue = 2000;
    m_IgnoreProjector = false;
    if (count == 0)
        return;
    const TagMap& tags = m_SubShaders[m_ActiveSubShader]->tags;
    const TagMap::const_iterator queueTag = tags.find(TagNameToID("QUEUE"));
    if (queueTag != tags.end())
    {
        const char* value = TagIDToName(queueTag->second);
        int queue = 2000;
        // An unknown queue name is only logged, and the shader stays at the default 2000.
        if (ParseQueueName(value, queue))
            m_Queue = queue;
        else
            LogMessageString(std::string("Undefined Queue: '") + value + "'", 0,
                             "External/prismoda/Library/intshader", 201, kLogModeError);
    }
    const TagMap::const_iterator projector = tags.find(TagNameToID("IGNOREPROJECTOR"));
    m_IgnoreProjector = projector != tags.end() && projector->second == TagNameToID("true");
}

int IntShader::GetTag(int tag, bool activeOnly) const
{
    // This check has to come first, because m_ActiveSubShader is 0 even when there are no
    // sub-shaders.
    if (m_SubShaders.empty())
        return -1;
    if (activeOnly)
    {
        const TagMap& tags = m_SubShaders[m_ActiveSubShader]->tags;
        const TagMap::const_iterator found = tags.find(tag);
        return found == tags.end() ? -1 : found->second;
    }
    for (const SubShader* subShader : m_SubShaders)
    {
        const TagMap::const_iterator found = subShader->tags.find(tag);
        if (found != subShader->tags.end())
            return found->second;
    }
    return -1;
}

void IntShader::AppendFallbackSubShaders(void* dependencyList, bool baked)
{
    if (fallback.empty())
        return;
    const IntShader* found = FindShaderForParser(fallback, dependencyList, baked);
    // A missing fallback is not fatal: the shader goes on with the sub-shaders it already has.
    if (found == nullptr)
    {
        PrintfConsole("Shader '%s': fallback shader '%s' not found\n", GetCurrentShaderName().c_str(),
                      fallback.c_str());
        return;
    }
    // Copies are taken because each shader deletes its own sub-shaders. A fallback built the same
    // way already carries copies from its own fallback, so one step covers a chain.
    for (const SubShader* subShader : found->m_SubShaders)
        m_SubShaders.push_back(subShader->MakeCopy());
}

void IntShader::ResolveDependenciesAndPrune(void* dependencyList, bool baked)
{
    // The found shader is not used here beyond the null test; the lookup also receives the
    // dependency list. A missing dependency is reported and the build continues.
    for (const std::pair<std::string, std::string>& dependency : dependencies)
        if (FindShaderForParser(dependency.second, dependencyList, baked) == nullptr)
            PrintfConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(),
                          dependency.first.c_str(), dependency.second.c_str());
    // Walking backwards keeps the indices still to be visited valid after an erase. Fallback
    // copies are pruned as well, provided they were appended before this call.
    for (int i = GetSubShaderCount() - 1; i >= 0; --i)
        if (!m_SubShaders[i]->RemoveUnsupportedPasses(m_Properties))
        {
            delete m_SubShaders[i];
            m_SubShaders.erase(m_SubShaders.begin() + i);
        }
    for (SubShader* subShader : m_SubShaders)
    {
        // The union is built after pruning, so removed sub-shaders and passes add no vertex
        // channels.
        std::uint32_t channels = 0;
        for (int p = 0; p < subShader->GetPassCount(); ++p)
            channels |= subShader->GetPass(p)->GetChannels(m_Properties);
        subShader->channels = channels;
    }
}
} // namespace Prismoda
