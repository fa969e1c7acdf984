/*
 * Hands out keyword indices from a map built on first use, and holds the enabled set. Names are
 * never removed one by one, so indices have no gaps and stay fixed until the map is destroyed. The
 * enabled set is separate and keeps its bits when that happens.
 */
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

#include <map>
#include <string>

namespace
{
// In this order, so that they always hold these indices.
const char* const kBuiltinKeywords[] = {
    "SPOT",           "DIRECTIONAL",           "DIRECTIONAL_COOKIE", "POINT",           "POINT_COOKIE",
    "SHADOWS_OFF",    "SHADOWS_DEPTH",         "SHADOWS_SCREEN",     "SHADOWS_CUBE",    "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",       "LIGHTMAP_ON",     "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON",        "SOFTPARTICLES_ON",   "HDR_LIGHT_PREPASS_ON",
};

std::map<std::string, int>* g_KeywordMap = nullptr;

int Register(std::map<std::string, int>& map, const char* name)
{
    auto found = map.find(name);
    if (found != map.end())
        return found->second;
    // The size before insertion is the new index: the built-ins take 0 to 18, so the first other
    // name gets 19.
    const int count = int(map.size());
    if (count >= kMaxShaderKeywords)
        return count;
    map.emplace(name, count);
    return count;
}
} // namespace

int GetShaderKeyword(const char* name)
{
    if (g_KeywordMap == nullptr)
    {
        g_KeywordMap = new std::map<std::string, int>();
        for (const char* builtin : kBuiltinKeywords)
            Register(*g_KeywordMap, builtin);
    }
    return Register(*g_KeywordMap, name);
}

void DestroyShaderKeywordMap()
{
    // Other names are numbered afresh in their new order of registration, so indices kept from
    // before may then mean different keywords.
    delete g_KeywordMap;
    g_KeywordMap = nullptr;
}

ShaderKeywordSet& GetEnabledShaderKeywords()
{
    static ShaderKeywordSet enabled;
    return enabled;
}
