// The shape module's stored values, its start of new particles for every
// shape but the mesh (ShapeMeshCache.cpp has the mesh), and its bounds.
//
// Sections: stored values; the samples; applying a sample; the start; the bounds.
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/FloatConstants.h"

// ---- Stored values ------------------------------------------------------------------------------------
ShapeModule::ShapeModule()
    : ParticleSystemModule(true), type(kCone), radius(1.0f), angle(25.0f), length(5.0f), boxX(1.0f), boxY(1.0f),
      boxZ(1.0f), placementMode(kVertex), cachedMesh(nullptr), meshVertices(kMemParticles),
      meshTriangles(kMemParticles), meshAreaSums(kMemParticles), totalArea(0.0f), meshBounds(AABB::zero),
      randomDirection(false), random(0)
{
}

void ShapeModule::CheckConsistency()
{
    // The type is a plain int, so a value from outside can miss the enum: 12 becomes 9
    // (kConeVolumeShell) and -1 becomes 0 (kSphere).
    type = std::clamp(type, 0, kShapeTypeCount - 1);
    placementMode = std::clamp(placementMode, 0, kPlacementModeCount - 1);
    angle = ClampParameter(angle, 0.0f, 90.0f);
    radius = AtLeastParameter(radius, 0.01f);
    length = AtLeastParameter(length, 0.0f);
    boxX = AtLeastParameter(boxX, 0.0f);
    boxY = AtLeastParameter(boxY, 0.0f);
    boxZ = AtLeastParameter(boxZ, 0.0f);
}

void ShapeModule::SeedRandom(const ParticleSystemMainSettings& settings)
{
    random = ParticleRandom(settings.randomSeed != 0 ? settings.randomSeed : NextAutomaticParticleSeed());
}

// ---- The samples ----------------------------------------------------------------------------------------
namespace
{
// One particle's start in the emitter's own space, before scale and matrix. The direction need not
// have unit length, as ApplyShapeSample normalises it.
struct Sample
{
    Vector3f position;
    Vector3f direction;
    // Cones draw their own random direction, inside the cone.
    bool randomDirection;
};

// Each call consumes one word, so adding, dropping or reordering draws changes what later
// particles get from the same seed.
inline float Fraction(ParticleRandom& random) { return RandomWordToFloat(random.Get()); }

// A point of the unit sphere's surface from two draws.
Vector3f OnUnitSphere(ParticleRandom& random)
{
    // An even z gives an even spread, since bands of equal height on a sphere have equal area. A
    // draw of 0.25 gives z = 0.5 and a circle of radius q = 0.866.
    const float z = 1.0f - 2.0f * Fraction(random);
    const float phi = kTwoPI * (1.0f - Fraction(random));
    const float q = std::sqrt(1.0f - z * z);
    return Vector3f(q * std::cos(phi), q * std::sin(phi), z);
}

// A point of the unit disk (area-uniform) from two draws, as (r cos, r sin).
Vector3f InUnitDisk(ParticleRandom& random)
{
    const float phi = kTwoPI * (1.0f - Fraction(random));
    // The root offsets the growth of area with radius: a quarter of the draws (0.75 and up) give r
    // <= 0.5, and that inner disk is a quarter of the area.
    const float r = std::sqrt(1.0f - Fraction(random));
    return Vector3f(r * std::cos(phi), r * std::sin(phi), 0.0f);
}

// A point of the unit circle from one draw; (0, 0) when it is too short to scale.
Vector3f OnUnitCircle(ParticleRandom& random)
{
    const float phi = kTwoPI * (1.0f - Fraction(random));
    const float x = std::cos(phi), y = std::sin(phi);
    const float length = std::sqrt(x * x + y * y);
    return length > 1e-5f ? Vector3f(x / length, y / length, 0.0f) : Vector3f(0.0f, 0.0f, 0.0f);
}

// The direction through a disk point e of a cone opening at alpha.
inline Vector3f ConeDirection(const Vector3f& e, float sinAlpha, float cosAlpha)
{
    // The centre goes straight along z, a rim point tilts by alpha, and points between tilt less.
    // With alpha at 30 degrees, e = (0.5, 0, 0) gives (0.25, 0, 0.866): about 16 degrees, and
    // shorter than 1.
    return Vector3f(e.x * sinAlpha, e.y * sinAlpha, cosAlpha);
}

Sample SampleShape(const ShapeModule& shape, ParticleRandom& random)
{
    const float R = shape.radius;
    const float alpha = 2.0f * shape.angle / 360.0f * kPI;
    const float sinAlpha = std::sin(alpha), cosAlpha = std::cos(alpha);
    Sample s{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), shape.randomDirection};
    switch (shape.type)
    {
    case ShapeModule::kSphere:
    case ShapeModule::kHemisphere:
    {
        const Vector3f onSphere = OnUnitSphere(random);
        // The cube root fills the ball evenly instead of crowding its centre: a draw of 0.125
        // gives r = 0.5, and the ball of half the radius holds an eighth of the volume.
        const float r = std::pow(Fraction(random), 0.33333334f);
        s.position = onSphere * (R * r);
        break;
    }
    case ShapeModule::kSphereShell:
    case ShapeModule::kHemisphereShell:
        s.position = OnUnitSphere(random) * R;
        break;
    case ShapeModule::kCone:
    {
        const Vector3f e = InUnitDisk(random);
        s.position = e * R;
        s.direction = ConeDirection(e, sinAlpha, cosAlpha);
        break;
    }
    case ShapeModule::kBox:
    {
        const float x = shape.boxX * 0.5f - Fraction(random) * shape.boxX;
        const float y = shape.boxY * 0.5f - Fraction(random) * shape.boxY;
        const float z = shape.boxZ * 0.5f - Fraction(random) * shape.boxZ;
        s.position = Vector3f(x, y, z);
        // Returning here keeps the z direction; the shared step after the switch would send
        // particles away from the box's centre.
        return s;
    }
    case ShapeModule::kConeShell:
    {
        const Vector3f e = OnUnitCircle(random);
        s.position = e * R;
        s.direction = ConeDirection(e, sinAlpha, cosAlpha);
        break;
    }
    case ShapeModule::kConeVolume:
    {
        const Vector3f e = InUnitDisk(random);
        s.direction = ConeDirection(e, sinAlpha, cosAlpha);
        // The distance runs along the slanted direction, not along z, hence the normalising: at
        // angle 60 and length 5 a rim particle climbs at most 2.5.
        s.position = e * R + NormalizeSafe(s.direction) * (Fraction(random) * shape.length);
        // The random flag stays as the module set it, so unlike the base cones a volume's random
        // direction covers the whole sphere.
        return s;
    }
    case ShapeModule::kConeVolumeShell:
    {
        const Vector3f e = OnUnitCircle(random);
        s.direction = ConeDirection(e, sinAlpha, cosAlpha);
        s.position = e * R + NormalizeSafe(s.direction) * (Fraction(random) * shape.length);
        return s;
    }
    default:
        return s;
    }
    // Mirroring the lower half keeps the spread even. It must come before the position is copied
    // into the direction, so that particles leave upwards too.
    if (shape.type == ShapeModule::kHemisphere || shape.type == ShapeModule::kHemisphereShell)
        s.position.z = std::fabs(s.position.z);
    if (shape.type == ShapeModule::kCone || shape.type == ShapeModule::kConeShell)
    {
        // A random direction of a cone stays inside the cone.
        if (shape.randomDirection)
            s.direction = ConeDirection(InUnitDisk(random), sinAlpha, cosAlpha);
        // Left set, the flag would make ApplyShapeSample replace this direction with one from the
        // whole sphere.
        s.randomDirection = false;
    }
    else
        s.direction = s.position;
    return s;
}
} // namespace

// ---- Applying a sample ----------------------------------------------------------------------------------
void ApplyShapeSample(const Matrix4x4f& M, const Vector3f& scale, ParticleBuffer& buffer, uint32_t i,
                      const Vector3f& p, Vector3f d, ParticleRandom& random, bool useRandomDirection)
{
    if (useRandomDirection)
        d = OnUnitSphere(random);
    d = NormalizeSafe(d);
    // The scale stretches the offset only, so an uneven scale changes where particles start but
    // not which way they leave.
    const Vector3f moved = M.MultiplyVector3(Scale(p, scale));
    buffer.position[i] += moved;
    // The right side reads the old velocity for its length alone; its direction is discarded.
    buffer.velocity[i] = M.MultiplyVector3(d * Magnitude(buffer.velocity[i]));
    if (!buffer.usesAxisOfRotation)
        return;
    // Mesh particles turn about an axis across their direction, else across
    // their offset from the emitter, else about y.
    Vector3f axis(-d.y, d.x, 0.0f);
    // For a unit d this holds when its sideways part is at most 0.1, within about 6 degrees of the
    // z axis, where the crossing axis is too short to go by.
    if (SqrMagnitude(axis) <= 0.01f)
        axis = Vector3f(-moved.y, moved.x, 0.0f);
    if (SqrMagnitude(axis) <= 0.01f)
        axis = Vector3f(0.0f, 1.0f, 0.0f);
    buffer.axisOfRotation[i] = Normalize(axis);
}

// ---- The start ------------------------------------------------------------------------------------------------
void ShapeModule::Start(const ParticleSystemMainSettings&, const ParticleSystemRuntime& runtime,
                        ParticleBuffer& buffer, const Matrix4x4f& M, uint32_t first)
{
    const Vector3f& scale = runtime.emitterScale;
    if (type == kMeshShape)
    {
        StartFromMesh(buffer, M, scale, first);
        return;
    }
    // The generator carries on from particle to particle and from call to call, so the draws made
    // earlier decide where this one starts.
    for (uint32_t i = first; i < buffer.Count(); ++i)
    {
        const Sample s = SampleShape(*this, random);
        ApplyShapeSample(M, scale, buffer, i, s.position, s.direction, random, s.randomDirection);
    }
}

// ---- The bounds --------------------------------------------------------------------------------------------------
void ShapeModule::CalculateProceduralBounds(MinMaxAABB& out, const Vector3f& scale, float travel1,
                                            float travel2) const
{
    const float R = radius;
    const float alpha = 2.0f * angle / 360.0f * kPI;
    const float sinAlpha = std::sin(alpha);
    Vector3f boxMin(0.0f, 0.0f, 0.0f), boxMax(0.0f, 0.0f, 0.0f);
    // Limits of the direction on each axis. The full range stands for balls and meshes; the other
    // shapes narrow it.
    Vector3f dMin(-1.0f, -1.0f, -1.0f), dMax(1.0f, 1.0f, 1.0f);
    switch (type)
    {
    case kSphere:
    case kSphereShell:
        boxMin = Vector3f(-R, -R, -R);
        boxMax = Vector3f(R, R, R);
        break;
    case kHemisphere:
    case kHemisphereShell:
        boxMin = Vector3f(-R, -R, 0.0f);
        boxMax = Vector3f(R, R, R);
        dMin.z = 0.0f;
        break;
    case kCone:
    case kConeShell:
        boxMin = Vector3f(-R, -R, 0.0f);
        boxMax = Vector3f(R, R, 0.0f);
        dMin = Vector3f(-sinAlpha, -sinAlpha, 0.0f);
        dMax = Vector3f(sinAlpha, sinAlpha, 1.0f);
        break;
    case kBox:
        boxMax = Vector3f(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
        boxMin = -boxMax;
        dMin = Vector3f(0.0f, 0.0f, 0.0f);
        dMax = Vector3f(0.0f, 0.0f, 1.0f);
        break;
    case kMeshShape:
        if (cachedMesh != nullptr)
        {
            boxMin = meshBounds.GetMin();
            boxMax = meshBounds.GetMax();
        }
        break;
    case kConeVolume:
    case kConeVolumeShell:
    {
        // A rim particle moves outwards by length * sinAlpha at most: radius 1, length 5 and angle
        // 30 give 3.5.
        const float reach = R + length * sinAlpha;
        boxMin = Vector3f(-reach, -reach, 0.0f);
        boxMax = Vector3f(reach, reach, length * std::cos(alpha));
        dMin = Vector3f(-sinAlpha, -sinAlpha, 0.0f);
        dMax = Vector3f(sinAlpha, sinAlpha, 1.0f);
        break;
    }
    default:
        break;
    }
    boxMin = Scale(boxMin, scale);
    boxMax = Scale(boxMax, scale);
    if (randomDirection)
    {
        // The cones' random directions stay inside the cone.
        if (type != kCone && type != kConeShell)
        {
            dMin = Vector3f(-1.0f, -1.0f, -1.0f);
            dMax = Vector3f(1.0f, 1.0f, 1.0f);
        }
        // With directions from -1 to 1, a negative travel would pull the limits inwards instead of
        // widening them.
        travel1 = std::fabs(travel1);
        travel2 = std::fabs(travel2);
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = dMin[axis] * travel1, high = dMax[axis] * travel1;
        // travel2 extends the box from its faces, travel1 from the origin; low and high enter both
        // limits because a negative travel1 swaps them. A half ball of radius 1 at scale 1 with
        // travel1 = 0 and travel2 = 4 spans -5 to 5 in x and 0 to 5 in z.
        out.m_Min[axis] = std::min({boxMin[axis], boxMin[axis] + dMin[axis] * travel2, low, high});
        out.m_Max[axis] = std::max({boxMax[axis], boxMax[axis] + dMax[axis] * travel2, low, high});
    }
}
