#pragma once
// The culling input of one camera (also built by projectors and shadow
// casting): the planes and masks the scene registry tests its renderers
// against, and what LOD selection and the occlusion query need.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"

class OcclusionBuffer;

enum CullingPlane
{
    kPlaneLeft = 0,
    kPlaneRight = 1,
    kPlaneBottom = 2,
    kPlaneTop = 3,
    kPlaneNear = 4,
    kPlaneFar = 5,
    kCameraPlaneCount = 6,
    // Planes 6..9 are extra planes of other users (the occlusion query's
    // user clip planes).
    kMaxCullingPlanes = 10,
};

enum LayerCullMode : int32_t
{
    kLayerCullNone = 0,
    // Each distance is the distance term of a far plane with plane 5's normal.
    kLayerCullPlanar = 1,
    // Each distance is a radius around the camera position; 0 = unlimited.
    kLayerCullSpherical = 2,
};

enum : int { kLayerCount = 32 };

struct CullingParameters
{
    Vector3f lodPosition;
    float fieldOfView = 0.0f;
    float orthographicSize = 0.0f;
    int32_t cameraPixelHeight = 0;
    Plane planes[kMaxCullingPlanes];
    int32_t planeCount = kCameraPlaneCount;
    uint32_t cullingMask = 0;
    float layerCullDistances[kLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    bool isOrthographic = false;
    bool useOcclusionCulling = false;
    // One byte per LOD group while the scene is culled, else null; a node's
    // group index at or past the count has no mask to test.
    const uint8_t* lodMasks = nullptr;
    uint32_t lodMaskCount = 0;
    // The occlusion query's buffer while the scene is culled, else null.
    const OcclusionBuffer* occlusionBuffer = nullptr;
    Matrix4x4f worldToClipMatrix;
    Vector3f position;
};
