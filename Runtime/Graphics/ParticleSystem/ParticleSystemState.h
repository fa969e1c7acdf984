#pragma once
// The two small state objects of a particle system: the stored main
// settings (read only while a step runs) and the runtime state that is never
// stored; the emission state both the system and a sub-emission carry; the
// system's random generator and the rule by which modules derive a
// particle's random numbers from its seed.
//
// Sections: random numbers; the emission state; the main settings; the runtime.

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

    ParticleSystemRuntime();
    ~ParticleSystemRuntime();
    ParticleSystemRuntime(const ParticleSystemRuntime&) = delete;
    ParticleSystemRuntime& operator=(const ParticleSystemRuntime&) = delete;
    void Reset();
    // Releases what one update built; the sub-emitter and collision-plane
    // records arrive with their modules (the force zones are the external
    // forces' to free).
    void FreeFrameData() {}
};
