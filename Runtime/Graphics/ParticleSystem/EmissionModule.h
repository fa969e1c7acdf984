#pragma once
// EmissionModule: how many particles a step starts, from a rate over system
// time or over the distance the emitter moved, plus up to four bursts.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Serialize/TransferNamedType.h"

class EmissionModule : public ParticleSystemModule
{
public:
    enum Type : int
    {
        kOverTime = 0,
        kOverDistance = 1,
    };
    static constexpr int kMaxBursts = 4;

    EmissionModule();

    int type;
    MinMaxCurve rate;
    float burstTime[kMaxBursts];
    uint16_t burstCount[kMaxBursts];
    // How many bursts are in use; a stored value above 4 is taken as 4.
    uint8_t burstCountUsed;

    // Rate scalar at least 0 (its fits rebuilt), used burst times at least 0,
    // and the used-burst count at most four.
    void CheckConsistency();
    int GetUsedBurstCount() const { return burstCountUsed < kMaxBursts ? burstCountUsed : kMaxBursts; }

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct EmissionCount
{
    uint32_t count;      // rate and burst particles
    uint32_t timedCount; // of which from the rate
};

// The sum of the used bursts' counts with from <= time < to.
uint32_t CountBursts(const EmissionModule& emission, float from, float to);

// One step's particles, at most limit of them (the room left below
// "maxNumParticles"): t0 and t1 are the system times around the step; a
// rate that is not finite emits nothing.
EmissionCount CalculateEmission(ParticleEmissionState& state, const EmissionModule& emission,
                                const Vector3f& emitterVelocity, float t0, float t1, float dt, float lengthInSec,
                                uint32_t limit);

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    TransferAsInt(transfer, "m_Type", type);
    transfer.Transfer("rate", rate);
    static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    for (int k = 0; k < kMaxBursts; ++k)
        transfer.Transfer(kCountNames[k], burstCount[k]);
    for (int k = 0; k < kMaxBursts; ++k)
        transfer.Transfer(kTimeNames[k], burstTime[k]);
    transfer.Transfer("m_BurstCount", burstCountUsed);
    transfer.Align();
}
