#pragma once
// ParticleSystem: the module-based particle emitter. It owns its particles,
// its stored settings and its sixteen modules. All playing systems advance
// together once a frame: BeginUpdateAll prepares each on the main thread and
// hands each to a job worker; SyncJobs waits for the jobs and finishes every
// system; EndUpdateAll retires systems that stopped and have no particles
// left. Anything that reads particles between the two calls SyncJobs first.
//
// Sections: the component (life cycle; control; queries of the renderer;
// culling); the frame; the stored form.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/ColorModules.h"
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"
#include "Runtime/Graphics/ParticleSystem/InitialModule.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Graphics/ParticleSystem/RotationModules.h"
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"
#include "Runtime/Graphics/ParticleSystem/SizeModules.h"
#include "Runtime/Graphics/ParticleSystem/UVModule.h"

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

    ParticleBuffer& GetLiveBuffer() { return m_Particles; }
    const ParticleBuffer& GetLiveBuffer() const { return m_Particles; }
    uint32_t GetParticleCount() const { return m_Particles.Count(); }
    bool IsPlaying() const { return m_Runtime->playing; }
    // Not until the procedural simulation exists.
    bool IsProcedural() const { return false; }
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

    // ---- Culling ----
    // An invisible system may be paused and emptied only when it is
    // predictable and its renderer does not stretch.
    bool CanCull() const;
    void Cull();
    void OnBecameVisible();
    void OnBecameInvisible();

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
    static void UpdateSystem(ParticleSystem& system, float dt, bool fixed);
    // Sub-steps of at most 0.03 s: sdt itself or sdt / ceil(sdt / 0.03).
    static float GetStepDeltaTime(float sdt);

    // One step of the particles from index from on.
    void UpdateParticles(uint32_t from, float dt);
    // New particles at the end of a step of length dt ending at system time t.
    void Emit(float t, float dt, uint32_t timedCount, uint32_t count, int remainingSteps);
    void StartParticles(ParticleBuffer& buffer, ParticleEmissionState& state, uint32_t first, const Matrix4x4f& M,
                        float t, float dt, uint32_t timedCount, int remainingSteps);

    // Bounds the step loop of one frame: a frame of more sub-steps takes
    // longer ones, so a huge speed or delta time cannot stall the frame.
    static constexpr int kMaxStepsPerFrame = 1000;
    // Bounds one system's work in a frame (particles times steps): past it
    // the frame's remaining time is dropped, so a damaged capacity and speed
    // together cannot stall the player either.
    static constexpr uint64_t kMaxParticleStepsPerFrame = uint64_t(1) << 25;

private:
    void Prepare(float dt);
    void FinishUpdate();
    // Steps 4.1 to 4.3 of a playing system's frame: distance emission and the step loop.
    void PlayFrame(float sdt, float s);
    void RunStepLoop(float s);
    void KillParticle(uint32_t i);
    // The velocity-side modules over [from, to).
    void UpdateVelocityModules(uint32_t from, uint32_t to, float dt);
    void AddToPlayingList();
    void RemoveFromPlayingList();
    bool IsGameObjectActive() const;
    static unsigned UpdateSystemJob(void* system);
    // The renderer's stretch, read on the main thread for the bounds the job computes.
    void ReadRendererStretch();
    // Mesh particles need every drawn system's axis of rotation.
    void SwitchOnAxesForMeshes();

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
    transfer.Transfer("ForceModule", *m_ForceModule);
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
