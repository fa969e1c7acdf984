// Sections: distances and sphere; the culling data; range and fade; light
// volumes; shadow caster planes.
#include "Runtime/Camera/ShadowCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Geometry/FrustumGeometry.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/PolygonClipping.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
// Works out how far a camera's shadows reach and which volumes matter for them.
// CalculateShadowCullData takes a snapshot of the camera's matrices, planes, sphere and layer
// distances, which the range test and the caster cull then read. The fade parameters come from the
// same distance and sphere helpers, so the fade ends where the culling does. The light volume
// functions bound a light on screen. The last section turns the frustum planes and a light into
// the planes that enclose every caster able to shadow the frustum.
Vector3f CameraForward(const Camera& camera)
{
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    return -Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
}

// Null when there are no quality settings; callers then use the values of a default-constructed
// QualitySetting.
const QualitySetting* CurrentQuality()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? &quality->GetCurrent() : nullptr;
}
} // namespace

// ---- Distances and sphere ---------------------------------------------------------------------
float GetShadowDistance(const Camera& camera)
{
    const QualitySetting* quality = CurrentQuality();
    const float distance = quality != nullptr ? quality->shadowDistance : QualitySetting().shadowDistance;
    // Shadows never reach past the camera's far plane: a setting of 150 with a far plane at 100
    // gives 100.
    return std::min(distance, camera.GetFar());
}

// Returns how far ahead the sphere's centre lies, as a share of the shadow distance between 0 and
// 0.4. A field of view of 60 gives 0.4 * (1 - 60 / 180), about 0.267; at 180 the sphere is centred
// on the camera.
float CalculateShadowSphereOffset(const Camera& camera)
{
    const float k = 1.0f - camera.GetFov() / 180.0f;
    return 0.4f * std::min(std::max(k, 0.0f), 1.0f);
}

bool CalculateShadowCullingSphere(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySetting* quality = CurrentQuality();
    const int projection = quality != nullptr ? quality->shadowProjection : QualitySetting().shadowProjection;
    // On this path center and radius stay untouched, so callers set them to their own defaults
    // beforehand.
    if (projection == 0)
        return false;
    const float distance = GetShadowDistance(camera);
    const float k = CalculateShadowSphereOffset(camera);
    // Offset and radius add up to the shadow distance, so the sphere ends at that distance
    // straight ahead. For a distance of 100 and k of 0.267 the centre is 26.7 ahead and the radius
    // is 73.3.
    center = camera.GetPosition() + CameraForward(camera) * (k * distance);
    radius = distance * (1.0f - k);
    return true;
}

// ---- The culling data -------------------------------------------------------------------------
void CalculateShadowCullData(const Camera& camera, const Vector3f& position, ShadowCullData& out)
{
    const Rectf viewport = camera.GetScreenViewportRect(false);
    out.viewWidth = viewport.width;
    out.viewHeight = viewport.height;
    out.shadowDistance = GetShadowDistance(camera);

    const Vector3f forward = CameraForward(camera);
    const float length = Magnitude(forward);
    // A direction too short to normalise becomes zero, which avoids a division by almost nothing.
    out.viewDir = length > 0.00001f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
    out.camera = &camera;
    out.position = position;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    // The share of the projection's depth that has shadows, used as the far fraction when the
    // caster planes are built: 50 / 1000 = 0.05.
    out.farPlaneScale = out.shadowDistance / out.projectionFar;

    out.worldToClip = camera.GetWorldToClipMatrix();
    InvertMatrix4x4_Full(out.worldToClip.GetPtr(), out.clipToWorld.GetPtr());

    // A projection that is not a plain frustum around the camera (an oblique
    // one) culls with the plain perspective between the clip planes.
    Vector3f corners[8];
    GetFrustumPoints(out.clipToWorld, corners);
    // In a plain perspective seen from position, stretching a near corner by far / near lands on
    // the far corner of the same ray. With clip planes at 0.3 and 300 the factor is 1000. The
    // check depends on position being the camera's eye point.
    const float scale = out.projectionFar / out.projectionNear;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners[i];
        const Vector3f& farCorner = corners[i + 4];
        const Vector3f p = position + (nearCorner - position) * scale;
        // Both sides are squared, so 0.01 allows a miss of a tenth of the edge from the near to
        // the far corner.
        if (SqrMagnitude(p - farCorner) > 0.01f * SqrMagnitude(farCorner - nearCorner))
        {
            const Matrix4x4f projection = camera.CalculateProjectionMatrix(camera.GetNear(), camera.GetFar());
            MultiplyMatrices4x4(&projection, &camera.GetWorldToCameraMatrix(), &out.worldToClip);
            InvertMatrix4x4_Full(out.worldToClip.GetPtr(), out.clipToWorld.GetPtr());
            // One corner that is off is enough. The matrix and its inverse have both been replaced
            // by now, and the other corners still belong to the old projection.
            break;
        }
    }

    // Must follow the loop above, since it reads the worldToClip that may just have been replaced.
    // It also fills farPlaneBase, which the next far plane and the layer distance test build on.
    camera.CalculateFrustumPlanes(out.shadowCullingPlanes, out.worldToClip, out.shadowDistance, out.farPlaneBase,
                                  true);
    std::copy(out.shadowCullingPlanes, out.shadowCullingPlanes + kPlaneFrustumCount, out.cameraCullingPlanes);
    // The two plane sets differ only here: one ends at the shadow distance, the other at the
    // camera's far plane.
    out.cameraCullingPlanes[kPlaneFrustumFar].distance = out.farPlaneBase + camera.GetFar();

    Vector3f center(0.0f, 0.0f, 0.0f);
    // Stays in place when there is no sphere. It is large enough to hold any scene, yet its
    // square, 1e30, still fits in a float.
    float radius = 1e15f;
    out.useSphereCulling = CalculateShadowCullingSphere(camera, center, radius) ? 1 : 0;
    out.shadowCullCenter = center;
    out.shadowCullRadius = radius;
    out.shadowCullSquareRadius = radius * radius;

    Camera& mutableCamera = const_cast<Camera&>(camera);
    // Copies 32 entries, one for each layer that the caster test can index after masking the layer
    // with 31.
    std::copy(mutableCamera.GetLayerCullDistances(), mutableCamera.GetLayerCullDistances() + 32,
              out.layerCullDistances);
    out.layerCullSpherical = camera.GetLayerCullSpherical() ? 1 : 0;
}

// ---- Range and fade ---------------------------------------------------------------------------
bool IsInShadowRange(const ShadowCullData& data, const AABB& box)
{
    // With a sphere, a box whose centre is inside is accepted at once, and only the others need
    // the full box test. Without one, only the plane at the shadow distance is tested, so boxes
    // beside or behind the camera count as in range.
    if (data.useSphereCulling)
    {
        if (SqrMagnitude(box.m_Center - data.shadowCullCenter) < data.shadowCullSquareRadius)
            return true;
        const Vector3f& c = data.shadowCullCenter;
        return IntersectAABBSphere(box, Vector4f(c.x, c.y, c.z, data.shadowCullRadius));
    }
    return IntersectAABBPlaneBounds(box, &data.shadowCullingPlanes[kPlaneFrustumFar], 1);
}

void CalculateShadowFadeParams(const Camera& camera, float strength, Vector4f& fade, Vector4f& fadeCenterAndType)
{
    const float distance = GetShadowDistance(camera);
    // The defaults for the case without a sphere: the fade is then measured from the camera over
    // the full distance.
    Vector3f center = camera.GetPosition();
    float radius = distance;
    const bool isSphere = CalculateShadowCullingSphere(camera, center, radius);
    fade.x = 1.0f - strength;
    if (radius > 0.0f)
    {
        // The fade takes up the last fifth of the shadow distance, even when the sphere's radius
        // is smaller. A distance of 100 starts it at 80 without a sphere, and at 53.3 with a
        // radius of 73.3.
        const float start = radius - 0.2f * distance;
        fade.y = camera.GetFar() / distance;
        fade.z = 1.0f / (0.2f * distance);
        // With z and w, the value depth * z + w runs from 0 at the start to 1 at the radius. For a
        // distance of 100 and no sphere, z is 0.05 and w is -4, so 80 gives 0 and 100 gives 1.
        fade.w = -start / (0.2f * distance);
    }
    else
    {
        // A zero distance would divide by zero above. Here z = 0 and w = 1 make the sum 1 at every
        // depth, so everything counts as fully faded.
        fade.y = std::numeric_limits<float>::infinity();
        fade.z = 0.0f;
        fade.w = 1.0f;
    }
    fadeCenterAndType = Vector4f(center.x, center.y, center.z, isSphere ? 1.0f : 0.0f);
}

// ---- Light volumes ----------------------------------------------------------------------------
void CalculateSpotLightConePoints(const Light& light, const Matrix4x4f& m, Vector3f out[5])
{
    const float r = light.GetRange();
    // The cotangent of the half angle is range over half width, so dividing by it gives the half
    // width at the far end. A 90 degree spot with range 10 has a cotangent of 1 and a half width
    // of 10.
    const float h = r / light.GetCotanHalfSpotAngle();
    const Vector3f right = m.GetAxisX(), up = m.GetAxisY(), forward = m.GetAxisZ(), position = m.GetPosition();
    out[0] = position;
    // The four base points go round the square in order, so neighbours in the array share an edge;
    // CalculateLightScreenRect relies on this when it builds its triangles. The square pyramid
    // encloses the round cone.
    out[1] = position + forward * r - right * h - up * h;
    out[2] = position + forward * r + right * h - up * h;
    out[3] = position + forward * r + right * h + up * h;
    out[4] = position + forward * r - right * h + up * h;
}

void CalculateLightScreenRect(const Matrix4x4f& worldToClip, const Light& light, const Matrix4x4f& m, Rectf& out)
{
    // A directional light has no bounded volume, so it takes the whole screen.
    if (light.GetType() == kLightDirectional)
    {
        out = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        return;
    }
    // Sized for the larger case, the box with 6 faces of 4 vertices. The spot pyramid needs 16:
    // one square and four triangles.
    Vector3f vertices[24];
    uint8_t counts[6];
    int polygons = 0;
    if (light.GetType() == kLightSpot)
    {
        Vector3f cone[5];
        CalculateSpotLightConePoints(light, m, cone);
        for (int i = 0; i < 4; ++i)
            vertices[i] = cone[i + 1];
        counts[polygons++] = 4;
        for (int i = 0; i < 4; ++i)
        {
            vertices[4 + i * 3 + 0] = cone[0];
            vertices[4 + i * 3 + 1] = cone[1 + i];
            // The remainder closes the ring: for i = 3 the triangle joins base points 4 and 1.
            vertices[4 + i * 3 + 2] = cone[1 + (i + 1) % 4];
            counts[polygons++] = 3;
        }
    }
    else
    {
        // The box has the range as its half size, so it encloses the light's sphere.
        AABB box(m.GetPosition(), Vector3f(light.GetRange(), light.GetRange(), light.GetRange()));
        Vector3f c[8];
        box.GetVertices(c);
        // The six faces of the box (corner bits: x 1, y 2, z 4).
        static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (int f = 0; f < 6; ++f)
        {
            for (int i = 0; i < 4; ++i)
                vertices[f * 4 + i] = c[kFaces[f][i]];
            counts[polygons++] = 4;
        }
    }
    Plane nearPlane = ExtractNearPlane(worldToClip);
    // Lowers the distance by 0.01 percent, for example from -10 to -10.001, so the clipped points
    // lie slightly beyond the near plane and not right on it when they are projected.
    nearPlane.distance -= 0.0001f * std::fabs(nearPlane.distance);
    MinMaxAABB bounds;
    CalculateClippedPolygonBounds(vertices, counts, polygons, nearPlane, worldToClip, bounds);
    // Nothing of the volume is left in front of the near plane, so the light covers no part of the
    // screen.
    if (bounds.IsEmpty())
    {
        out = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    // Maps clip coordinates from -1..1 to 0..1. Bounds from -0.5 to 0.5 give a start of 0.25 and a
    // size of 0.5; sizes are only halved, as the offset cancels out.
    out = Rectf((bounds.m_Min.x + 1.0f) * 0.5f, (bounds.m_Min.y + 1.0f) * 0.5f, (bounds.m_Max.x - bounds.m_Min.x) * 0.5f,
                (bounds.m_Max.y - bounds.m_Min.y) * 0.5f);
}

// ---- Shadow caster planes ---------------------------------------------------------------------
namespace
{
// Each camera plane's outward direction in clip space.
const Vector3f kClipDirections[kPlaneFrustumCount] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                                                      Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
// The side planes in cyclic order: left, bottom, right, top.
const int kSideOrder[4] = {kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumRight, kPlaneFrustumTop};

// Turns a clip-space corner into a world point and slides it along its ray from the camera. A far
// corner 1000 away with a fraction of 0.05 ends up 50 away. The sign of clip z decides between the
// two fractions.
Vector3f EdgePoint(const Matrix4x4f& clipToWorld, const Vector3f& clip, const Vector3f& position, float nearFraction,
                   float farFraction)
{
    const Vector3f p = ProjectPoint(clipToWorld, clip);
    return position + (p - position) * (clip.z < 0.0f ? nearFraction : farFraction);
}
} // namespace

// Builds the plane through the edge shared by frustum planes a and b and through the light. Plane
// c picks the ends of that edge, so the three must lie on different clip axes: left, bottom and
// far give the corners (-1, -1, -1) and (-1, -1, 1).
bool CalculateSilhouettePlane(const Plane planes[kPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                              const Vector3f& position, float nearFraction, float farFraction, int a, int b, int c,
                              int lightType, const Vector3f& L, Plane& out)
{
    const Vector3f clipA = kClipDirections[a] + kClipDirections[b] - kClipDirections[c];
    const Vector3f clipB = kClipDirections[a] + kClipDirections[b] + kClipDirections[c];
    const Vector3f pa = EdgePoint(clipToWorld, clipA, position, nearFraction, farFraction);
    const Vector3f pb = EdgePoint(clipToWorld, clipB, position, nearFraction, farFraction);
    const Vector3f e = pb - pa;
    Vector3f n;
    if (lightType == kLightDirectional)
    {
        const float length = Magnitude(e);
        // The cross product of the edge and the light direction is perpendicular to both. An edge
        // of zero length gives a zero normal, which the length test below rejects.
        n = length > 0.0f ? Cross(e * (1.0f / length), L) : Vector3f(0.0f, 0.0f, 0.0f);
        const float nLength = Magnitude(n);
        // An edge along the light direction makes no plane.
        if (!(nLength >= 0.001f))
            return false;
        n = n * (1.0f / nLength);
    }
    else
    {
        // A light with a position has no single direction, so the plane is spanned by the edge and
        // the line from one of its ends to the light.
        n = NormalizeSafe(Cross(e, L - pa));
    }
    // The cross product's sign depends on the order of the corners. Flipping it to agree with a
    // and b makes the normal point into the volume, like those of the frustum planes.
    if (Dot(n, planes[a].normal + planes[b].normal) < 0.0f)
        n = -n;
    out.normal = n;
    out.distance = -Dot(n, pa);
    return true;
}

void CalculateShadowCasterCullingPlanes(const Plane planes[kPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                                        const Vector3f& position, float nearFraction, float farFraction,
                                        int lightType, const Vector3f& L, Plane out[kMaxShadowCasterPlanes],
                                        int& outCount, const uint8_t skip[kPlaneFrustumCount])
{
    outCount = 0;
    bool facing[kPlaneFrustumCount];
    bool valid[kPlaneFrustumCount];
    // Planes past the limit are dropped. That is only less tight, because each plane can only
    // reject casters.
    const auto add = [&](const Plane& plane) {
        if (outCount < kMaxShadowCasterPlanes)
            out[outCount++] = plane;
    };
    for (int i = 0; i < kPlaneFrustumCount; ++i)
    {
        Plane plane = planes[i];
        if (lightType == kLightDirectional)
        {
            // Normals point into the frustum, so a negative value means light leaves through this
            // plane, and nothing beyond it can shadow the inside. For light going straight down, a
            // floor plane with normal (0, 1, 0) gives -1 and is kept; a ceiling plane gives 1 and
            // is left out, so casters above stay in.
            const float s = Dot(plane.normal, L);
            facing[i] = s < 0.0f;
            // Only a light position can lie on a plane.
            valid[i] = true;
        }
        else
        {
            // The signed distance of the light from the plane. With the light on the inner side,
            // objects beyond the plane cannot come between it and the frustum, so the plane is
            // kept.
            const float s = Dot(plane.normal, L) + plane.distance;
            facing[i] = s > -0.01f;
            // A light within 0.01 of the plane gives no dependable silhouette, so edges of this
            // plane are passed over below.
            valid[i] = !(s > -0.01f && s < 0.01f);
            // Moves a plane outward until it goes through the light. This matters for a light just
            // outside that still counts as facing: s = -0.004 adds 0.004 to the distance.
            if (s < 0.0f)
                plane.distance -= s;
        }
        if (facing[i] && !skip[i])
            add(plane);
    }
    Plane plane;
    for (int k = 0; k < 4; ++k)
    {
        const int a = kSideOrder[k], b = kSideOrder[(k + 1) % 4];
        // Two neighbouring sides where one is facing and the other is not meet in an edge of the
        // outline seen from the light. The volume has to be closed there by a plane running from
        // that edge to the light.
        if (!skip[a] && facing[a] != facing[b] && valid[a] && valid[b] &&
            CalculateSilhouettePlane(planes, clipToWorld, position, nearFraction, farFraction, a, b, kPlaneFrustumFar,
                                     lightType, L, plane))
            add(plane);
    }
    for (int cap : {int(kPlaneFrustumNear), int(kPlaneFrustumFar)})
    {
        if (skip[cap])
            continue;
        for (int k = 0; k < 4; ++k)
        {
            // The edge between a cap and a side ends at the two sides next to it. Passing the
            // following side as c yields both ends, since the plane opposite it has the reverse
            // clip direction.
            const int side = kSideOrder[k], next = kSideOrder[(k + 1) % 4];
            if (facing[side] != facing[cap] && valid[side] && valid[cap] &&
                CalculateSilhouettePlane(planes, clipToWorld, position, nearFraction, farFraction, cap, side, next,
                                         lightType, L, plane))
                add(plane);
        }
    }
}

void CalculateShadowCasterCullingPlanes(const Plane planes[kPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                                        const Vector3f& position, float nearFraction, float farFraction,
                                        const Light& light, Plane out[kMaxShadowCasterPlanes], int& outCount)
{
    GameObject* gameObject = light.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? ::GetTransform(*gameObject) : nullptr;
    // L has two meanings, following the light type: the direction the light travels for a
    // directional light, its position for the others. The overload above tells them apart by the
    // type passed along.
    Vector3f L = light.GetWorldPosition();
    if (transform != nullptr)
        L = light.GetType() == kLightDirectional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))
                                                 : transform->GetPosition();
    // All entries are zero, so no frustum plane is left out.
    const uint8_t noSkip[kPlaneFrustumCount] = {};
    CalculateShadowCasterCullingPlanes(planes, clipToWorld, position, nearFraction, farFraction, light.GetType(), L,
                                       out, outCount, noSkip);
}
