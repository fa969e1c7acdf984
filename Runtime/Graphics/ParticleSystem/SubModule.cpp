// Sections: the slots; the per-frame lists; birth, collision and death
// emissions; the queue after the jobs.
#include "Runtime/Graphics/ParticleSystem/SubModule.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"

namespace
{
// A death or collision emission: the bursts at time 0, practically nothing of a rate.
const float kEventEmissionStep = 0.0001f;
const float kEventEmissionLength = 1.0f;
// Emissions carried out at once (a main-thread simulation) start particles
// whose own sub-emitters may emit at once again; a system that names
// itself would recurse without end, so the chain stops this deep.
const int kMaxImmediateEmissionDepth = 4;
int gImmediateEmissionDepth = 0;
} // namespace

// ---- The slots -----------------------------------------------------------------------------------------
const PPtr<ParticleSystem>& SubModule::Slot(int kind, int slot) const
{
    const PPtr<ParticleSystem>* slots[kSlotCount] = {&subEmitterBirth,     &subEmitterBirth1, &subEmitterCollision,
                                                     &subEmitterCollision1, &subEmitterDeath,  &subEmitterDeath1};
    return *slots[kind * kSlotsPerKind + slot];
}

int SubModule::GetSubEmitters(SubEmitterKind kind, ParticleSystem* out[kSlotsPerKind]) const
{
    int count = 0;
    for (int slot = 0; slot < kSlotsPerKind; ++slot)
    {
        const PPtr<ParticleSystem>& reference = Slot(kind, slot);
        if (ParticleSystem* system = reference.GetInstanceID() != 0 ? reference.Resolve() : nullptr)
            out[count++] = system;
    }
    return count;
}

void SubModule::GetAllSubEmitters(ParticleSystem* out[kSlotCount]) const
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        const PPtr<ParticleSystem>& reference = Slot(i / kSlotsPerKind, i % kSlotsPerKind);
        out[i] = reference.GetInstanceID() != 0 ? reference.Resolve() : nullptr;
    }
}

int SubModule::CountUsableBirthSubEmitters() const
{
    ParticleSystem* systems[kSlotsPerKind];
    return GetBirthSubEmitters(systems);
}

// ---- The per-frame lists -----------------------------------------------------------------------------------
int SubModule::BuildSubEmitterData(ParticleSystemRuntime& runtime) const
{
    int total = 0;
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
    {
        ParticleSystem* systems[kSlotsPerKind];
        const int count = GetSubEmitters(SubEmitterKind(kind), systems);
        for (int k = 0; k < count; ++k)
        {
            ParticleSystem& system = *systems[k];
            const ParticleSystemMainSettings& settings = system.GetMainSettings();
            SubEmitterData& data = runtime.subEmitters[kind][k];
            // Assigned into the entry kept from the last frame: the curve
            // keys reuse its memory.
            data.emission = system.GetEmissionModule();
            data.startDelay = settings.startDelay;
            data.length = settings.looping ? FLT_MAX : settings.lengthInSec;
            data.system = &system;
            ParticleSystemRuntime& sub = system.GetRuntime();
            sub.stopEmission = true;
            sub.settingsChanged = true;
            sub.isSubEmitter = true;
        }
        runtime.subEmitterCount[kind] = uint32_t(count);
        total += count;
    }
    return total;
}

// ---- Birth, collision and death emissions ---------------------------------------------------------------------
void SubModule::EmitSubEmission(const ParticleSystemMainSettings& settings, ParticleSystemRuntime& runtime,
                                ParticleEmissionState& state, const SubEmitterData& data, SubEmitterKind kind,
                                int slot, const ParticleBuffer& buffer, uint32_t j, float t, float dt, float length)
{
    Vector3f position = buffer.position[j];
    Vector3f velocity = buffer.velocity[j] + buffer.animatedVelocity[j];
    if (settings.moveWithTransform)
    {
        position = runtime.localToWorld.MultiplyPoint3(position);
        velocity = runtime.localToWorld.MultiplyVector3(velocity);
    }
    const EmissionCount n =
        CalculateEmission(state, data.emission, velocity, t, std::min(t + dt, length), dt, length, UINT32_MAX);
    if (n.count == 0)
        return;
    const PendingSubEmission emission = {state.interval, state.accumulator, position, velocity, int32_t(kind),
                                         int32_t(slot),  n.count,           n.timedCount, dt, t, 0.0f};
    if (runtime.deferSubEmissions)
    {
        // The queue's memory is reserved for its capacity: a job never allocates.
        if (runtime.pendingSubEmissions.size() < runtime.pendingSubEmissionCapacity)
            runtime.pendingSubEmissions.push_back(emission);
        return;
    }
    if (gImmediateEmissionDepth >= kMaxImmediateEmissionDepth)
        return;
    ++gImmediateEmissionDepth;
    data.system->EmitInto(emission, true);
    --gImmediateEmissionDepth;
}

void SubModule::UpdateBirth(const ParticleSystemMainSettings& settings, ParticleSystemRuntime& runtime,
                            ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt)
{
    const uint32_t entries =
        std::min(runtime.subEmitterCount[kSubEmitterBirth], uint32_t(std::max(buffer.numEmitAccumulators, 0)));
    for (uint32_t k = 0; k < entries; ++k)
    {
        const SubEmitterData& data = runtime.subEmitters[kSubEmitterBirth][k];
        float* accumulators = buffer.emitAccumulator[k].data();
        for (uint32_t j = from; j < to; ++j)
        {
            // The particle's age at the start of the step, less the delay.
            const float t = std::max(buffer.startLifetime[j] - buffer.lifetime[j] - dt, 0.0f) - data.startDelay;
            if (!(t >= 0.0f && t < data.length))
                continue;
            ParticleEmissionState state;
            state.accumulator = accumulators[j];
            EmitSubEmission(settings, runtime, state, data, kSubEmitterBirth, int(k), buffer, j, t, dt, data.length);
            accumulators[j] = state.accumulator;
        }
    }
}

void SubModule::FireSubEmitters(SubEmitterKind kind, const ParticleSystemMainSettings& settings,
                                ParticleSystemRuntime& runtime, const ParticleBuffer& buffer, uint32_t i)
{
    for (uint32_t k = 0; k < runtime.subEmitterCount[kind]; ++k)
    {
        ParticleEmissionState state;
        EmitSubEmission(settings, runtime, state, runtime.subEmitters[kind][k], kind, int(k), buffer, i, 0.0f,
                        kEventEmissionStep, kEventEmissionLength);
    }
}

// ---- The queue after the jobs ---------------------------------------------------------------------------------
void SubModule::FlushPendingSubEmissions(ParticleSystemRuntime& runtime) const
{
    dynamic_array<PendingSubEmission>& queue = runtime.pendingSubEmissions;
    if (queue.empty())
        return;
    ParticleSystem* lists[kSubEmitterKindCount][kSlotsPerKind];
    int counts[kSubEmitterKindCount];
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
        counts[kind] = GetSubEmitters(SubEmitterKind(kind), lists[kind]);
    // An emission into this very system may queue more while the queue is
    // carried out: only what was queued before is emitted (the memory is
    // reserved, so the records stay where they are).
    const size_t queued = queue.size();
    for (size_t i = 0; i < queued; ++i)
    {
        const PendingSubEmission& emission = queue[i];
        if (emission.kind < 0 || emission.kind >= kSubEmitterKindCount || emission.slot < 0 ||
            emission.slot >= counts[emission.kind])
            continue;
        lists[emission.kind][emission.slot]->EmitInto(emission, false);
    }
    queue.clear();
}
