/*
 * Resolves a shader name to a shader object, first as given and then, if that fails, under its
 * current name from a fixed table. Lookups read only the name index, which is derived from the
 * shader-to-name map, so a change to that map must be followed by a rebuild of the index.
 */
#include "Runtime/Shaders/Asset/ScriptMapper.h"

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Asset/Shader.h"

IMPLEMENT_OBJECT_CLASS(ScriptMapper, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

namespace
{
// Old shader names and the names their shaders carry now, searched in order.
const char* const kCompatibleNames[][2] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};
static_assert(sizeof(kCompatibleNames) / sizeof(kCompatibleNames[0]) == 37, "37 renamed shaders");

const int kEngineHideFlags = 13;

} // namespace

// The whole string must match, leading space included: " Diffuse" gives "Diffuse", while "Diffuse"
// gives null. The result points at a string literal, so it stays valid and is not to be freed.
const char* GetCompatibleShaderName(const std::string& name)
{
    for (const auto& row : kCompatibleNames)
        if (name == row[0])
            return row[1];
    return nullptr;
}

// Can be null, and callers test for that before they look up a name.
ScriptMapper* GetScriptMapperPtr()
{
    return static_cast<ScriptMapper*>(GetManagerPtrFromContext(kScriptMapper));
}

void NameToObjectMap::RebuildNameIndex()
{
    // Cleared first so that no stale names survive. Shaders sharing a name all stay in the
    // multimap, in the order of objectToName, and FindExactly depends on that order.
    nameToObject.clear();
    for (const auto& entry : objectToName)
        nameToObject.insert(std::make_pair(entry.second, entry.first));
}

void ScriptMapper::AddShader(Shader* shader, const std::string& name)
{
    // Insert does not overwrite: a shader that is already registered keeps its first name.
    m_Shaders.objectToName.insert(std::make_pair(PPtr<Shader>(shader), name));
    m_Shaders.RebuildNameIndex();
}

// An engine shader is taken only while there is no candidate; any other shader replaces the
// candidate. With engine A, ordinary B and engine C under one name, A is taken, B replaces it and
// C is passed over. If all are the engine's, the first one stays.
Shader* ScriptMapper::FindExactly(const std::string& name) const
{
    Shader* candidate = nullptr;
    const auto range = m_Shaders.nameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second.GetInstanceID() == 0)
            continue;
        Shader* shader = it->second;
        // An entry whose shader does not resolve is passed over, so it cannot hide a later one
        // that does.
        if (shader == nullptr)
            continue;
        // All the bits of 13 must be set to count as the engine's: flags 15 do, flags 12 do not.
        if (candidate == nullptr || (shader->GetHideFlags() & kEngineHideFlags) != kEngineHideFlags)
            candidate = shader;
    }
    return candidate;
}

// The exact name goes first, so a shader that still carries an old name is found before its
// replacement. "Alpha/Glossy" is otherwise tried once more as "Transparent/Specular".
Shader* ScriptMapper::FindShader(const std::string& name) const
{
    if (Shader* found = FindExactly(name))
        return found;
    const char* current = GetCompatibleShaderName(name);
    return current != nullptr ? FindExactly(current) : nullptr;
}
