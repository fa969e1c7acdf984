#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"

#include <algorithm>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Sections: life cycle; play and clear.

IMPLEMENT_OBJECT_CLASS(ParticleSystem, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

namespace
{
const uint32_t kReservedParticles = 1024;
}

// ---- Life cycle ------------------------------------------------------------------------------------
ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MainSettings(new ParticleSystemMainSettings()), m_Runtime(new ParticleSystemRuntime()),
      m_SizeModule(new SizeModule()), m_RotationModule(new RotationModule()), m_ColorModule(new ColorModule()),
      m_UVModule(new UVModule()), m_VelocityModule(new VelocityModule()), m_ForceModule(new ForceModule()),
      m_ExternalForcesModule(new ExternalForcesModule()), m_ClampVelocityModule(new ClampVelocityModule()),
      m_SizeBySpeedModule(new SizeBySpeedModule()), m_RotationBySpeedModule(new RotationBySpeedModule()),
      m_ColorBySpeedModule(new ColorBySpeedModule()), m_CollisionModule(new CollisionModule()),
      m_SubModule(new SubModule()), m_JobDeltaTime(1.0f), m_LastCollisionQuality(0), m_RaycastSkipInterval(0),
      m_RaycastSkipCountdown(0), m_RaycastBudget(0), m_PlayingIndex(-1)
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
    m_InitialModule.Seed(*m_MainSettings);
    // The buffer is sized once for the usual capacities, not step by step
    // while the first particles are born.
    const uint32_t capacity = static_cast<uint32_t>(std::max(m_InitialModule.maxNumParticles, 0));
    m_Particles.Reserve(std::min(capacity, kReservedParticles));
    if (IsGameObjectActive() && mode != 0)
    {
        if (Transform* transform = FindComponent<Transform>(GetGameObject()))
        {
            m_Runtime->localToWorld = transform->GetLocalToWorldMatrix();
            m_Runtime->worldToLocal = transform->GetWorldToLocalMatrix();
        }
        m_Runtime->minBoundsMargin = 0.0f;
        m_Runtime->settingsChanged = false;
        if (m_MainSettings->playOnAwake)
            Play(true);
    }
    if (m_Particles.Count() != 0 || m_Runtime->playing)
        AddToPlayingList();
}

void ParticleSystem::Deactivate(int kind)
{
    Super::Deactivate(kind);
    SyncJobs();
    RemoveFromPlayingList();
}

// ---- Play and clear ---------------------------------------------------------------------------------
void ParticleSystem::Play(bool autoPrewarm)
{
    (void)autoPrewarm; // prewarming arrives with the procedural simulation
    if (!IsGameObjectActive() || m_Runtime->isSubEmitter)
        return;
    ParticleSystemRuntime& runtime = *m_Runtime;
    runtime.stopEmission = false;
    runtime.playing = true;
    if (runtime.stopped)
    {
        if (!m_MainSettings->prewarm)
            runtime.delayRemaining = m_MainSettings->startDelay;
        runtime.playing = true;
        runtime.time = 0.0f;
        runtime.loopCount = 0;
        runtime.settingsChanged = false;
        runtime.accumulatedTime = 0.0f;
        runtime.emissionState = ParticleEmissionState();
    }
    AddToPlayingList();
}

void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.SetCount(0);
    m_Incoming.SetCount(0);
    m_Runtime->prewarmEmissions.clear();
    if (m_Runtime->stopEmission)
    {
        m_Runtime->playing = false;
        RemoveFromPlayingList();
    }
    if (updateBounds)
        FinishUpdate();
}
