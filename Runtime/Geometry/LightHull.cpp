/*
 * Fits a directional light's cascade volumes by handing the slice corners to the frustum geometry
 * functions.
 */
#include "Runtime/Geometry/LightHull.h"

#include "Runtime/Geometry/FrustumGeometry.h"

void CalculateFocusedLightHull(const Vector3f sliceCorners[8], const Vector3f& lightDirection,
                               const MinMaxAABB& receivers, std::vector<Vector3f>& outPoints)
{
    // The sweep appends to its output, so old points must go first, even when an empty receiver
    // box ends the call early.
    outPoints.clear();
    if (receivers.IsEmpty())
        return;
    ClipFrustumByBoxAndSweep(sliceCorners, lightDirection, receivers, outPoints);
}

void CalculateBoundingSphere(const Vector3f sliceCorners[8], Vector3f& outCenter, float& outRadius)
{
    CalculateFrustumSliceBoundingSphere(sliceCorners, outCenter, outRadius);
}
