#pragma once
// The two small state objects of a particle system: the stored main
// settings (read only while a step runs) and the runtime state that is never
// stored; the emission state both the system and a sub-emission carry; the
// system's random generator and the rule by which modules derive a
// particle's random numbers from its seed.
//
// Sections: random numbers; the emission state; the main settings; the
// collision and sub-emitter records; the runtime.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- Random numbers -----------------------------------------------------------------------------
// A system's generator is the engine's xorshift generator.
using ParticleRandom = Rand;

inline uint8_t RandomWordToByte(uint32_t word) { return static_cast<uint8_t>((word >> 15) & 255); }

// The first output of a generator seeded with seed, without the generator:
// the words after seeding are seed, then s*1812433253+1 and so on, so w is
// seed * 1812433253^3 plus the sum of the lower powers.
inline uint32_t FirstRandomWordForSeed(uint32_t seed)
{
    const uint32_t w = seed * 1790253981u + 1900727103u;
    const uint32_t t = seed ^ (seed << 11);
    return w ^ (w >> 19) ^ t ^ (t >> 8);
}

// The seed of a system whose "randomSeed" is 0: 4920 first, then one more
// for each further system, for the whole process.
uint32_t NextAutomaticParticleSeed();

// ---- The emission state ---------------------------------------------------------------------------
struct ParticleEmissionState
{
    // The reciprocal of the last step's particle amount: spreads a step's
    // particles over the step.
    float interval = 0.0f;
    // The fractional particle carried to the next step.
    float accumulator = 0.0f;
};

// ---- The main settings ------------------------------------------------------------------------------
struct ParticleSystemMainSettings
{
    float lengthInSec;
    float startDelay;
    float speed;
    uint32_t randomSeed;
    bool looping;
    bool prewarm;
    bool playOnAwake;
    bool moveWithTransform;

    ParticleSystemMainSettings() { Reset(); }
    void Reset();
    // Length at least 0.1, delay and speed at least 0 (not-a-number counts as below).
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("lengthInSec", lengthInSec);
        transfer.Transfer("startDelay", startDelay);
        transfer.Transfer("speed", speed);
        transfer.Transfer("randomSeed", randomSeed);
        transfer.Transfer("looping", looping);
        transfer.Transfer("prewarm", prewarm);
        transfer.Transfer("playOnAwake", playOnAwake);
        transfer.Transfer("moveWithTransform", moveWithTransform);
    }
};

// ---- The collision and sub-emitter records -----------------------------------------------------------
// A collision plane n . x + d = 0 in the simulation's space.
struct CollisionPlane
{
    Vector3f normal;
    float d;
};

enum SubEmitterKind : int
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
    kSubEmitterKindCount = 3,
};

// One emission into a sub-emitter that a job found and the main thread
// carries out after the jobs (fifteen 32-bit values).
struct PendingSubEmission
{
    float interval;
    float accumulator; // the emission state after the count
    Vector3f position; // world space
    Vector3f velocity; // world space: the parent's velocity plus its animated velocity
    int32_t kind;
    int32_t slot; // within the kind's usable list
    uint32_t count;
    uint32_t timedCount;
    float dt;
    float time; // the sub-system's time at which the emission starts
    float age;  // seconds of the parent's steps since it was queued
};
static_assert(sizeof(PendingSubEmission) == 15 * 4, "a pending sub-emission is fifteen 32-bit values");

// A copy of one usable sub-emitter slot's settings (SubModule.h).
struct SubEmitterData;

// ---- The runtime -------------------------------------------------------------------------------------
// One emission event a procedural fast-forward records instead of emitting.
struct PrewarmEmission
{
    float time;
    float age;
    float accumulator;
    float interval;
    uint32_t count;
    uint32_t timedCount;
    uint32_t reserved;
};

// One force zone as the external forces saw it before the frame's jobs.
struct ForceZoneRecord
{
    Vector3f position;  // the zone transform's world position
    Vector3f direction; // its local-to-world z column, not normalised
    int mode;
    float radius;
    float strength; // pulsed, at the frame's time
    float unused;
};

struct ParticleSystemRuntime
{
    float accumulatedTime;
    float delayRemaining;
    bool playing;
    bool stopped;
    bool stopEmission;
    int raycastBudget;
    // The first particle the next world-collision update raycasts.
    int raycastStartIndex;
    bool isSubEmitter;
    bool deferSubEmissions;
    bool isProcedural;
    bool settingsChanged;
    bool culled;
    double cullTime;
    int loopCount;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity;
    Vector3f emitterScale;
    Vector3f boundsMin;
    Vector3f boundsMax;
    float minBoundsMargin;
    float time;
    // Built for one frame by the external forces (OVANA_MALLOC of
    // kMemParticlesTemp), freed at its end.
    ForceZoneRecord* externalForceZones;
    uint32_t externalForceZoneCount;
    dynamic_array<PrewarmEmission> prewarmEmissions;
    ParticleEmissionState emissionState;
    // Built for one frame by the collision module from its plane transforms.
    enum : int { kMaxCollisionPlanes = 6, kMaxSubEmittersPerKind = 2 };
    CollisionPlane collisionPlanes[kMaxCollisionPlanes];
    uint32_t collisionPlaneCount;
    // Built for one frame by the sub-emitter module: each kind's usable
    // slots in slot order (room for two each, made with the runtime).
    SubEmitterData* subEmitters[kSubEmitterKindCount];
    uint32_t subEmitterCount[kSubEmitterKindCount];
    // The current frame's queued sub-emissions: at most the capacity, which
    // the update preparation sets; the memory is kept from frame to frame.
    dynamic_array<PendingSubEmission> pendingSubEmissions;
    uint32_t pendingSubEmissionCapacity;

    ParticleSystemRuntime();
    ~ParticleSystemRuntime();
    ParticleSystemRuntime(const ParticleSystemRuntime&) = delete;
    ParticleSystemRuntime& operator=(const ParticleSystemRuntime&) = delete;
    void Reset();
    // Empties what one update built: the sub-emitter lists and the pending
    // sub-emissions (the collision planes and the force zones are their
    // modules' to free).
    void FreeFrameData();

private:
    SubEmitterData* m_SubEmitterStorage;
};
