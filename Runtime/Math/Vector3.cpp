/*
 * Vector helpers that choose their branch so that no division uses a length near zero.
 */
#include "Runtime/Math/Vector3.h"

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    Vector3f delta = target - current;
    // Comparing squares spares the square root when the target is within reach.
    if (SqrMagnitude(delta) > maxDistance * maxDistance)
    {
        float length = Magnitude(delta);
        if (length > 1e-5f)
            return current + delta / length * maxDistance;
        // Reached when the gap is tiny yet still larger than maxDistance, for example a
        // maxDistance of 0.
        return current;
    }
    return target;
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    const float kOneOverSqrt2 = 0.70710677f;
    // For a unit n, the pair of components chosen has squares summing to at least about 0.5, so k
    // stays finite.
    if (std::fabs(n.z) > kOneOverSqrt2)
    {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f NormalizeRobust(const Vector3f& v, float& inverseLength)
{
    const float kEpsilon = 1e-5f;
    Vector3f c = v;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(c[i]) < kEpsilon)
            c[i] = 0.0f;

    float ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
    int largest;
    if (ay > ax)
        largest = az > ay ? 2 : 1;
    else
        largest = az > ax ? 2 : 0;

    float maxAbs = std::fabs(c[largest]);
    if (maxAbs == 0.0f)
    {
        inverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // The other two components, in axis order, scaled into [-1, 1] so the
    // squares cannot overflow or underflow.
    int first = largest == 0 ? 1 : 0;
    int second = largest == 2 ? 1 : 2;
    float a = c[first] / maxAbs;
    float b = c[second] / maxAbs;
    // For (3, 0, 4): maxAbs = 4, a = 0.75, b = 0, f = 0.8, giving (0.6, 0, 0.8) and inverseLength
    // 0.2.
    float f = 1.0f / std::sqrt(1.0f + a * a + b * b);

    Vector3f result;
    // maxAbs dropped the sign of the largest component, so it is restored here; a and b kept
    // theirs.
    result[largest] = c[largest] > 0.0f ? f : -f;
    result[first] = a * f;
    result[second] = b * f;
    inverseLength = f / maxAbs;
    return result;
}
