#pragma once
// The external forces module: the scene's force zones push the particles.
// A directional zone adds a constant acceleration along its forward axis;
// a spherical one accelerates particles towards its centre, fully at the
// centre's side and not at all at or beyond its radius. On the main thread
// before the frame's jobs, Prepare copies the zones into the runtime's
// externalForceZones, so the job reads records and never the scene; the
// end of the update frees them. It runs in a step after the force module.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), multiplier(1.0f) {}

    float multiplier;

    // Main thread: the zones of the list, with their strengths at the time
    // since the level was loaded, into the runtime's records (memory of
    // the particles' temporary label; none without zones).
    void Prepare(const ParticleSystemMainSettings& settings, ParticleSystemRuntime& runtime) const;
    // velocity[i] += every zone's push times dt, for from <= i < to; a
    // spherical zone that misses the runtime's bounds is skipped whole.
    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt) const;
    static void FreeFrameData(ParticleSystemRuntime& runtime);

    // main * (1 + pulseMagnitude * 0.333 * (cos x + cos 0.375x + cos 0.05x)),
    // x = pi * T * pulseFrequency (0.333, not a third).
    static float PulsedStrength(float main, float pulseMagnitude, float pulseFrequency, float T);

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer("multiplier", multiplier);
    }
};
