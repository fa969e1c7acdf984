#pragma once
// The limit velocity over lifetime module: slows particles whose speed, or
// each of whose velocity components ("separateAxis"), is beyond a limit
// over the particle's normalised age. "dampen" is the share of the excess
// removed in each step, so with less than 1 the result depends on the
// number of steps, not on their length. The limit applies to the step's
// whole velocity (velocity + animatedVelocity) but only the particle's own
// velocity is written: it takes the whole correction. It runs after the
// external forces and before the rotation by speed.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false), separateAxis(false), inWorldSpace(false), dampen(1.0f) {}

    MinMaxCurve x, y, z, magnitude;
    bool separateAxis;
    // The per-axis limits are given in world space.
    bool inWorldSpace;
    float dampen;

    void Update(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                ParticleBuffer& buffer, uint32_t from, uint32_t to) const;
    // Dampen into [0, 1]; every limit's scalar at least 0, its fits rebuilt.
    void CheckConsistency();

    // A value a >= 0 against limit: beyond it, the share dampen of the
    // excess goes. A limit a curve takes below 0 counts as 0 (a speed is
    // never negative; below 0 it would turn the particle around).
    static float Limit(float a, float limit, float dampen)
    {
        const float l = limit < 0.0f ? 0.0f : limit;
        return a > l ? l * dampen + (1.0f - dampen) * a : a;
    }

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer("x", x);
        transfer.Transfer("y", y);
        transfer.Transfer("z", z);
        transfer.Transfer("magnitude", magnitude);
        transfer.Transfer("separateAxis", separateAxis);
        transfer.Transfer("inWorldSpace", inWorldSpace);
        transfer.Align();
        transfer.Transfer("dampen", dampen);
    }

private:
    template <class LimitOf>
    void LimitSpeeds(ParticleBuffer& buffer, uint32_t from, uint32_t to, LimitOf limitOf) const;
    void LimitAxes(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
                   ParticleBuffer& buffer, uint32_t from, uint32_t to) const;
};
