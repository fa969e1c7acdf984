/*
 * Fills the tail of a particle array with new legacy particles at evenly spread random points of
 * an ellipsoid. The constructor and Reset set the same defaults, so a change to one belongs in the
 * other. InitParticles works on an array that already has its final size and writes the entries
 * from first on, taking its numbers from one generator in a fixed order; moving a draw changes
 * what the later ones yield.
 */
#include "Runtime/Graphics/ParticleSystem/EllipsoidParticleEmitter.h"

#include <cmath>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/ParticleSystem/LegacyParticleRandom.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(EllipsoidParticleEmitter, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

namespace
{
const float kTwoPiRadians = 6.2831855f;

// min at t = 0, max at t = 1.
float LerpDraw(float t, float min, float max) { return min + (max - min) * t; }

// A point of the unit ball, evenly spread: the height, the angle around the
// vertical and the distance from the centre, three draws.
Vector3f PointInUnitBall(Rand& rand)
{
    // An even height is right here because bands of equal height on a sphere have equal area.
    const float z = LerpDraw(LegacyRandom01(rand), -1.0f, 1.0f);
    const float angle = LegacyRandom01(rand) * kTwoPiRadians;
    // Volume grows with the cube of the radius, so the cube root keeps the centre from crowding: a
    // draw of 0.125 gives radius 0.5, and that inner half holds an eighth of the points.
    const float radius = std::cbrt(LegacyRandom01(rand));
    const float across = std::sqrt(std::fmax(0.0f, 1.0f - z * z)) * radius;
    return Vector3f(across * std::cos(angle), across * std::sin(angle), z * radius);
}
} // namespace

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode), m_MinSize(0.1f), m_MinEnergy(3.0f), m_RndVelocity(0.0f, 0.0f, 0.0f),
      m_Ellipsoid(1.0f, 1.0f, 1.0f)
{
}

void EllipsoidParticleEmitter::Reset()
{
    Super::Reset();
    m_MinSize = 0.1f;
    m_MinEnergy = 3.0f;
    m_RndVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_Ellipsoid = Vector3f(1.0f, 1.0f, 1.0f);
}

void EllipsoidParticleEmitter::InitParticles(ParticleArray& particles, const Vector3f& emitVelocity,
                                             const Matrix3f& emitMatrix, size_t first)
{
    Rand& rand = GetEllipsoidEmitterRand();
    for (size_t i = first; i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        const Vector3f ball = PointInUnitBall(rand);
        const Vector3f offset(ball.x * m_Ellipsoid.x, ball.y * m_Ellipsoid.y, ball.z * m_Ellipsoid.z);
        p.position = m_EmitterPosition + emitMatrix.MultiplyVector3(offset);
        // Drawn into locals one by one because C++ leaves the order of evaluating call arguments
        // open.
        const float rx = LerpDraw(LegacyRandom01(rand), -1.0f, 1.0f);
        const float ry = LerpDraw(LegacyRandom01(rand), -1.0f, 1.0f);
        const float rz = LerpDraw(LegacyRandom01(rand), -1.0f, 1.0f);
        p.velocity = emitVelocity + Vector3f(rx * m_RndVelocity.x, ry * m_RndVelocity.y, rz * m_RndVelocity.z);
        p.size = LerpDraw(LegacyRandom01(rand), m_MinSize, m_MaxSize);
        p.energy = p.startEnergy = LerpDraw(LegacyRandom01(rand), m_MinEnergy, m_MaxEnergy);
        p.rotation = 0.0f;
        p.angularVelocity = 0.0f;
        p.color = ColorRGBA8(255, 255, 255, 255);
    }
}
