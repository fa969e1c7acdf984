#pragma once
// SubModule: the particles of one system as emitters of other systems,
// while they live (birth), when they collide and when they die. Each kind
// has two slots; a system named in a slot never emits by itself again. The
// main thread resolves the slots before the jobs and copies what a job
// needs into the runtime; a job queues what it finds on its own system's
// runtime, and the main thread carries the queue out after the jobs.
//
// Sections: the per-frame copy of a slot; the module; the stored form.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"

class ParticleSystem;

// ---- The per-frame copy of a slot ------------------------------------------------------------------
// A job reads the sub-system's settings from here, never from the sub-system.
struct SubEmitterData
{
    EmissionModule emission;
    float startDelay;
    // "lengthInSec", or the largest float when the sub-system loops.
    float length;
    ParticleSystem* system;
};

// ---- The module -------------------------------------------------------------------------------------
class SubModule : public ParticleSystemModule
{
public:
    enum : int { kSlotsPerKind = 2, kSlotCount = kSubEmitterKindCount * kSlotsPerKind };
    SubModule() : ParticleSystemModule(false) {}

    PPtr<ParticleSystem> subEmitterBirth, subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision, subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath, subEmitterDeath1;

    // The systems of the kind's two slots in slot order, each resolved
    // (loaded when needed); an unset or unresolvable slot is skipped, so
    // the second slot moves up. Main thread.
    int GetSubEmitters(SubEmitterKind kind, ParticleSystem* out[kSlotsPerKind]) const;
    int GetBirthSubEmitters(ParticleSystem* out[kSlotsPerKind]) const { return GetSubEmitters(kSubEmitterBirth, out); }
    int GetCollisionSubEmitters(ParticleSystem* out[kSlotsPerKind]) const
    {
        return GetSubEmitters(kSubEmitterCollision, out);
    }
    int GetDeathSubEmitters(ParticleSystem* out[kSlotsPerKind]) const { return GetSubEmitters(kSubEmitterDeath, out); }
    // All six slots in stored order, null where unset.
    void GetAllSubEmitters(ParticleSystem* out[kSlotCount]) const;
    // The number of birth accumulators a particle carries.
    int CountUsableBirthSubEmitters() const;
    // Fills the runtime's three lists; every listed system becomes a
    // sub-emitter (stops emitting by itself). Returns the number of entries.
    int BuildSubEmitterData(ParticleSystemRuntime& runtime) const;

    // The birth emissions of particles [from, to) over a step of dt that
    // has just been aged and integrated.
    static void UpdateBirth(const ParticleSystemMainSettings& settings, ParticleSystemRuntime& runtime,
                            ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt);
    // The death (or collision) entries fire for particle i: their bursts at
    // time 0 and practically nothing of their rates.
    static void FireSubEmitters(SubEmitterKind kind, const ParticleSystemMainSettings& settings,
                                ParticleSystemRuntime& runtime, const ParticleBuffer& buffer, uint32_t i);
    // One emission of particle j's entry: queued while the runtime defers
    // sub-emissions (dropped past the queue's capacity), otherwise emitted
    // at once into the sub-system's incoming buffer.
    static void EmitSubEmission(const ParticleSystemMainSettings& settings, ParticleSystemRuntime& runtime,
                                ParticleEmissionState& state, const SubEmitterData& data, SubEmitterKind kind,
                                int slot, const ParticleBuffer& buffer, uint32_t j, float t, float dt, float length);
    // Main thread, after the jobs: every queued emission into the system its
    // kind and slot name now, then the queue is emptied.
    void FlushPendingSubEmissions(ParticleSystemRuntime& runtime) const;

    // ---- The stored form ----
    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer("subEmitterBirth", subEmitterBirth);
        transfer.Transfer("subEmitterBirth1", subEmitterBirth1);
        transfer.Transfer("subEmitterCollision", subEmitterCollision);
        transfer.Transfer("subEmitterCollision1", subEmitterCollision1);
        transfer.Transfer("subEmitterDeath", subEmitterDeath);
        transfer.Transfer("subEmitterDeath1", subEmitterDeath1);
    }

private:
    const PPtr<ParticleSystem>& Slot(int kind, int slot) const;
};
