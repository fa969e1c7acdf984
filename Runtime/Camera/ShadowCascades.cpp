// Sections: layout and matrices; fitting; casters per cascade.
#include "Runtime/Camera/ShadowCascades.h"

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ShadowCasters.h"
#include "Runtime/Geometry/FrustumGeometry.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/LightHull.h"

// ---- Layout and matrices ------------------------------------------------------------------------
ShadowCascadeLayout GetShadowCascadeLayout(int cascadeCount)
{
    // Four cascades share the map as 2 by 2 tiles and two lie side by side. Any other count gets a
    // single tile over the whole map, so callers should keep to 1, 2 or 4.
    if (cascadeCount == 4)
        return ShadowCascadeLayout{2, 2};
    if (cascadeCount == 2)
        return ShadowCascadeLayout{2, 1};
    return ShadowCascadeLayout{1, 1};
}

// Maps clip space, -1 to 1, to lookup space, 0 to 1, on all three axes: -1 * 0.5 + 0.5 = 0 and 1 *
// 0.5 + 0.5 = 1.
Matrix4x4f ShadowBiasMatrix()
{
    Matrix4x4f bias;
    bias.SetScale(Vector3f(0.5f, 0.5f, 0.5f));
    bias.SetPosition(Vector3f(0.5f, 0.5f, 0.5f));
    return bias;
}

// Moves a cascade's 0..1 coordinates into its tile, filling rows from left to right. In a 2 by 2
// layout cascade 3 is column 1, row 1, with scale 0.5 and offset 0.5 on both axes. Depth is left
// unchanged.
Matrix4x4f ShadowAtlasMatrix(int cascade, const ShadowCascadeLayout& layout, int insetWidth, int insetHeight)
{
    const int column = cascade % layout.columns;
    const int row = cascade / layout.columns;
    float scaleX = 1.0f / float(layout.columns), scaleY = 1.0f / float(layout.rows);
    float offsetX = float(column) * scaleX, offsetY = float(row) * scaleY;
    // An inset tile is drawn one texel in from each side: the lookups must
    // land where the casters were drawn.
    if (insetWidth > 2 && insetHeight > 2)
    {
        // The offsets use the full tile scale, so they must be worked out before the scale
        // shrinks. For a 1024-texel tile at scale 0.5 the offset grows by 0.5 / 1024 and the scale
        // becomes 0.5 * 1022 / 1024, which leaves one texel free at both ends. Sizes of 2 or less
        // skip the inset, as the scale would reach zero or turn negative.
        offsetX += scaleX / float(insetWidth);
        offsetY += scaleY / float(insetHeight);
        scaleX *= float(insetWidth - 2) / float(insetWidth);
        scaleY *= float(insetHeight - 2) / float(insetHeight);
    }
    Matrix4x4f atlas;
    atlas.SetScale(Vector3f(scaleX, scaleY, 1.0f));
    atlas.SetPosition(Vector3f(offsetX, offsetY, 0.0f));
    return atlas;
}

// ---- Fitting ------------------------------------------------------------------------------------
namespace
{
// Below this share of the camera's depth range the shadowed part is too thin to fit, and the
// cascades stay inactive.
const float kMinRangeFraction = 0.00001f;

// Signed, and a true distance only when axis has unit length.
float DistanceAlong(const Vector3f& p, const Vector3f& origin, const Vector3f& axis)
{
    return Dot(p - origin, axis);
}

// The remainder of a truncated division, in double precision.
float TexelRemainder(float coordinate, float texel)
{
    // The remainder takes the sign of the coordinate, so subtracting it snaps towards zero: with a
    // texel of 0.25, 10.3 leaves 0.05 and snaps to 10.25, and -10.3 snaps to -10.25. A texel of
    // zero returns 0, because fmod would give NaN.
    return texel > 0.0f ? float(std::fmod(double(coordinate), double(texel))) : 0.0f;
}

// Gives a cascade that is not fitted an identity view and a valid orthographic projection, so its
// matrices are defined even though active stays false.
void MakeInactiveView(ShadowCascade& cascade)
{
    cascade.view = Matrix4x4f();
    cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
}

// The view of a light frame placed at position: the inverse of the frame
// with columns right, up, -forward and the position.
Matrix4x4f LightView(const ShadowLightFrame& frame, const Vector3f& position)
{
    Matrix4x4f frameMatrix;
    // The view looks down its negative z axis, so the third column points backwards: a point d
    // units ahead of the position along forward ends up at z = -d.
    const Vector3f back = -frame.forward;
    const Vector3f columns[3] = {frame.right, frame.up, back};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            frameMatrix.Get(r, c) = columns[c][r];
    frameMatrix.SetPosition(position);
    Matrix4x4f view;
    InvertMatrix4x4_Full(frameMatrix.GetPtr(), view.GetPtr());
    return view;
}
} // namespace

// Finds how far the cascades may reach, as a fraction of the shadow distance, so that the bounding
// sphere does not go beyond that distance. The tight fit needs no such correction.
float CalculateShadowRangeFactor(const Camera& camera, bool stableFit)
{
    if (!stableFit)
        return 1.0f;
    const float projectionNear = camera.GetProjectionNear();
    const float projectionFar = camera.GetProjectionFar();
    const Matrix4x4f projection = camera.CalculateProjectionMatrix(projectionNear, projectionFar);
    Matrix4x4f inverse;
    InvertMatrix4x4_Full(projection.GetPtr(), inverse.GetPtr());
    Vector3f corners[8];
    GetFrustumPoints(inverse, corners);
    // The distance from the eye to a far corner per unit of depth: 1 on the view axis, and larger
    // the wider the view.
    const float g = Magnitude(corners[6]) / projectionFar;
    const float k = CalculateShadowSphereOffset(camera);
    // This is the larger root of g²f² - 2kf + k² = (1 - k)². It puts the frustum corners at depth
    // f on a sphere centred at depth k with radius 1 - k, which therefore ends at depth 1. With k
    // = 0.5 and g² = 1.25, f is 1 / 1.25 = 0.8.
    return (k + std::sqrt(k * k + g * g * ((1.0f - k) * (1.0f - k) - k * k))) / (g * g);
}

// Fills the first shadowCascadeCount cascades and their entries in d.splitSpheres. The count must
// not exceed kMaxShadowCascades, and splitPercentages needs one entry more than the count. The
// frame's axes must be unit length and perpendicular, since positions are split along them and put
// together again.
void FitShadowCascades(ShadowCullData& d, const ShadowLightFrame& frame, const MinMaxAABB& casters,
                       const MinMaxAABB& receivers, bool stableFit, int tileWidth, int tileHeight,
                       ShadowCascade cascades[kMaxShadowCascades])
{
    const Camera& camera = *d.camera;
    const float projectionNear = d.projectionNear;
    const float projectionFar = d.projectionFar;
    const float range = d.shadowDistance * CalculateShadowRangeFactor(camera, stableFit);
    // The share of the near-to-far depth that receives shadows: near 1, far 101 and range 51 give
    // 0.5. A range that ends before the near plane makes it negative, and no cascade is fitted.
    const float q = (range - projectionNear) / (projectionFar - projectionNear);

    // The reference point sits behind the casters, seen from the light.
    const Vector3f casterCenter = casters.GetCenter();
    const float halfDiagonal = Magnitude(casters.m_Max - casters.m_Min) * 0.5f;
    // The caster box lies within halfDiagonal of its centre, so from 1.2 times that distance back
    // each caster point is at a positive depth, at least 0.2 * halfDiagonal.
    const Vector3f origin = casterCenter - frame.forward * (1.2f * halfDiagonal);

    // Receivers are included so that the depth range spans both what casts and what is shadowed.
    // All cascades share this range.
    MinMaxAABB depthBox = casters;
    depthBox.Encapsulate(receivers.m_Min);
    depthBox.Encapsulate(receivers.m_Max);
    Vector3f depthCorners[8];
    depthBox.GetVertices(depthCorners);
    float zMin = INFINITY, zMax = -INFINITY;
    for (const Vector3f& corner : depthCorners)
    {
        const float z = DistanceAlong(corner, origin, frame.forward);
        zMin = std::fmin(zMin, z);
        zMax = std::fmax(zMax, z);
    }
    const float halfDepth = (zMax - zMin) * 0.5f;
    const float depthCenter = (zMin + zMax) * 0.5f;

    Vector3f worldCorners[8];
    GetFrustumPoints(d.clipToWorld, worldCorners);
    Vector3f cameraCorners[8];
    // The stable fit measures its slices in camera space, from the projection alone, so the
    // sphere's radius does not change as the camera moves or turns.
    if (stableFit)
    {
        const Matrix4x4f projection = camera.CalculateProjectionMatrix(projectionNear, projectionFar);
        Matrix4x4f inverse;
        InvertMatrix4x4_Full(projection.GetPtr(), inverse.GetPtr());
        GetFrustumPoints(inverse, cameraCorners);
    }
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Matrix4x4f identity;
    // Kept between calls to reuse its storage, so two threads must not run this function at the
    // same time.
    static std::vector<Vector3f> hull;

    for (int i = 0; i < d.shadowCascadeCount; ++i)
    {
        ShadowCascade& cascade = cascades[i];
        cascade = ShadowCascade();
        // The cascade starts out inactive, so each path below that gives up leaves it in a defined
        // state.
        MakeInactiveView(cascade);
        const bool usable = q > kMinRangeFraction && halfDepth > 0.0f && std::isfinite(halfDepth);
        if (usable)
        {
            const float nearFraction = d.splitPercentages[i] * q;
            const float farFraction = d.splitPercentages[i + 1] * q;
            // Split percentages apply to the shadowed share and not to the whole depth. With near
            // 1, far 101 and q = 0.5, splits of 0.25 and 0.5 become fractions 0.125 and 0.25, and
            // depths 13.5 and 26.
            cascade.nearSplit = projectionNear + nearFraction * (projectionFar - projectionNear);
            cascade.farSplit = projectionNear + farFraction * (projectionFar - projectionNear);
            float centerRight = 0.0f, centerUp = 0.0f, extentRight = 0.0f, extentUp = 0.0f;
            bool fitted = true;
            if (stableFit)
            {
                Vector3f slice[8];
                GetFrustumSlicePoints(cameraCorners, nearFraction, farFraction, slice);
                Vector3f center;
                float radius = 0.0f;
                CalculateBoundingSphere(slice, center, radius);
                // The cascade ends where its sphere does, if that is nearer than the split. The
                // centre's z is negative in front of the camera, hence the absolute value.
                cascade.farSplit = std::fmin(std::fabs(center.z) + radius, cascade.farSplit);
                cascade.sphereCenter = cameraToWorld.MultiplyPoint3(center);
                cascade.sphereRadius = radius;
                centerRight = DistanceAlong(cascade.sphereCenter, origin, frame.right);
                centerUp = DistanceAlong(cascade.sphereCenter, origin, frame.up);
                // The sphere's diameter serves on both axes, so the covered area and its texel
                // size stay the same whichever way the light or camera faces.
                extentRight = extentUp = 2.0f * radius;
            }
            else
            {
                Vector3f slice[8];
                GetFrustumSlicePoints(worldCorners, nearFraction, farFraction, slice);
                CalculateFocusedLightHull(slice, frame.forward, receivers, hull);
                // An empty hull leaves nothing to shadow in this slice. The bounds below then stay
                // infinite, and this flag keeps them out of the matrices.
                fitted = !hull.empty();
                float rMin = INFINITY, rMax = -INFINITY, uMin = INFINITY, uMax = -INFINITY;
                for (const Vector3f& p : hull)
                {
                    const float r = DistanceAlong(p, origin, frame.right);
                    const float u = DistanceAlong(p, origin, frame.up);
                    rMin = std::fmin(rMin, r);
                    rMax = std::fmax(rMax, r);
                    uMin = std::fmin(uMin, u);
                    uMax = std::fmax(uMax, u);
                }
                extentRight = rMax - rMin;
                extentUp = uMax - uMin;
                centerRight = (rMin + rMax) * 0.5f;
                centerUp = (uMin + uMax) * 0.5f;
            }
            if (fitted)
            {
                Vector3f center =
                    origin + frame.right * centerRight + frame.up * centerUp + frame.forward * depthCenter;
                // Snapping to whole texels stops shadow edges from shimmering as the view moves.
                // The grid is measured from the world origin, because the reference point shifts
                // with the casters. An extent of 20 over 1024 texels gives steps of about 0.0195.
                center -= frame.right * TexelRemainder(Dot(center, frame.right), extentRight / float(tileWidth));
                center -= frame.up * TexelRemainder(Dot(center, frame.up), extentUp / float(tileHeight));
                // Stands 1.1 half-depths before the depth centre. With the near plane at 0.1 and
                // the far plane at 2.2, the range runs from one half-depth before the centre to
                // 1.1 beyond it. For a half-depth of 50 that is -50 to +55.
                cascade.view = LightView(frame, center - frame.forward * (1.1f * halfDepth));
                cascade.projection.SetOrtho(-extentRight * 0.5f, extentRight * 0.5f, -extentUp * 0.5f,
                                            extentUp * 0.5f, 0.1f * halfDepth, 2.2f * halfDepth);
                cascade.halfDepth = halfDepth;
                cascade.active = true;
                Matrix4x4f viewProjection;
                // World positions go through view, then projection, then bias, so worldToShadow
                // gives coordinates within the cascade's own tile; the atlas placement is not part
                // of it.
                MultiplyMatrices4x4(&cascade.projection, &cascade.view, &viewProjection);
                const Matrix4x4f bias = ShadowBiasMatrix();
                MultiplyMatrices4x4(&bias, &viewProjection, &cascade.worldToShadow);
            }
        }
        if (!cascade.active)
            cascade.worldToShadow = identity;
        // The radius is stored squared, so it can be compared with a squared distance without a
        // root. Inactive cascades are written too, so no sphere from an earlier fit remains.
        d.splitSpheres[i] = Vector4f(cascade.sphereCenter.x, cascade.sphereCenter.y, cascade.sphereCenter.z,
                                     cascade.sphereRadius * cascade.sphereRadius);
    }
}

// ---- Casters per cascade ------------------------------------------------------------------------
void AssignShadowCastersToCascades(const ShadowCullData& d, const ShadowLightFrame& frame,
                                   const ShadowCascade cascades[kMaxShadowCascades], bool stableFit,
                                   ShadowCasterLists& lists)
{
    const int count = d.shadowCascadeCount;
    // A single tight cascade has nothing to sort out, so the masks stay as the caller set them.
    if (!stableFit && count <= 1)
        return;
    // One bit per cascade, all set at first: 4 cascades give 15. The tests below only clear bits.
    const uint32_t all = (1u << count) - 1u;
    for (ShadowCaster& caster : lists.casters)
        caster.visibilityMask = all;

    Plane planes[kMaxShadowCascades][kMaxShadowCasterPlanes];
    int planeCounts[kMaxShadowCascades] = {};
    float sphereRight[kMaxShadowCascades] = {}, sphereUp[kMaxShadowCascades] = {};
    for (int i = 0; i < count; ++i)
    {
        const ShadowCascade& cascade = cascades[i];
        // Inactive cascades are skipped here and in the caster loop, so their bits stay set; the
        // active flag and not the mask tells whether a cascade was fitted.
        if (!cascade.active)
            continue;
        if (stableFit)
        {
            // Only the position across the light is kept: a caster can throw its shadow into the
            // sphere from any distance along the light.
            sphereRight[i] = Dot(cascade.sphereCenter, frame.right);
            sphereUp[i] = Dot(cascade.sphereCenter, frame.up);
        }
        if (count > 1)
        {
            // Each cascade works on a fresh copy, since the shared planes must stay unmoved for
            // the next one.
            Plane moved[kPlaneFrustumCount];
            for (int p = 0; p < kPlaneFrustumCount; ++p)
                moved[p] = d.shadowCullingPlanes[p];
            moved[kPlaneNear].distance += cascade.nearSplit - d.camera->GetNear();
            moved[kPlaneFar].distance += cascade.farSplit - d.shadowDistance;
            // The flags cover the planes that a split does not change: the four sides, the near
            // plane for the first cascade and the far plane for the last. The entries must follow
            // the order of the plane enumeration.
            uint8_t skip[kPlaneFrustumCount] = {1, 1, 1, 1, uint8_t(i == 0), uint8_t(i == count - 1)};
            CalculateShadowCasterCullingPlanes(moved, d.clipToWorld, d.position, cascade.nearSplit / d.projectionNear,
                                               cascade.farSplit / d.projectionFar, 1, frame.forward, planes[i],
                                               planeCounts[i], skip);
        }
    }
    for (ShadowCaster& caster : lists.casters)
    {
        const Vector3f center = caster.worldAABB.m_Center;
        // The half-diagonal is the radius of a sphere around the whole box, so the test below may
        // keep a caster needlessly but does not drop one that touches.
        const float reach = Magnitude(caster.worldAABB.m_Extent);
        for (int i = 0; i < count; ++i)
        {
            const ShadowCascade& cascade = cascades[i];
            if (!cascade.active)
                continue;
            const uint32_t bit = 1u << i;
            if (stableFit)
            {
                const float dr = Dot(center, frame.right) - sphereRight[i];
                const float du = Dot(center, frame.up) - sphereUp[i];
                const float limit = reach + cascade.sphereRadius;
                // Compares squares to avoid a root. With reach 2 and sphere radius 10 the limit is
                // 12: offsets of 9 and 9 give 162, above 144, and drop the caster, while 8 and 8
                // give 128 and keep it.
                if (dr * dr + du * du > limit * limit)
                    caster.visibilityMask &= ~bit;
            }
            // Planes exist only with more than one cascade, and a caster the sphere test has
            // dropped needs no second test.
            if (count > 1 && (caster.visibilityMask & bit) != 0 &&
                !IntersectAABBPlaneBounds(caster.worldAABB, planes[i], planeCounts[i]))
                caster.visibilityMask &= ~bit;
        }
    }
}
