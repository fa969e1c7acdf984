#pragma once
// A directional light's shadow cascades: each cascade's slice of the camera
// frustum fitted with an orthographic view from the light (close fit: the
// part that can hold receivers; stable fit: a sphere around the slice, with
// the view snapped to whole texels so the map does not shimmer), and which
// casters reach which cascade.

#include <cstdint>

#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

struct ShadowCasterLists;

// The light's world axes.
struct ShadowLightFrame
{
    Vector3f right;
    Vector3f up;
    Vector3f forward;
};

struct ShadowCascade
{
    bool active = false;
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f worldToShadow;
    Vector3f sphereCenter{0.0f, 0.0f, 0.0f};
    float sphereRadius = -1e9f;
    float nearSplit = 0.0f;
    float farSplit = 0.0f;
    // Half the depth span of casters and receivers along the light.
    float halfDepth = 0.0f;
};

struct ShadowCascadeLayout
{
    int columns;
    int rows;
};
// 2 x 2 for four cascades, 2 x 1 for two, one tile otherwise.
ShadowCascadeLayout GetShadowCascadeLayout(int cascadeCount);

// The share of the shadow distance the cascades cover: 1 for the close fit;
// for the stable fit the distance at which the culling sphere leaves the
// camera frustum.
float CalculateShadowRangeFactor(const Camera& camera, bool stableFit);

// Fits d.shadowCascadeCount cascades; d's split fractions and distances are
// read, its split spheres written (centre, squared radius). casters: the
// union of the caster bounds, receivers: of the receiver bounds.
void FitShadowCascades(ShadowCullData& d, const ShadowLightFrame& frame, const MinMaxAABB& casters,
                       const MinMaxAABB& receivers, bool stableFit, int tileWidth, int tileHeight,
                       ShadowCascade cascades[kMaxShadowCascades]);

// Sets each caster's visibility mask to the active cascades it can reach.
void AssignShadowCastersToCascades(const ShadowCullData& d, const ShadowLightFrame& frame,
                                   const ShadowCascade cascades[kMaxShadowCascades], bool stableFit,
                                   ShadowCasterLists& lists);

// Scale 0.5 and offset 0.5 on x, y and z: clip space to texture space.
Matrix4x4f ShadowBiasMatrix();
// A cascade's tile within the map, as a texture-space transform; with an
// inset tile (its width and height in texels, 0 for none) the part one
// texel in from each side.
Matrix4x4f ShadowAtlasMatrix(int cascade, const ShadowCascadeLayout& layout, int insetWidth = 0, int insetHeight = 0);
