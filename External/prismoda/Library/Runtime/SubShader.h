#pragma once
// One alternative implementation of a runtime shader: its passes (each a
// held reference), tags, LOD and the light-mode families its passes serve.

#include <cstdint>
#include <string>
#include <vector>

#include "External/prismoda/Library/Runtime/Pass.h"

namespace Prismoda
{
class PropertySheet;

// Family bits of the light-mode mask.
enum LightModeFamily
{
    kFamilyVertexLit = 1,
    kFamilyVertexLightmapped = 2,
    kFamilyForward = 4,
    kFamilyPrepass = 8,
    // A sub-shader whose passes all draw in any light mode.
    kFamilyAlwaysOnly = 5
};

class SubShader
{
public:
    SubShader() = default;
    // Releases every pass.
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // A fallback's copy: new references to the same passes, all counted
    // valid; tags, channels and LOD copied; no referenced properties; the
    // mask and flags left for the owner's post-parse set-up.
    SubShader* MakeCopy() const;

    // Takes the caller's reference and counts the pass valid.
    void AppendPass(Pass* pass);
    // Add a reference.
    void InsertPassAtEnd(Pass* pass);
    void InsertPassAtFront(Pass* pass);
    // Appends to target, with a new reference each, every pass whose name
    // equals (exact comparison); returns how many.
    int AppendPassesNamed(const std::string& name, SubShader& target) const;

    void ComputeLightModeMask();
    // Drops passes that cannot run; false when the whole sub-shader cannot.
    bool RemoveUnsupportedPasses(const PropertySheet* sheet);

    int GetPassCount() const { return int(m_Passes.size()); }
    Pass* GetPass(int index) const { return m_Passes[index]; }
    int GetValidPassCount() const { return m_ValidPassCount; }
    std::uint32_t GetLightModeMask() const { return m_LightModeMask; }
    bool HasForwardAdd() const { return m_HasForwardAdd; }
    bool HasForwardAddShadows() const { return m_ForwardAddShadows; }
    bool HasShadowPassesOnly() const { return m_ShadowPassesOnly; }

    TagMap tags;
    std::uint32_t channels = 0;
    std::vector<FastPropertyName> referencedProperties;
    std::int32_t lod = 0;

private:
    std::vector<Pass*> m_Passes;
    int m_ValidPassCount = 0;
    std::uint32_t m_LightModeMask = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddShadows = false;
    bool m_ShadowPassesOnly = false;
};
} // namespace Prismoda
