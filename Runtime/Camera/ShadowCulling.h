#pragma once
// The shadow culling data a render loop prepares for each camera (frustum
// planes at the far plane and at the shadow distance, the optional culling
// sphere) and the light-volume geometry its users share: spot cones, light
// screen rectangles, the shadow range test and the shadow fade constants.
//
// Sections: the data; operations.

#include <cstdint>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class Light;

const int kMaxShadowCascades = 4;

// ---- The data ---------------------------------------------------------------------------------
struct ShadowCullData
{
    const Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f worldToClip;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Vector3f viewDir{0.0f, 0.0f, 0.0f};
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float layerCullDistances[32] = {};
    uint8_t layerCullSpherical = 0;
    float farPlaneBase = 0.0f;
    Plane cameraCullingPlanes[kPlaneFrustumCount];
    Plane shadowCullingPlanes[kPlaneFrustumCount];
    Vector3f shadowCullCenter{0.0f, 0.0f, 0.0f};
    float shadowCullRadius = 0.0f;
    float shadowCullSquareRadius = 0.0f;
    uint8_t useSphereCulling = 0;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float farPlaneScale = 0.0f; // shadowDistance / projectionFar
    // Written by the shadow maps.
    int32_t shadowCascadeCount = 1;
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitPercentages[kMaxShadowCascades + 1] = {};
    Vector4f splitSpheres[kMaxShadowCascades];
    int32_t resolutionShift = 0;
};

const int kMaxShadowCasterPlanes = 10;

// ---- Operations -------------------------------------------------------------------------------
void CalculateShadowCullData(const Camera& camera, const Vector3f& position, ShadowCullData& out);
// The quality level's shadow distance, no further than the far plane.
float GetShadowDistance(const Camera& camera);
float CalculateShadowSphereOffset(const Camera& camera);
// False (centre and radius untouched) without stable shadow projection.
bool CalculateShadowCullingSphere(const Camera& camera, Vector3f& center, float& radius);
void CalculateShadowFadeParams(const Camera& camera, float strength, Vector4f& fade, Vector4f& fadeCenterAndType);
bool IsInShadowRange(const ShadowCullData& data, const AABB& box);
// The apex, then the four corners of the far cap.
void CalculateSpotLightConePoints(const Light& light, const Matrix4x4f& lightMatrix, Vector3f out[5]);
// In viewport units; directional lights cover the whole viewport.
void CalculateLightScreenRect(const Matrix4x4f& worldToClip, const Light& light, const Matrix4x4f& lightMatrix,
                              Rectf& out);

// The planes (at most 10) that bound the shadow casters of a light seen by
// the camera planes: the camera planes the light faces, and the planes
// through the frustum's silhouette edges and the light. L is the light's
// direction (directional) or position; a plane whose skip flag is set is
// never added. The fractions move far corners towards the camera position.
void CalculateShadowCasterCullingPlanes(const Plane planes[kPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                                        const Vector3f& position, float nearFraction, float farFraction,
                                        int lightType, const Vector3f& L, Plane out[kMaxShadowCasterPlanes],
                                        int& outCount, const uint8_t skip[kPlaneFrustumCount]);
// The per-light form: L from the light's transform, no plane skipped.
void CalculateShadowCasterCullingPlanes(const Plane planes[kPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                                        const Vector3f& position, float nearFraction, float farFraction,
                                        const Light& light, Plane out[kMaxShadowCasterPlanes], int& outCount);
// The plane through the edge of planes a and b (c names the edge's end
// points) and the light; false when a directional light runs along the edge.
bool CalculateSilhouettePlane(const Plane planes[kPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                              const Vector3f& position, float nearFraction, float farFraction, int a, int b, int c,
                              int lightType, const Vector3f& L, Plane& out);
