/*
 * Holds the bookkeeping behind a particle system: the main settings' defaults and limits, the
 * process-wide counter for automatic seeds, and the runtime record. The runtime allocates one
 * block of sub-emitter slots when constructed and points each kind at its own part of it.
 * Resetting returns playback to its stopped state, while freeing the frame data empties the lists
 * one update built; neither call does the other's work.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/ParticleSystem/SubModule.h"

namespace
{
// Raised before each use, so the first automatic seed is 4920. Only the
// main thread seeds systems (awake and restart).
uint32_t gAutomaticSeed = 4919;
} // namespace

uint32_t NextAutomaticParticleSeed() { return ++gAutomaticSeed; }

void ParticleSystemMainSettings::Reset()
{
    lengthInSec = 5.0f;
    startDelay = 0.0f;
    speed = 1.0f;
    randomSeed = 0;
    looping = true;
    prewarm = false;
    playOnAwake = true;
    moveWithTransform = true;
}

void ParticleSystemMainSettings::CheckConsistency()
{
    // Written as a negated test because not-a-number fails every comparison. The minimum also
    // keeps later divisions by the length away from zero.
    if (!(lengthInSec >= 0.1f))
        lengthInSec = 0.1f;
    if (!(startDelay >= 0.0f))
        startDelay = 0.0f;
    if (!(speed >= 0.0f))
        speed = 0.0f;
}

ParticleSystemRuntime::ParticleSystemRuntime()
    : externalForceZones(nullptr), externalForceZoneCount(0), prewarmEmissions(kMemParticles),
      collisionPlaneCount(0), pendingSubEmissions(kMemParticles), pendingSubEmissionCapacity(0),
      m_SubEmitterStorage(new SubEmitterData[kSubEmitterKindCount * kMaxSubEmittersPerKind])
{
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
    {
        // With two slots per kind, birth starts at slot 0, collision at 2 and death at 4.
        subEmitters[kind] = m_SubEmitterStorage + kind * kMaxSubEmittersPerKind;
        subEmitterCount[kind] = 0;
    }
    Reset();
}

void ParticleSystemRuntime::FreeFrameData()
{
    for (uint32_t& count : subEmitterCount)
        count = 0;
    pendingSubEmissions.clear();
    pendingSubEmissionCapacity = 0;
}

ParticleSystemRuntime::~ParticleSystemRuntime()
{
    delete[] m_SubEmitterStorage;
    // Frees zones still held when the runtime goes away before its frame was finished.
    if (externalForceZones != nullptr)
        OVANA_FREE(kMemParticlesTemp, externalForceZones);
}

void ParticleSystemRuntime::Reset()
{
    accumulatedTime = 0.0f;
    delayRemaining = 0.0f;
    playing = false;
    stopped = true;
    stopEmission = false;
    raycastBudget = 0;
    raycastStartIndex = 0;
    isSubEmitter = false;
    deferSubEmissions = false;
    isProcedural = true;
    settingsChanged = false;
    culled = false;
    cullTime = 0.0;
    loopCount = 0;
    localToWorld.SetIdentity();
    worldToLocal.SetIdentity();
    emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    boundsMin = boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
    minBoundsMargin = 0.0f;
    time = 0.0f;
    prewarmEmissions.clear();
    emissionState = ParticleEmissionState();
}
