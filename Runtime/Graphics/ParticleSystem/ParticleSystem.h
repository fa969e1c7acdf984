#pragma once
// ParticleSystem: the module-based particle emitter. It owns its particles,
// its stored settings and its sixteen modules. All playing systems advance
// together once a frame: BeginUpdateAll prepares each on the main thread and
// hands each to a job worker; SyncJobs waits for the jobs and finishes every
// system; EndUpdateAll retires systems that stopped and have no particles
// left. Anything that reads particles between the two calls SyncJobs first.
//
// Sections: the component (life cycle; control; queries of the renderer;
// procedural simulation and culling); the frame; the stored form.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/ClampVelocityModule.h"
#include "Runtime/Graphics/ParticleSystem/CollisionModule.h"
#include "Runtime/Graphics/ParticleSystem/ColorModules.h"
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"
#include "Runtime/Graphics/ParticleSystem/ExternalForcesModule.h"
#include "Runtime/Graphics/ParticleSystem/InitialModule.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Graphics/ParticleSystem/RotationModules.h"
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"
#include "Runtime/Graphics/ParticleSystem/SizeModules.h"
#include "Runtime/Graphics/ParticleSystem/SubModule.h"
#include "Runtime/Graphics/ParticleSystem/UVModule.h"
#include "Runtime/Graphics/ParticleSystem/VelocityModules.h"

class RenderParticleData;

// ---- The component ---------------------------------------------------------------------------
class ParticleSystem : public Component
{
    DECLARE_OBJECT_CLASS(ParticleSystem, kParticleSystemClassID, Component)
public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void Deactivate(int kind) override;
    // A game object without a particle renderer gets one drawing with the
    // built-in "Default-Particle.mat".
    void ResetWithContext() override;

    // The messages of the shape module's mesh, passed on to it once no job
    // reads its caches.
    void OnDidModifyMesh();
    void OnDidModifyMeshDelete();

    void Play(bool autoPrewarm = true);
    void Clear(bool updateBounds);
    // A sub-emitter that receives particles plays (without emitting by
    // itself) while its game object is active.
    void EnsurePlaying();

    // Whoever may write the particles: the step no longer counts on their
    // animated velocities being +0.
    ParticleBuffer& GetLiveBuffer()
    {
        m_Particles.animatedVelocityZero = false;
        return m_Particles;
    }
    // For the renderer, which only reorders the particles and switches on
    // their arrays.
    ParticleBuffer& GetLiveBufferToReorder() { return m_Particles; }
    const ParticleBuffer& GetLiveBuffer() const { return m_Particles; }
    uint32_t GetParticleCount() const { return m_Particles.Count(); }
    bool IsPlaying() const { return m_Runtime->playing; }
    int GetPlayingIndex() const { return m_PlayingIndex; }

    // ---- Queries of the renderer ----
    // Colour and size of particles [from, to) of buffer as drawn, and the
    // texture-sheet frame while the sheet module is on.
    void ComputeRenderParticles(const ParticleBuffer& buffer, RenderParticleData& out, uint32_t from,
                                uint32_t to) const;
    // 1 x 1 unless the texture-sheet module is on.
    void GetUVTiles(int& tilesX, int& tilesY) const;
    // The box around the particles as they will be drawn, into the
    // runtime's boundsMin and boundsMax (the particles' space).
    void UpdateBounds(const ParticleBuffer& buffer);
    // The box a system that may be culled can reach at any time, from its
    // settings alone (before the size margin).
    void CalculateAnalyticBounds(MinMaxAABB& box) const;

    // ---- Procedural simulation and culling ----
    // Whether the system's future follows from its settings and time alone
    // (local space, a lifetime without randomness, emission over time, no
    // module that reads the scene or the step's velocity, curves with a
    // closed form): the read stores it in the runtime's isProcedural.
    bool IsProcedural() const;
    // An invisible system may be paused and emptied only when it is
    // predictable and its renderer does not stretch.
    bool CanCull() const;
    // Pauses and empties the system, noting when (main thread).
    void Cull();
    // Brings a culled system back in the state its culled time would have
    // reached, simulated from its settings.
    void Uncull();
    void OnBecameVisible();
    void OnBecameInvisible();
    // A looping "prewarm" system starts as if it had run a whole lifetime.
    void Prewarm();
    // Advances the system by t seconds on the main thread in steps of the
    // time manager's "Fixed Timestep"; with restart it starts over from
    // time 0 and jumps straight to the last lifetime before t (by the
    // procedural synthesis when the system may be culled). False when
    // restart found nothing alive at t: the system is then stopped and empty.
    bool Simulate(float t, bool restart);
    // The longest time a particle of this system, or of one its
    // sub-emitters start (and theirs, and so on), can live; a system
    // already on the chain ends it.
    float GetLongestLifetimeChain();

    ParticleSystemMainSettings& GetMainSettings() { return *m_MainSettings; }
    ParticleSystemRuntime& GetRuntime() { return *m_Runtime; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    // ---- The frame ----
    // With the time manager's delta time of the frame.
    static void BeginUpdateAll();
    static void BeginUpdateAll(float deltaTime);
    static void SyncJobs();
    static void EndUpdateAll();
    static bool AreJobsPending();
    static int GetPlayingCount();

    // One frame of one system (the job's body; also the main thread's).
    // Fixed steps are the time manager's "Fixed Timestep"; procedural steps
    // record their emissions and synthesise the particles at the end.
    static void UpdateSystem(ParticleSystem& system, float dt, bool fixed, bool procedural = false);
    // Sub-steps of at most 0.03 s: sdt itself or sdt / ceil(sdt / 0.03).
    static float GetStepDeltaTime(float sdt);
    // The time manager's "Fixed Timestep", 0.02 s without a time manager.
    static float GetFixedStepTime();

    // One step of the particles from index from on.
    void UpdateParticles(uint32_t from, float dt);
    // New particles at the end of a step of length dt ending at system time t.
    void Emit(float t, float dt, uint32_t timedCount, uint32_t count, int remainingSteps);
    // Starts particles [first, count) of buffer, spread over a step of dt
    // by the emission state, emitted by an emitter moving at emitterVelocity.
    void StartParticles(ParticleBuffer& buffer, ParticleEmissionState& state, uint32_t first, const Matrix4x4f& M,
                        const Vector3f& emitterVelocity, float t, float dt, uint32_t timedCount, int remainingSteps);

    // ---- Sub-emission ----
    // The death sub-emitters fire for particle i of buffer, then the last
    // particle moves into slot i and the count shrinks by one.
    void KillParticle(ParticleBuffer& buffer, uint32_t i);
    // The entries of one kind fire for particle i of buffer.
    void FireSubEmitters(SubEmitterKind kind, const ParticleBuffer& buffer, uint32_t i);
    // Main thread: the particles of one sub-emission start in this system,
    // in its incoming buffer (to be merged later) or its live buffer, where
    // they catch up with the time since the emission was queued.
    void EmitInto(PendingSubEmission emission, bool intoIncoming);
    // Particle events of a frame of dt (deaths, births and what lives),
    // which size the frame's queue of sub-emissions.
    uint64_t EstimateParticleEvents(float dt);
    // The largest number of sub-emissions a frame queues.
    static constexpr uint32_t kMaxPendingSubEmissions = 1024;

    // Bounds the step loop of one frame: a frame of more sub-steps takes
    // longer ones, so a huge speed or delta time cannot stall the frame.
    static constexpr int kMaxStepsPerFrame = 1000;
    // Bounds one system's work in a frame (particles times steps): past it
    // the frame's remaining time is dropped, so a damaged capacity and speed
    // together cannot stall the player either. About 4 million: a second's
    // 34 steps of 10^5 particles fit; a level of dozens of damaged systems
    // at the bound still loads in seconds, not minutes.
    static constexpr uint64_t kMaxParticleStepsPerFrame = uint64_t(1) << 22;
    // Bounds the fixed steps of one Simulate (the particle-steps bound
    // holds as well), so a tiny "Fixed Timestep" cannot stall it.
    static constexpr int kMaxStepsPerSimulate = 1 << 20;
    // Bounds the emission phase of a fast-forward: past it only its last
    // steps run (they set the fractional particle carried into the window).
    static constexpr int64_t kMaxEmissionPhaseSteps = 1 << 16;

private:
    void Prepare(float dt);
    void FinishUpdate();
    // Steps 4.1 to 4.3 of a playing system's frame: distance emission and the step loop.
    void PlayFrame(float sdt, float s, bool procedural, int maxSteps);
    void RunStepLoop(float s, bool procedural, int maxSteps);
    // The velocity-side modules over [from, to).
    void UpdateVelocityModules(uint32_t from, uint32_t to, float dt);
    void UpdateModulesAfterInitial(ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt);
    // True when a velocity-side module after the initial one is on.
    bool AnyModuleAfterInitialEnabled() const;
    // UpdateParticles up to the birth sub-emitters for a system whose only
    // velocity-side module is the initial one: the same arithmetic in one
    // pass over the particles instead of four.
    void UpdateParticlesInOnePass(uint32_t from, float dt);
    // The same, module by module: the velocity-side modules, aging and
    // deaths, then the moves.
    void UpdateParticlesModuleByModule(ParticleBuffer& buffer, uint32_t from, float dt);
    void PrepareForceModules();
    void AddToPlayingList();
    void RemoveFromPlayingList();
    bool IsGameObjectActive() const;
    static unsigned UpdateSystemJob(void* system);
    // The renderer's stretch, read on the main thread for the bounds the job computes.
    void ReadRendererStretch();
    // The sub-emitter and collision modules' part of the update preparation.
    void PrepareSubEmittersAndCollision(float dt);
    // Mesh particles need every drawn system's axis of rotation.
    void SwitchOnAxesForMeshes();

    // The procedural simulation (ProceduralSimulation.cpp).
    void SimulateStep(float d, bool procedural);
    // The length of the window a restart at time T simulates (the last
    // lifetime before T), with the system time and the emission
    // accumulator set for its start; negative when nothing lives at T.
    float StartFastForwardWindow(float T);
    // A procedural step: the recorded emissions age, and the step's
    // emission is recorded as far as the capacity allows.
    void AgeProceduralEmissions(float s);
    void RecordProceduralEmission(float t0, float t1, float s);
    // The particles the recorded emissions left alive, in one go.
    void SynthesizeProceduralParticles();

    ParticleBuffer m_Particles;
    ParticleBuffer m_Incoming;
    ParticleSystemMainSettings* m_MainSettings;
    ParticleSystemRuntime* m_Runtime;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule* m_SizeModule;
    RotationModule* m_RotationModule;
    ColorModule* m_ColorModule;
    UVModule* m_UVModule;
    VelocityModule* m_VelocityModule;
    ForceModule* m_ForceModule;
    ExternalForcesModule* m_ExternalForcesModule;
    ClampVelocityModule* m_ClampVelocityModule;
    SizeBySpeedModule* m_SizeBySpeedModule;
    RotationBySpeedModule* m_RotationBySpeedModule;
    ColorBySpeedModule* m_ColorBySpeedModule;
    CollisionModule* m_CollisionModule;
    SubModule* m_SubModule;
    float m_JobDeltaTime;
    int m_LastCollisionQuality;
    int m_RaycastSkipInterval;
    int m_RaycastSkipCountdown;
    int m_RaycastBudget;
    int m_PlayingIndex;
    // Stretched billboards add each moving particle's tail to the bounds.
    struct RendererStretch
    {
        bool stretched;
        float velocityScale;
        float lengthScale;
    } m_RendererStretch;
    // The transform's world rotation and position without scale, read on
    // the main thread for the analytic box of the velocity and force.
    Matrix4x4f m_WorldFrame;
    // Each synthesised particle's age in its emission (scratch, main thread).
    dynamic_array<float> m_ProceduralAges;
};

DECLARE_CLASS_ENTRY(ParticleSystem)

// ---- The raycast budget ------------------------------------------------------------------------
// One playing system's share of the frame's world-collision raycasts.
struct RaycastBudgetEntry
{
    bool active;
    bool worldCollision; // collision module on with type world
    int quality;         // 0 high, 1 medium, 2 low
    int particleCount;
    int lastQuality;
    int skipInterval;
    int skipCountdown;
    int budget;
};
// Quality 0 gets its count; the others share A; quality 2 casts every fifth frame.
void DistributeRaycastBudget(RaycastBudgetEntry* entries, int count, int particleRaycastBudget);

// ---- The stored form ---------------------------------------------------------------------------
template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_MainSettings->Transfer(transfer);
    m_MainSettings->CheckConsistency();
    transfer.Transfer("InitialModule", m_InitialModule);
    m_InitialModule.CheckConsistency();
    transfer.Transfer("ShapeModule", m_ShapeModule);
    m_ShapeModule.CheckConsistency();
    transfer.Transfer("EmissionModule", m_EmissionModule);
    m_EmissionModule.CheckConsistency();
    transfer.Transfer("SizeModule", *m_SizeModule);
    transfer.Transfer("RotationModule", *m_RotationModule);
    transfer.Transfer("ColorModule", *m_ColorModule);
    transfer.Transfer("UVModule", *m_UVModule);
    m_UVModule->CheckConsistency();
    transfer.Transfer("VelocityModule", *m_VelocityModule);
    m_VelocityModule->CheckConsistency();
    transfer.Transfer("ForceModule", *m_ForceModule);
    m_ForceModule->CheckConsistency();
    transfer.Transfer("ExternalForcesModule", *m_ExternalForcesModule);
    transfer.Transfer("ClampVelocityModule", *m_ClampVelocityModule);
    m_ClampVelocityModule->CheckConsistency();
    transfer.Transfer("SizeBySpeedModule", *m_SizeBySpeedModule);
    m_SizeBySpeedModule->CheckConsistency();
    transfer.Transfer("RotationBySpeedModule", *m_RotationBySpeedModule);
    m_RotationBySpeedModule->CheckConsistency();
    transfer.Transfer("ColorBySpeedModule", *m_ColorBySpeedModule);
    m_ColorBySpeedModule->CheckConsistency();
    transfer.Transfer("CollisionModule", *m_CollisionModule);
    m_CollisionModule->CheckConsistency();
    transfer.Transfer("SubModule", *m_SubModule);
    if constexpr (TransferFunction::IsReading())
    {
        m_Runtime->isProcedural = IsProcedural();
        m_Runtime->settingsChanged = true;
    }
}
