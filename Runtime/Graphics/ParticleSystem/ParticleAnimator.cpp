// Sections: life cycle; the update; the colour blend; the particles.
#include "Runtime/Graphics/ParticleSystem/ParticleAnimator.h"

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/ParticleSystem/LegacyParticleRandom.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(ParticleAnimator, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

namespace
{
// Due at the next pass of delayed calls, whatever that pass's time.
const float kAutodestructDelay = -100.0f;
// t stays below the last colour, so T[k + 1] exists.
const float kLastColorIndex = 4.0f - 0.00001f;
} // namespace

// ---- Life cycle -----------------------------------------------------------------------------------------
ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    Reset();
}

void ParticleAnimator::Reset()
{
    Super::Reset();
    worldRotationAxis = localRotationAxis = rndForce = force = Vector3f(0.0f, 0.0f, 0.0f);
    // With damping 1 and sizeGrow 0 both per-step factors are 1, so speed and size stay as
    // emitted.
    damping = 1.0f;
    sizeGrow = 0.0f;
    // White fading out in its second half.
    colorAnimation[0] = ColorRGBA8(255, 255, 255, 10);
    // Alpha climbs from 10 to 255 over the first quarter of the life, holds until three quarters
    // and drops back to 10 by death.
    colorAnimation[1] = ColorRGBA8(255, 255, 255, 255);
    colorAnimation[2] = ColorRGBA8(255, 255, 255, 255);
    colorAnimation[3] = ColorRGBA8(255, 255, 255, 255);
    colorAnimation[4] = ColorRGBA8(255, 255, 255, 10);
    autodestruct = kAutodestructOff;
    doesAnimateColor = true;
    stopSimulation = false;
}

// ---- The update ------------------------------------------------------------------------------------------
bool ParticleAnimator::ShouldAutodestruct(const ParticleEmitterState& state) const
{
    if (autodestruct == kAutodestructOff || !IsWorldPlaying())
        return false;
    // Once particles have been seen, an empty cloud is enough, even if the emitter is still on.
    // Before that, the emitter must have emitted and been switched off.
    if (autodestruct == kAutodestructSeenParticles)
        return true;
    return state.hasEmitted && !state.emit;
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, ParticleEmitterState& state, float deltaTime)
{
    if (!particles.empty())
    {
        // Comes before the stopSimulation test, so a stopped animator still notes that particles
        // existed.
        if (autodestruct == kAutodestructArmed)
            autodestruct = kAutodestructSeenParticles;
        if (stopSimulation)
            return;
        const float infinity = std::numeric_limits<float>::infinity();
        // Inverted bounds, so that the first surviving particle sets both corners. When none
        // survives they stay this way.
        state.boundsMin = Vector3f(infinity, infinity, infinity);
        state.boundsMax = Vector3f(-infinity, -infinity, -infinity);
        UpdateParticles(particles, state, deltaTime);
        // The largest size a particle can reach in the longest life: size 2, growth 0.5 and energy
        // 2 give 2 * 1.5² = 4.5. Under negative growth the size at birth is the largest.
        state.maxParticleSizeGrown =
            sizeGrow >= 0.0f ? state.maxParticleSize * std::pow(1.0f + sizeGrow, state.maxEnergy) : state.maxParticleSize;
        return;
    }
    // Reached only when the array was already empty on entry, so the call that removes the last
    // particle never destroys the object; a later one does. The destruction is delayed because
    // this component belongs to that object and is still running.
    if (ShouldAutodestruct(state))
        if (GameObject* gameObject = GetGameObjectPtr())
            DestroyObjectDelayed(gameObject, kAutodestructDelay);
}

// ---- The colour blend --------------------------------------------------------------------------------------
namespace
{
// c0 blended towards c1 by f / 256 per channel, on the packed colours:
// the red and blue channels move in one word, green and alpha in another.
uint32_t BlendPackedColors(uint32_t c0, uint32_t c1, uint32_t f)
{
    const uint32_t kEven = 0x00FF00FFu;
    const uint32_t kOdd = 0xFF00FF00u;
    // Unsigned wrap-around handles falling channels, and the mask drops the borrowed high bits:
    // 255 towards 0 with f = 128 leaves 127. f must not exceed 255.
    const uint32_t even = ((c0 & kEven) + ((f * ((c1 & kEven) - (c0 & kEven))) >> 8)) & kEven;
    // The difference is taken eight bits lower, so multiplying by f puts the result in place
    // without a shift.
    const uint32_t odd = ((c0 & kOdd) + f * (((c1 >> 8) & kEven) - ((c0 & kOdd) >> 8))) & kOdd;
    return even | odd;
}

// The colour of a particle with energy e of a start energy s; T is the
// colour animation from death to birth.
ColorRGBA8 AnimatedColor(const uint32_t* table, float energy, float startEnergy)
{
    float t = energy * 4.0f / startEnergy;
    // Not-a-number (a stored energy, or 0 / 0) shows the death colour.
    if (!(t >= 0.0f))
        t = 0.0f;
    if (t > kLastColorIndex)
        t = kLastColorIndex;
    // Energy runs down, so t falls from 4 at birth to 0 at death. Energy 1.25 of 2 gives t = 2.5:
    // k = 2 and f = 128, halfway from table[2] to table[3].
    const int k = int(t);
    const uint32_t f = uint32_t(std::floor((t - float(k)) * 255.0f + 0.5f));
    return ColorRGBA8(BlendPackedColors(table[k], table[k + 1], f));
}

// fmin and fmax return the other operand when one is not a number, so a broken coordinate does not
// spoil the bounds.
void Widen(ParticleEmitterState& state, const Vector3f& p)
{
    state.boundsMin = Vector3f(std::fmin(state.boundsMin.x, p.x), std::fmin(state.boundsMin.y, p.y),
                               std::fmin(state.boundsMin.z, p.z));
    state.boundsMax = Vector3f(std::fmax(state.boundsMax.x, p.x), std::fmax(state.boundsMax.y, p.y),
                               std::fmax(state.boundsMax.z, p.z));
}
} // namespace

// ---- The particles -------------------------------------------------------------------------------------------
void ParticleAnimator::UpdateParticles(ParticleArray& particles, ParticleEmitterState& state, float deltaTime)
{
    const Vector3f forceStep = force * deltaTime;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? FindComponent<Transform>(*gameObject) : nullptr;
    Vector3f axis = state.useWorldSpace ? worldRotationAxis : localRotationAxis;
    // Both axes are summed in the space the particles are simulated in. Without a transform only
    // that space's own axis counts.
    if (transform != nullptr)
        axis = state.useWorldSpace ? worldRotationAxis + transform->TransformDirection(localRotationAxis)
                                   : localRotationAxis + transform->InverseTransformDirection(worldRotationAxis);
    const Vector3f axisStep = axis * deltaTime;
    const Vector3f rndStep = rndForce * deltaTime;
    // The power makes the result independent of the frame rate: damping 0.25 over two steps of 0.5
    // s gives 0.5 * 0.5 = 0.25.
    const float damp = std::pow(damping, deltaTime);
    const float grow = std::pow(1.0f + sizeGrow, deltaTime);
    uint32_t table[kColorCount];
    // Reversed, so that index 0 is the death colour, as AnimatedColor expects.
    for (int k = 0; k < kColorCount; ++k)
        table[k] = colorAnimation[kColorCount - 1 - k].GetUInt32();
    Rand& rand = GetLegacyAnimatorRand();

    size_t n = particles.size();
    for (size_t i = 0; i < n;)
    {
        Particle& p = particles[i];
        p.energy -= deltaTime;
        if (p.energy <= 0.0f)
        {
            // The last particle takes the slot and is updated in its place.
            p = particles[n - 1];
            // i stays put: the particle moved in comes from the untouched end and has not been
            // aged in this call. The order of particles is not kept.
            --n;
            continue;
        }
        if (doesAnimateColor)
            p.color = AnimatedColor(table, p.energy, p.startEnergy);
        // Damping comes first, so this step's force enters undamped.
        p.velocity = p.velocity * damp + forceStep;
        // Three draws per surviving particle, even when rndForce is zero. Separate statements fix
        // their order, which C++ leaves open for function arguments.
        const float rx = LegacyRandom01(rand);
        const float ry = LegacyRandom01(rand);
        const float rz = LegacyRandom01(rand);
        // Blends each axis between -step and +step: 0.75 with a step of 2 gives 1.5 - 0.5 = 1.
        p.velocity += Vector3f(rx * rndStep.x + (1.0f - rx) * -rndStep.x, ry * rndStep.y + (1.0f - ry) * -rndStep.y,
                               rz * rndStep.z + (1.0f - rz) * -rndStep.z);
        // Adds a sideways part, which turns the velocity for small steps but also lengthens it
        // slightly.
        p.velocity += Cross(axisStep, p.velocity);
        // Moves by the velocity just updated, and only then are the bounds widened, so they
        // enclose the new centres.
        p.position += p.velocity * deltaTime;
        p.size *= grow;
        Widen(state, p.position);
        p.rotation += p.angularVelocity * deltaTime;
        ++i;
    }
    // Only ever shrinks the array, cutting off the slots freed above.
    particles.resize_uninitialized(n);
}
