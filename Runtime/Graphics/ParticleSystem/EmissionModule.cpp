/*
 * Works out how many particles one step starts. CalculateEmission turns the rate into an amount
 * for the step, TakeWholeParticles keeps the fraction in the caller's ParticleEmissionState for
 * the next step, and CountBursts adds the bursts the step passed over. The same state therefore
 * has to be passed in step after step.
 */
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"

#include <algorithm>
#include <cmath>

EmissionModule::EmissionModule() : ParticleSystemModule(true), type(kOverTime), burstCountUsed(0)
{
    for (int k = 0; k < kMaxBursts; ++k)
    {
        burstTime[k] = 0.0f;
        burstCount[k] = 30;
    }
}

void EmissionModule::CheckConsistency()
{
    rate.SetScalar(std::max(rate.scalar, 0.0f));
    // The stored count is a byte that indexes four bursts.
    burstCountUsed = static_cast<uint8_t>(GetUsedBurstCount());
    for (int k = 0; k < burstCountUsed; ++k)
        burstTime[k] = std::max(burstTime[k], 0.0f);
}

uint32_t CountBursts(const EmissionModule& emission, float from, float to)
{
    uint32_t sum = 0;
    for (int k = 0; k < emission.GetUsedBurstCount(); ++k)
        if (from <= emission.burstTime[k] && emission.burstTime[k] < to)
            sum += emission.burstCount[k];
    return sum;
}

namespace
{
float RateAt(const EmissionModule& emission, float t, float lengthInSec)
{
    return std::max(emission.rate.Evaluate(t / lengthInSec, 1.0f), 0.0f);
}

// Adds the step's amount and takes the whole particles out; an amount that
// is not finite (or a count beyond the limit) starts no more than limit.
uint32_t TakeWholeParticles(ParticleEmissionState& state, float amount, uint32_t limit)
{
    // Leaves before the accumulator is touched, since a not-a-number added to it would stay there
    // for good.
    if (!std::isfinite(amount))
    {
        state.interval = 1.0f;
        return 0;
    }
    state.interval = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    state.accumulator += amount;
    // With 0.75 carried over and an amount of 1.5, the sum 2.25 starts 2 particles and leaves
    // 0.25.
    const float whole = std::trunc(state.accumulator);
    state.accumulator -= whole;
    return whole >= static_cast<float>(limit) ? limit : static_cast<uint32_t>(whole);
}
} // namespace

EmissionCount CalculateEmission(ParticleEmissionState& state, const EmissionModule& emission,
                                const Vector3f& emitterVelocity, float t0, float t1, float dt, float lengthInSec,
                                uint32_t limit)
{
    EmissionCount result = {0, 0};
    if (emission.type == EmissionModule::kOverDistance)
    {
        const float amount = RateAt(emission, t1, lengthInSec) * dt * Magnitude(emitterVelocity);
        result.count = result.timedCount = TakeWholeParticles(state, amount, limit);
        return result;
    }
    const float a = std::max(t1, 0.0f);
    const float b = std::max(t0, 0.0f);
    // The end lies before the start when the system looped: with length 5, from 4.9 to 0.1, both
    // 0.1 second pieces are added, each at its own rate.
    const bool wrapped = a < b;
    const float amount = wrapped ? RateAt(emission, a, lengthInSec) * a + RateAt(emission, lengthInSec, lengthInSec) * (lengthInSec - b)
                                 : RateAt(emission, a, lengthInSec) * (a - b);
    result.timedCount = TakeWholeParticles(state, amount, limit);
    const uint32_t bursts = wrapped ? CountBursts(emission, 0.0f, a) + CountBursts(emission, b, lengthInSec + 0.0001f)
                                    : CountBursts(emission, b, a);
    // Cannot wrap below zero, as timedCount is at most limit; bursts get only what the rate left.
    const uint32_t room = limit - result.timedCount;
    result.count = result.timedCount + (bursts < room ? bursts : room);
    return result;
}
