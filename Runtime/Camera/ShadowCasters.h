#pragma once
// The renderers that cast into one shadow map: which of the scene's
// renderers can throw a shadow into the camera's view of a light, the
// materials they cast with, and their drawing with the shadow-caster passes.
//
// Sections: the lists; culling; drawing.

#include <cstdint>

#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseRenderer;
class Camera;
class Light;
class Material;
struct SceneNode;

// ---- The lists ----------------------------------------------------------------------------------
struct ShadowCaster
{
    BaseRenderer* renderer;
    AABB worldAABB;
    // Entries [firstMaterial, lastMaterial) of the caster-material list.
    int32_t firstMaterial;
    int32_t lastMaterial;
    // Bit i: the caster reaches cascade or cube face i.
    uint32_t visibilityMask;
};

struct ShadowCasterMaterial
{
    int32_t subsetIndex;
    Material* material;
};

// Kept from call to call, so a frame's casters allocate nothing once the
// lists have grown to the scene.
struct ShadowCasterLists
{
    ShadowCasterLists();
    void Clear();

    dynamic_array<ShadowCaster> casters;
    dynamic_array<ShadowCasterMaterial> materials;
    // The union of the casters' world bounds that count for the map.
    MinMaxAABB bounds;
};

// ---- Culling ------------------------------------------------------------------------------------
struct ShadowCasterCullContext
{
    const ShadowCullData* cullData = nullptr;
    const Light* light = nullptr;
    uint32_t cullingMask = 0;
    bool excludeLightmapped = false;
    // Spot lights: the light's frustum (world space) and its projection x view.
    Plane spotPlanes[kPlaneFrustumCount];
    Matrix4x4f spotMatrix;
    ShadowCasterLists* lists = nullptr;
};

// The tests every light type shares: casts shadows, not lightmapped when
// those are excluded, in the masks, within its layer's culling distance.
bool IsShadowCasterCandidate(const ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds);
// Appends the renderer's materials that have a shadow-caster pass and, when
// there was one, the caster; extendBounds grows the lists' bounds.
void AddShadowCaster(BaseRenderer& renderer, const AABB& bounds, ShadowCasterLists& lists, bool extendBounds);

// The scene cull's callback for a light type (1 directional, 0 spot, 2 point).
using ShadowCasterCallback = bool (*)(void* context, const SceneNode& node, const AABB& bounds, int handle);
ShadowCasterCallback GetShadowCasterCallback(int lightType);

// Fills lists with the light's casters from the scene registry, culled
// against the planes that bound the light's casters for the camera. Nothing
// is collected when the camera's near plane lies beyond the shadow distance
// or the light's and the camera's culling masks share no layer.
void CullShadowCasters(const ShadowCullData& cullData, const Light& light, bool excludeLightmapped,
                       ShadowCasterLists& lists);

// ---- Drawing ------------------------------------------------------------------------------------
// Draws, in list order, the casters whose visibility mask has bit index,
// with the device's view and projection restored afterwards.
void RenderShadowCasters(int index, const ShadowCasterLists& lists);
