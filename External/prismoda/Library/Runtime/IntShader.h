#pragma once
// A runtime shader: its sub-shaders (best first, then the fallback's
// copies), the sub-shader used for drawing and per light-mode path, the
// render queue, the default property sheet, fallback name and dependencies.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "External/prismoda/Library/Runtime/SubShader.h"

namespace Prismoda
{
class PropertySheet;
class IntShader;

// Light-mode paths of the per-path sub-shader choice.
enum RenderPath
{
    kPathVertexLit = 0,
    kPathVertexLightmapped = 1,
    kPathForward = 2,
    kPathPrepass = 3,
    kRenderPathCount = 4
};

// Finds a shader named by a fallback, dependency or UsePass and returns its
// runtime shader, or null; the second function empties a dependency list
// before an unbaked build. The shader asset installs them; without them
// nothing is found.
using ShaderLookup = const IntShader* (*)(const std::string& name, void* dependencies, bool baked);
using DependencyListClear = void (*)(void* dependencies);
void SetShaderLookup(ShaderLookup lookup, DependencyListClear clear);
// Keeps the parser's current shader name across a nested parse.
const IntShader* FindShaderForParser(const std::string& name, void* dependencies, bool baked);
// Empties the list unless baked.
void ClearShaderDependencies(void* dependencies, bool baked);

// The largest LOD any shader uses (0x7fffffff unless lowered).
int GetGlobalMaximumLOD();
void SetGlobalMaximumLOD(int lod);

class IntShader
{
public:
    IntShader();
    // Releases the sheet and destroys the sub-shaders.
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    // Masks, active and per-path sub-shaders, queue and ignore-projector.
    void PostParseSetup();
    // The active sub-shader's tag value, or (activeOnly false) the first
    // sub-shader's that has it; -1 when none.
    int GetTag(int tag, bool activeOnly) const;

    void AppendFallbackSubShaders(void* dependencies, bool baked);
    void ResolveDependenciesAndPrune(void* dependencies, bool baked);

    // A new sheet copied from the default one; the caller holds it.
    PropertySheet* MakeProperties() const;

    // Takes ownership.
    void AppendSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
    int GetSubShaderCount() const { return int(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    SubShader& GetActiveSubShader() const { return *m_SubShaders[m_ActiveSubShader]; }
    int GetPathSubShader(int path) const { return m_PathSubShader[path]; }
    int GetQueue() const { return m_Queue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    const PropertySheet* GetProperties() const { return m_Properties; }
    // Takes the caller's reference.
    void SetProperties(PropertySheet* sheet);

    std::int32_t lod = -1;
    std::string fallback;
    std::vector<std::pair<std::string, std::string>> dependencies;

private:
    std::vector<SubShader*> m_SubShaders;
    std::int32_t m_PathSubShader[kRenderPathCount];
    std::int32_t m_ActiveSubShader = 0;
    std::int32_t m_Queue = 2000;
    bool m_IgnoreProjector = false;
    PropertySheet* m_Properties = nullptr;
};

// The queue a "QUEUE" tag value names ("Transparent+1" 3001), or false
// (the value names no queue).
bool ParseQueueName(const char* value, int& queue);
} // namespace Prismoda
