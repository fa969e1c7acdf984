/*
 * Runs the main-thread side of a particle system: loading, playing, clearing, emission on behalf
 * of a parent system, and the values its renderer draws. Membership in the playing list decides
 * whether a system is updated, so Play, EnsurePlaying, Clear and Deactivate keep it in line with
 * the runtime flags. Jobs may still be reading the modules and the shape's caches, so the code
 * waits for them with SyncJobs before it changes or frees such data. Sub-emitters do not start
 * through Play; EmitInto wakes them when their first particles arrive.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: life cycle; the shape's mesh; play and clear; queries of the
// renderer. The procedural simulation and culling: ProceduralSimulation.cpp.

namespace
{
const uint32_t kReservedParticles = 1024;

// Routes the two mesh messages to the methods below, so that the shape's caches follow a mesh that
// is edited or deleted.
void InitializeParticleSystemClass()
{
    RegisterMessageCallback(ParticleSystem::kClassID, kOnDidModifyMeshDelete,
                            &MessageMethodNoParameter<ParticleSystem, &ParticleSystem::OnDidModifyMeshDelete>,
                            kNoMessageParameter);
    RegisterMessageCallback(ParticleSystem::kClassID, kOnDidModifyMesh,
                            &MessageMethodNoParameter<ParticleSystem, &ParticleSystem::OnDidModifyMesh>,
                            kNoMessageParameter);
}
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(ParticleSystem, kConcreteClass, &InitializeParticleSystemClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

// ---- Life cycle ------------------------------------------------------------------------------------
ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MainSettings(new ParticleSystemMainSettings()), m_Runtime(new ParticleSystemRuntime()),
      m_SizeModule(new SizeModule()), m_RotationModule(new RotationModule()), m_ColorModule(new ColorModule()),
      m_UVModule(new UVModule()), m_VelocityModule(new VelocityModule()), m_ForceModule(new ForceModule()),
      m_ExternalForcesModule(new ExternalForcesModule()), m_ClampVelocityModule(new ClampVelocityModule()),
      m_SizeBySpeedModule(new SizeBySpeedModule()), m_RotationBySpeedModule(new RotationBySpeedModule()),
      m_ColorBySpeedModule(new ColorBySpeedModule()), m_CollisionModule(new CollisionModule()),
      m_SubModule(new SubModule()), m_JobDeltaTime(1.0f), m_LastCollisionQuality(0), m_RaycastSkipInterval(0),
      m_RaycastSkipCountdown(0), m_RaycastBudget(0), m_PlayingIndex(-1), m_RendererStretch{false, 0.0f, 0.0f},
      m_ProceduralAges(kMemParticles)
{
}

ParticleSystem::~ParticleSystem()
{
    // A system that goes while its job may still run waits for it first.
    if (m_PlayingIndex >= 0)
    {
        SyncJobs();
        RemoveFromPlayingList();
    }
    // The constructor allocated these and the system owns them. They go after the wait above,
    // because a running job may read them.
    delete m_SizeModule;
    delete m_RotationModule;
    delete m_ColorModule;
    delete m_UVModule;
    delete m_VelocityModule;
    delete m_ForceModule;
    delete m_ExternalForcesModule;
    delete m_ClampVelocityModule;
    delete m_SizeBySpeedModule;
    delete m_RotationBySpeedModule;
    delete m_ColorBySpeedModule;
    delete m_CollisionModule;
    delete m_SubModule;
    delete m_Runtime;
    delete m_MainSettings;
}

bool ParticleSystem::IsGameObjectActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void ParticleSystem::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // The initial module takes its values from the main settings, so it is seeded before the shape
    // is loaded and before its particle limit is read below.
    m_InitialModule.Seed(*m_MainSettings);
    // A job of this system may still read the shape's caches.
    SyncJobs();
    m_ShapeModule.FinishLoad(*this, *m_MainSettings);
    // The buffer is sized once for the usual capacities, not step by step
    // while the first particles are born.
    const uint32_t capacity = static_cast<uint32_t>(std::max(m_InitialModule.maxNumParticles, 0));
    // A negative limit counts as 0, and a large one is capped: a limit of 100000 reserves 1024
    // here, one of 200 reserves 200.
    m_Particles.Reserve(std::min(capacity, kReservedParticles));
    if (IsGameObjectActive() && mode != 0)
    {
        if (Transform* transform = FindComponent<Transform>(GetGameObject()))
        {
            // The matrices are set before Play, which may prewarm, so that particles started there
            // find the current transform.
            m_Runtime->localToWorld = transform->GetLocalToWorldMatrix();
            m_Runtime->worldToLocal = transform->GetWorldToLocalMatrix();
        }
        m_Runtime->minBoundsMargin = 0.0f;
        m_Runtime->settingsChanged = false;
        if (m_MainSettings->playOnAwake)
            Play(true);
    }
    // A system loaded with live particles is listed even when it is not playing, so that they go
    // on being updated.
    if (m_Particles.Count() != 0 || m_Runtime->playing)
        AddToPlayingList();
}

void ParticleSystem::ResetWithContext()
{
    Super::ResetWithContext();
    GameObject* gameObject = GetGameObjectPtr();
    // A renderer that is already there is left alone, together with its materials.
    if (gameObject == nullptr || FindParticleSystemRendererOf(*gameObject) != nullptr)
        return;
    std::string error;
    Component* added = AddComponentChecked(*gameObject, ParticleSystemRenderer::kClassID, nullptr, error);
    ParticleSystemRenderer* renderer = dynamic_cast<ParticleSystemRenderer*>(added);
    // The cast also gives null when nothing was added, so this one test covers both a failed add
    // and a component of another type.
    if (renderer == nullptr)
    {
        LogString(error);
        return;
    }
    Object* material = GetBuiltinResourceManager().GetResource(Material::kClassID, "Default-Particle.mat");
    // Slot 0 has to exist before it is assigned. If the built-in material is not found, the slot
    // gets instance ID 0, a null reference.
    if (renderer->GetMaterialCount() == 0)
        renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0), 0);
}

void ParticleSystem::Deactivate(int kind)
{
    Super::Deactivate(kind);
    // The wait comes before leaving the list, so no job of this system is still running once it is
    // off it. The particles themselves are not cleared here.
    SyncJobs();
    RemoveFromPlayingList();
}

// ---- The shape's mesh ---------------------------------------------------------------------------------
// The mesh changes on the main thread while this frame's jobs may be
// starting particles from the caches: they finish first.
void ParticleSystem::OnDidModifyMesh()
{
    SyncJobs();
    m_ShapeModule.OnMeshModified();
}

void ParticleSystem::OnDidModifyMeshDelete()
{
    SyncJobs();
    m_ShapeModule.OnMeshDeleted();
}

// ---- Play and clear ---------------------------------------------------------------------------------
void ParticleSystem::Play(bool autoPrewarm)
{
    if (!IsGameObjectActive() || m_Runtime->isSubEmitter)
        return;
    ParticleSystemRuntime& runtime = *m_Runtime;
    runtime.stopEmission = false;
    runtime.playing = true;
    // Only a stopped system starts over. One that was merely paused keeps its time, loop count and
    // emission state and carries on from there.
    if (runtime.stopped)
    {
        // A prewarming system does not wait for its start delay.
        if (!m_MainSettings->prewarm)
            runtime.delayRemaining = m_MainSettings->startDelay;
        else if (autoPrewarm)
            Prewarm();
        // Written after Prewarm, so the clock, loop count and emission state begin from zero
        // whatever the prewarm left in them.
        runtime.playing = true;
        runtime.time = 0.0f;
        runtime.loopCount = 0;
        runtime.settingsChanged = false;
        runtime.accumulatedTime = 0.0f;
        runtime.emissionState = ParticleEmissionState();
    }
    // Seen again only through Uncull.
    if (runtime.culled && CanCull())
    {
        Cull();
        return;
    }
    AddToPlayingList();
}

void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.SetCount(0);
    // Incoming particles and queued prewarm emissions go too; otherwise they would turn up in the
    // system after it was cleared.
    m_Incoming.SetCount(0);
    m_Runtime->prewarmEmissions.clear();
    // With emission stopped and no particles left there is nothing more to simulate, so the system
    // ends. One that still emits stays listed and fills up again.
    if (m_Runtime->stopEmission)
    {
        m_Runtime->playing = false;
        RemoveFromPlayingList();
    }
    if (updateBounds)
    {
        UpdateBounds(m_Particles);
        FinishUpdate();
    }
}

void ParticleSystem::EnsurePlaying()
{
    if (!IsGameObjectActive())
        return;
    m_Runtime->playing = true;
    // The system is updated but emits nothing by itself: its particles come from EmitInto, and
    // Clear may then end it.
    m_Runtime->stopEmission = true;
    AddToPlayingList();
}

// ---- Sub-emission -------------------------------------------------------------------------------------
void ParticleSystem::EmitInto(PendingSubEmission emission, bool intoIncoming)
{
    if (emission.count < 1)
        return;
    // Oriented along the parent's velocity: +z onto its direction.
    Vector3f direction(0.0f, 0.0f, 0.0f);
    const float speed = Magnitude(emission.velocity);
    // Below this speed there is no usable direction and the division could blow up. The direction
    // then stays zero, and a failed look rotation falls back to identity.
    if (speed > 0.00001f)
        direction = emission.velocity / speed;
    // Up leans from z toward y as the direction nears the z axis: direction (1, 0, 0) gets up (0,
    // 0, 1), and (0, 0, 1) gets (0, 1, 0).
    const Vector3f up(0.0f, std::fabs(direction.z), 1.0f - std::fabs(direction.z));
    Quaternionf rotation = Quaternionf::identity();
    if (!LookRotationToQuaternion(direction, up, rotation))
        rotation = Quaternionf::identity();
    Matrix4x4f M;
    M.SetTR(emission.position, rotation);
    Vector3f velocity = emission.velocity;
    const ParticleSystemMainSettings& settings = *m_MainSettings;
    // Such a system keeps its particles in its own space, so the world-space placement and
    // velocity are both converted. The velocity is a direction and takes no translation.
    if (settings.moveWithTransform)
    {
        Matrix4x4f local;
        MultiplyMatrices4x4(&m_Runtime->worldToLocal, &M, &local);
        M = local;
        velocity = m_Runtime->worldToLocal.MultiplyVector3(velocity);
    }
    const float step = GetFixedStepTime();
    // A looping system wraps the time into its cycle: time 7 with a length of 5 gives 2. Otherwise
    // the time is passed on as it is.
    const float t = settings.looping ? std::fmod(emission.time, settings.lengthInSec) : emission.time;
    ParticleBuffer& buffer = intoIncoming ? m_Incoming : m_Particles;
    const uint32_t first = buffer.Count();
    const uint64_t capacity = uint64_t(std::max(m_InitialModule.maxNumParticles, 0));
    // The sum is made in 64 bits so that it cannot wrap. With a limit of 100, 90 particles present
    // and 20 asked for, the count becomes 100 and 10 are born.
    const uint64_t count = std::min(capacity, uint64_t(first) + emission.count);
    // A full system takes nothing (and keeps what it holds); a grow that
    // cannot be had emits nothing.
    if (count <= first || !buffer.SetCount(uint32_t(count)))
        return;
    ParticleEmissionState state;
    state.interval = emission.interval;
    state.accumulator = emission.accumulator;
    // Starts the particles from first up to the new count. The parent's interval and accumulator
    // are handed over in a local state, so this system's own emission state is untouched.
    StartParticles(buffer, state, first, M, velocity, t, emission.dt, emission.timedCount, 0);
    // An empty system may have left the playing list, so its first particles put it back.
    if (first == 0)
        EnsurePlaying();
    // The new particles catch up with the steps their parent took since
    // the emission was queued (only in the live buffer: incoming particles
    // are merged, and stepped, with the rest).
    if (intoIncoming || !(step > 0.0f))
        return;
    // With an age of 0.05 and a step of 0.02 this runs twice and leaves 0.01. Updating from first
    // spares the older particles a second step, and the step limit bounds the work for a very old
    // emission.
    for (int steps = 0; emission.age >= step && steps < kMaxStepsPerFrame; ++steps)
    {
        emission.age -= step;
        UpdateParticles(first, step);
    }
}

// ---- Queries of the renderer ------------------------------------------------------------------------
void ParticleSystem::ComputeRenderParticles(const ParticleBuffer& buffer, RenderParticleData& out, uint32_t from,
                                            uint32_t to) const
{
    // The buffer's own colours and sizes are the starting point and stay unchanged; the modules
    // then work on the copies in out. The order matters, as the by-speed modules build on what the
    // lifetime modules wrote.
    for (uint32_t i = from; i < to; ++i)
    {
        out.color[i] = buffer.color[i];
        out.size[i] = buffer.size[i];
    }
    if (m_ColorModule->enabled)
        m_ColorModule->Update(buffer, out.color, from, to);
    if (m_ColorBySpeedModule->enabled)
        m_ColorBySpeedModule->Update(buffer, out.color, from, to);
    if (m_SizeModule->enabled)
        m_SizeModule->Update(buffer, out.size, from, to);
    if (m_SizeBySpeedModule->enabled)
        m_SizeBySpeedModule->Update(buffer, out.size, from, to);
    if (m_UVModule->enabled)
    {
        // The frame array is made on demand. If it cannot be had, the frames are skipped and the
        // colours and sizes still stand.
        if (float* frames = out.EnsureFrames(from))
            m_UVModule->Update(buffer, frames, from, to);
    }
    else if (out.frame != nullptr)
    {
        // The output can be shared with other systems, one of which may have created the frame
        // array. Particles without sheet animation must then be given frame 0, or they would show
        // leftover values.
        for (uint32_t i = from; i < to; ++i)
            out.frame[i] = 0.0f;
    }
}

void ParticleSystem::GetUVTiles(int& tilesX, int& tilesY) const
{
    // Without sheet animation the whole texture is a single tile.
    tilesX = tilesY = 1;
    if (!m_UVModule->enabled)
        return;
    m_UVModule->GetNumTiles(tilesX, tilesY);
    // The read keeps them at 1 or more; a count set in code below that
    // would divide by zero.
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
}
