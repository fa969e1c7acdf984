// The frame of all playing systems (main thread and job workers) and the
// simulation of one system: sub-steps, the start delay, looping, aging,
// emission and the start of new particles.
#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Threads/JobScheduler.h"

// Sections: the playing list; the frame; the raycast budget; one system's frame; a step; emission.

namespace
{
// The systems that advance every frame; only the main thread touches it.
dynamic_array<ParticleSystem*>& PlayingList()
{
    // Allocated once and not deleted, so the list is still there for a system destroyed during
    // shutdown. Room for 32 entries is reserved up front.
    static dynamic_array<ParticleSystem*>* list = [] {
        auto* made = new dynamic_array<ParticleSystem*>(kMemParticles);
        made->reserve(32);
        return made;
    }();
    return *list;
}

// One entry per playing system, rebuilt every frame; it grows only with
// the list, so a steady frame allocates nothing.
dynamic_array<RaycastBudgetEntry>& RaycastBudgetEntries()
{
    static dynamic_array<RaycastBudgetEntry>* entries = new dynamic_array<RaycastBudgetEntry>(kMemParticles);
    return *entries;
}

// True from the moment BeginUpdateAll has prepared the systems until SyncJobs has finished each of
// them. A group of -1 means there is nothing to wait for.
bool gJobsPending = false;
JobScheduler::JobGroupID gCollisionGroup = -1;
JobScheduler::JobGroupID gOrdinaryGroup = -1;

const float kMinimumFrameTime = 0.0001f;
const float kMinimumStepTime = 0.00001f;
const float kMaxStepTime = 0.03f;
// Added to a particle's seed for its start-speed random.
const uint32_t kStartSpeedSeedOffset = kStartSpeedSeed;

void WaitFor(JobScheduler::JobGroupID& group)
{
    if (group >= 0)
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(group);
    // Forgetting the group makes a second wait on it do nothing.
    group = -1;
}
} // namespace

// ---- The playing list ---------------------------------------------------------------------------
void ParticleSystem::AddToPlayingList()
{
    // The index doubles as the membership flag: -1 means not in the list, so adding twice is
    // harmless.
    if (m_PlayingIndex >= 0)
        return;
    m_PlayingIndex = static_cast<int>(PlayingList().size());
    PlayingList().push_back(this);
}

void ParticleSystem::RemoveFromPlayingList()
{
    if (m_PlayingIndex < 0)
        return;
    dynamic_array<ParticleSystem*>& list = PlayingList();
    // Removal in constant time: the last entry takes the freed slot. Removing A from A, B, C
    // leaves C, B, with C's index now 0. The list's order is therefore not stable, and a loop that
    // removes must look at the same slot again.
    ParticleSystem* last = list.back();
    list[static_cast<size_t>(m_PlayingIndex)] = last;
    last->m_PlayingIndex = m_PlayingIndex;
    list.pop_back();
    // Has to come last: when this system is itself the last entry, the line above has just written
    // its old index back.
    m_PlayingIndex = -1;
}

int ParticleSystem::GetPlayingCount() { return static_cast<int>(PlayingList().size()); }
bool ParticleSystem::AreJobsPending() { return gJobsPending; }

// ---- The frame -----------------------------------------------------------------------------------------
void ParticleSystem::BeginUpdateAll()
{
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the delta time is 0, which finishes any pending jobs and starts no
    // new ones.
    BeginUpdateAll(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

unsigned ParticleSystem::UpdateSystemJob(void* system)
{
    ParticleSystem& s = *static_cast<ParticleSystem*>(system);
    // Moves the share worked out on the main thread into the runtime, where the step's code finds
    // it. The function also runs directly on the main thread when no job can be submitted.
    s.m_Runtime->raycastBudget = s.m_RaycastBudget;
    UpdateSystem(s, s.m_JobDeltaTime, false);
    return 0;
}

void ParticleSystem::BeginUpdateAll(float dt)
{
    // Never two frames of jobs at once.
    SyncJobs();
    // Written as a negated test so that a not-a-number delta time is turned away too. Pending jobs
    // have already been finished at this point.
    if (!(dt >= kMinimumFrameTime))
        return;
    // Gravity is read here, on the main thread, before any job of the frame starts.
    if (PhysicsManager* physics = GetPhysicsManagerPtr())
        SetParticleGravity(physics->GetGravity());
    dynamic_array<ParticleSystem*>& list = PlayingList();
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        if (!system.IsGameObjectActive())
        {
            // The last entry moves into this slot: examine it next.
            system.RemoveFromPlayingList();
            continue;
        }
        // Must be set before Prepare, which sizes the queue of pending sub-emissions only when
        // this flag is on.
        system.m_Runtime->deferSubEmissions = true;
        system.Prepare(dt);
        ++i;
    }
    // Set even if every system ends up being updated on the main thread, because SyncJobs must
    // still call FinishUpdate for the prepared systems.
    gJobsPending = true;

    // The raycast budget is shared by every system that casts this frame.
    dynamic_array<RaycastBudgetEntry>& entries = RaycastBudgetEntries();
    // Filled in a second pass, once the inactive systems are gone, so that entry i and list slot i
    // belong to the same system.
    entries.resize_uninitialized(list.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        const ParticleSystem& system = *list[i];
        const CollisionModule& collision = *system.m_CollisionModule;
        entries[i] = {true,
                      collision.enabled && collision.type == CollisionModule::kWorld,
                      collision.quality,
                      static_cast<int>(system.GetParticleCount()),
                      system.m_LastCollisionQuality,
                      system.m_RaycastSkipInterval,
                      system.m_RaycastSkipCountdown,
                      0};
    }
    QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the shared budget is 0; systems of collision quality 0 still get
    // their full count, as they do not draw on it.
    DistributeRaycastBudget(entries.data(), static_cast<int>(entries.size()),
                            quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0);
    // Counted ahead because a group is opened with its number of jobs. The test must match the one
    // that picks the group below, or a group would wait for jobs it is not given.
    int collisionJobs = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        ParticleSystem& system = *list[i];
        const RaycastBudgetEntry& entry = entries[i];
        system.m_LastCollisionQuality = entry.lastQuality;
        system.m_RaycastSkipInterval = entry.skipInterval;
        system.m_RaycastSkipCountdown = entry.skipCountdown;
        system.m_RaycastBudget = entry.budget;
        if (entry.budget >= 1)
            ++collisionJobs;
    }

    JobScheduler* scheduler = GetJobScheduler();
    const int count = static_cast<int>(list.size());
    gCollisionGroup = scheduler != nullptr && collisionJobs > 0 ? scheduler->BeginGroup(collisionJobs) : -1;
    gOrdinaryGroup = scheduler != nullptr && count - collisionJobs > 0 ? scheduler->BeginGroup(count - collisionJobs) : -1;
    for (ParticleSystem* system : list)
    {
        // The job receives just the system pointer, so the delta time travels in the system.
        system->m_JobDeltaTime = dt;
        const JobScheduler::JobGroupID group = system->m_RaycastBudget >= 1 ? gCollisionGroup : gOrdinaryGroup;
        // Without a scheduler or a free group the main thread runs the job.
        if (group < 0 || !scheduler->SubmitJob(group, &UpdateSystemJob, system, nullptr))
            UpdateSystemJob(system);
    }
    // The systems with a raycast budget are waited for here, so none of their casts is still
    // running when this function returns. The ordinary group may run on until SyncJobs.
    WaitFor(gCollisionGroup);
}

void ParticleSystem::SyncJobs()
{
    // Makes the call cheap to repeat: drawing, the next frame and the end of the frame all call
    // it, and the first one does the work.
    if (!gJobsPending)
        return;
    WaitFor(gOrdinaryGroup);
    // Finished whatever the delta time reads now: jobs once started are
    // always finished, so no frame's particles stay unmerged.
    // A sub-emission may bring a system into the list while it is walked.
    dynamic_array<ParticleSystem*>& list = PlayingList();
    // Walked by index with the size read again each time, because an added system may move the
    // list's storage. A system added this way is finished in the same walk.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->FinishUpdate();
    gJobsPending = false;
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    dynamic_array<ParticleSystem*>& list = PlayingList();
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        ParticleSystemRuntime& runtime = *system.m_Runtime;
        // A system that has stopped emitting keeps playing until its last particle is gone; then
        // it leaves the list. The slot is examined again because removal moves the last entry into
        // it.
        if (system.GetParticleCount() == 0 && runtime.playing && runtime.stopEmission)
        {
            runtime.playing = false;
            system.RemoveFromPlayingList();
            continue;
        }
        ++i;
    }
}

void ParticleSystem::Prepare(float dt)
{
    ParticleSystemRuntime& runtime = *m_Runtime;
    // Last frame's position, read before the matrix is overwritten below; the emitter's velocity
    // is the difference between the two.
    const Vector3f previous = runtime.localToWorld.GetPosition();
    if (Transform* transform = FindComponent<Transform>(GetGameObject()))
    {
        runtime.localToWorld = transform->GetLocalToWorldMatrix();
        runtime.worldToLocal = transform->GetWorldToLocalMatrix();
        runtime.emitterScale = transform->GetWorldScaleLossy();
    }
    // A world-space emitter that moved 0.1 units in 0.02 seconds gets a velocity of 5. Particles
    // that move with the transform already follow it, so theirs is zero.
    if (runtime.playing && dt > kMinimumFrameTime)
        runtime.emitterVelocity = m_MainSettings->moveWithTransform
                                      ? Vector3f(0.0f, 0.0f, 0.0f)
                                      : (runtime.localToWorld.GetPosition() - previous) * (1.0f / dt);
    // Particles emitted into this system since the last merge join first, so the event estimate
    // further down counts them.
    m_Particles.MergeIncoming(m_Incoming);
    ReadRendererStretch();
    SwitchOnAxesForMeshes();
    if (m_RotationModule->enabled || m_RotationBySpeedModule->enabled)
    {
        // Both buffers are switched together, since the incoming particles are later merged into
        // the main ones and need the same arrays.
        m_Particles.SetUsesRotationalSpeed();
        m_Incoming.SetUsesRotationalSpeed();
    }
    PrepareForceModules();
    PrepareSubEmittersAndCollision(dt);
}

void ParticleSystem::PrepareSubEmittersAndCollision(float dt)
{
    ParticleSystemRuntime& runtime = *m_Runtime;
    // Done before the module is tested, so that a sub-emitter module switched off since the last
    // update leaves no usable slots behind.
    runtime.FreeFrameData();
    if (m_SubModule->enabled)
    {
        const int births = m_SubModule->CountUsableBirthSubEmitters();
        if (births > 0)
        {
            // One accumulator per usable birth sub-emitter in each particle, because every
            // particle carries its own fraction of a particle to emit.
            m_Particles.SetNumEmitAccumulators(births);
            m_Incoming.SetNumEmitAccumulators(births);
        }
        const int entries = m_SubModule->BuildSubEmitterData(runtime);
        if (entries > 0 && runtime.deferSubEmissions)
        {
            // Each event may queue one record per usable entry, so 355 events and 2 entries ask
            // for 710. The product is formed in 64 bits and then capped, which keeps it from
            // wrapping in the 32-bit capacity.
            const uint64_t events = EstimateParticleEvents(dt);
            runtime.pendingSubEmissionCapacity =
                uint32_t(std::min<uint64_t>(events * uint64_t(entries), kMaxPendingSubEmissions));
            // Reserved here, once for the largest queue, so that no job
            // allocates, no record moves while queued and a capacity that
            // changes from frame to frame allocates nothing.
            if (runtime.pendingSubEmissionCapacity > 0)
                runtime.pendingSubEmissions.reserve(kMaxPendingSubEmissions);
        }
    }
    if (m_CollisionModule->enabled)
        m_CollisionModule->Prepare(*m_MainSettings, runtime);
}

uint64_t ParticleSystem::EstimateParticleEvents(float dt)
{
    // Gives a generous count of the events that could fire a sub-emitter in the coming update, by
    // replaying the step loop's emission without its deaths. With 100 particles alive and two
    // steps that emit 10 each, alive runs 110, 120 and sum reaches 230, so the result is 120 + 230
    // + 5 = 355.
    const ParticleSystemRuntime& runtime = *m_Runtime;
    const ParticleSystemMainSettings& settings = *m_MainSettings;
    uint64_t alive = m_Particles.Count();
    uint64_t sum = 0;
    const float sdt = std::max(settings.speed, 0.0f) * dt;
    const float s = GetStepDeltaTime(sdt);
    const bool emits = m_EmissionModule.enabled && !runtime.stopEmission;
    // A frame that UpdateSystem would refuse, because its time is not finite or its step too
    // short, is not replayed either.
    if (emits && std::isfinite(sdt) && s >= kMinimumStepTime)
    {
        // A copy of the emission state: the estimate changes nothing.
        ParticleEmissionState state = runtime.emissionState;
        const uint32_t capacity = static_cast<uint32_t>(std::max(m_InitialModule.maxNumParticles, 0));
        float time = runtime.time;
        float left = sdt;
        for (int step = 0; left >= s && step < kMaxStepsPerFrame; ++step, left -= s)
        {
            float next = time + s;
            next = settings.looping ? std::fmod(next, settings.lengthInSec) : std::min(next, settings.lengthInSec);
            // A looping system's clock may wrap, which would make next - time negative, so the
            // plain step length is used. Without looping the last step is cut short at the
            // system's length.
            const float advance = settings.looping ? s : next - time;
            alive += CalculateEmission(state, m_EmissionModule, runtime.emitterVelocity, time, next, advance,
                                       settings.lengthInSec, capacity)
                         .count;
            sum += alive;
            time = next;
        }
    }
    // The end count is added to the sum over the steps, so a system that does not emit still
    // leaves room for its living particles: 100 of them give 105.
    return alive + sum + 5;
}

// The velocity and force modules' analytic boxes need the transform
// without scale, and the external forces copy the scene's zones: both read
// here, on the main thread, for the job.
void ParticleSystem::PrepareForceModules()
{
    if (Transform* transform = FindComponent<Transform>(GetGameObject()))
        m_WorldFrame = transform->GetLocalToWorldMatrixNoScale();
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->Prepare(*m_MainSettings, *m_Runtime);
}

void ParticleSystem::ReadRendererStretch()
{
    // Copied on the main thread so that the job can take the stretched quads' size into account
    // without touching the renderer.
    GameObject* gameObject = GetGameObjectPtr();
    const ParticleSystemRenderer* renderer =
        gameObject != nullptr ? FindParticleSystemRendererOf(*gameObject) : nullptr;
    m_RendererStretch.stretched =
        renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderer::kStretchedBillboard;
    m_RendererStretch.velocityScale = renderer != nullptr ? renderer->GetVelocityScale() : 0.0f;
    m_RendererStretch.lengthScale = renderer != nullptr ? renderer->GetLengthScale() : 0.0f;
}

void ParticleSystem::SwitchOnAxesForMeshes()
{
    GameObject* gameObject = GetGameObjectPtr();
    const ParticleSystemRenderer* renderer =
        gameObject != nullptr ? FindParticleSystemRendererOf(*gameObject) : nullptr;
    if (renderer == nullptr || renderer->GetRenderMode() != ParticleSystemRenderer::kMesh)
        return;
    // The whole set is switched on, not just this system, because this renderer draws the
    // descendants' particles as meshes too.
    ParticleSystemRenderer::ForEachDrawnSystem(*this, [](ParticleSystem& drawn) {
        drawn.m_Particles.SetUsesAxisOfRotation();
        drawn.m_Incoming.SetUsesAxisOfRotation();
    });
}

void ParticleSystem::FinishUpdate()
{
    // Must come before FreeFrameData, which empties this queue and the sub-emitter lists. The
    // merge further down then takes in whatever was emitted into this system.
    m_SubModule->FlushPendingSubEmissions(*m_Runtime);
    m_Runtime->FreeFrameData();
    CollisionModule::FreeCollisionPlanes(*m_Runtime);
    ExternalForcesModule::FreeFrameData(*m_Runtime);
    m_Particles.MergeIncoming(m_Incoming);
    // The renderer's box follows the particles one frame at a time.
    GameObject* gameObject = GetGameObjectPtr();
    if (ParticleSystemRenderer* renderer = gameObject != nullptr ? FindParticleSystemRendererOf(*gameObject) : nullptr)
    {
        MinMaxAABB box;
        // Taken after the merge and handed to the renderer in its own local frame. Descendant
        // systems drawn by the same renderer are included.
        renderer->CalculateBounds(*this, box);
        AABB local;
        local.SetMinMax(box.m_Min, box.m_Max);
        renderer->SetLocalAABB(local);
    }
}

// ---- The raycast budget ----------------------------------------------------------------------------------
void DistributeRaycastBudget(RaycastBudgetEntry* entries, int count, int particleRaycastBudget)
{
    // The one test for taking part this frame, used in all three passes so that they agree on who
    // casts.
    auto casts = [](const RaycastBudgetEntry& e) { return e.active && e.worldCollision && e.skipCountdown == 0; };
    int sharing = 0;
    for (int i = 0; i < count; ++i)
    {
        RaycastBudgetEntry& e = entries[i];
        if (e.quality != e.lastQuality)
        {
            // Quality 2 casts on one frame in five: after the change the countdown runs 4, 3, 2, 1
            // without casting, the fifth frame casts at 0, and the countdown starts again at 4.
            // Other qualities have an interval of 0 and cast every frame.
            e.skipInterval = e.skipCountdown = e.quality == 2 ? 4 : 0;
            e.lastQuality = e.quality;
        }
        e.budget = 0;
        if (casts(e))
        {
            // Quality 0 gets one cast per particle outside the shared budget; the other qualities
            // split that budget among themselves.
            if (e.quality == 0)
                e.budget = e.particleCount;
            else
                ++sharing;
        }
    }
    int left = particleRaycastBudget;
    if (sharing >= 1)
    {
        // With a budget of 100 and two systems of 20 and 200 particles the share is 50. The first
        // takes 20 and the second 50, which leaves 30 for the next pass.
        const int share = left / sharing;
        for (int i = 0; i < count; ++i)
            if (casts(entries[i]) && entries[i].quality != 0)
            {
                entries[i].budget = std::min(std::max(share, 0), entries[i].particleCount);
                left = std::max(0, left - entries[i].budget);
            }
    }
    for (int i = 0; i < count; ++i)
    {
        RaycastBudgetEntry& e = entries[i];
        if (sharing >= 1 && casts(e) && e.quality != 0)
        {
            // Hands out what small systems did not need, in list order. In the example the second
            // system takes the remaining 30 and ends at 80, so the whole 100 is used.
            const int more = std::min(e.particleCount - e.budget, left);
            e.budget += more;
            left -= more;
        }
        // Counted after the budget is settled, so the value tested above is this frame's own. The
        // countdown also runs for systems that do not cast.
        e.skipCountdown = e.skipCountdown > 0 ? e.skipCountdown - 1 : e.skipInterval;
    }
}

// ---- One system's frame ------------------------------------------------------------------------------------
float ParticleSystem::GetStepDeltaTime(float sdt)
{
    // Up to 0.03 seconds is one step. Longer times are cut into equal steps no longer than that:
    // 0.1 seconds needs ceil(3.33) = 4 steps of 0.025. Once the step count reaches
    // kMaxStepsPerFrame, the steps grow longer instead.
    if (sdt <= kMaxStepTime)
        return sdt;
    const float steps = std::ceil(sdt / kMaxStepTime);
    return sdt / std::min(steps, static_cast<float>(kMaxStepsPerFrame));
}

float ParticleSystem::GetFixedStepTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Falls back to 0.02 seconds when there is no time manager.
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

void ParticleSystem::UpdateSystem(ParticleSystem& system, float dt, bool fixed, bool procedural)
{
    ParticleSystemRuntime& runtime = *system.m_Runtime;
    // A negative speed counts as 0, so a system cannot run backwards.
    const float sdt = std::max(system.m_MainSettings->speed, 0.0f) * dt;
    // A speed or frame time beyond every float range moves nothing.
    if (!std::isfinite(sdt))
        return;
    // Simulate takes fixed steps, and many more of them than a frame.
    const float s = fixed ? GetFixedStepTime() : GetStepDeltaTime(sdt);
    const int maxSteps = fixed ? kMaxStepsPerSimulate : kMaxStepsPerFrame;
    // Not even the bounds change.
    if (!(s >= kMinimumStepTime))
        return;
    // A system that is not playing is frozen; its box is still taken.
    if (runtime.playing)
        system.PlayFrame(sdt, s, procedural, maxSteps);
    // Taken once after all steps, from the particles as they now stand; the main thread later
    // hands this box to the renderer.
    system.UpdateBounds(system.m_Particles);
}

void ParticleSystem::PlayFrame(float sdt, float s, bool procedural, int maxSteps)
{
    ParticleSystemRuntime& runtime = *m_Runtime;
    // Includes the part of earlier frames that was too short for a whole step.
    runtime.accumulatedTime += sdt;
    const ParticleSystemMainSettings& settings = *m_MainSettings;
    const EmissionModule& emission = m_EmissionModule;
    // Emission over distance happens once per frame, before the steps, for the whole frame's
    // movement. The step loop skips this type, or the same distance would be counted again in each
    // step.
    if (emission.type == EmissionModule::kOverDistance && !runtime.stopEmission)
    {
        float t1 = runtime.time + runtime.accumulatedTime;
        // The end of the frame on the system's clock: for a length of 5, time 4.9 plus 0.3 wraps
        // to about 0.2 when looping and stops at 5 otherwise.
        t1 = settings.looping ? std::fmod(t1, settings.lengthInSec) : std::min(t1, settings.lengthInSec);
        const uint32_t live = m_Particles.Count();
        const uint32_t room = static_cast<uint32_t>(m_InitialModule.maxNumParticles) > live
                                  ? static_cast<uint32_t>(m_InitialModule.maxNumParticles) - live
                                  : 0;
        const EmissionCount n =
            emission.enabled ? CalculateEmission(runtime.emissionState, emission, runtime.emitterVelocity, runtime.time,
                                                 t1, sdt, settings.lengthInSec, room)
                             : EmissionCount{0, 0};
        Emit(runtime.time, sdt, n.timedCount, n.count, 0);
    }
    // The particles emitted above already exist here, so these steps age and move them together
    // with the older ones.
    RunStepLoop(s, procedural, maxSteps);
    if (procedural)
        SynthesizeProceduralParticles();
}

void ParticleSystem::RunStepLoop(float s, bool procedural, int maxSteps)
{
    ParticleSystemRuntime& runtime = *m_Runtime;
    const ParticleSystemMainSettings& settings = *m_MainSettings;
    if (runtime.delayRemaining > 0.0f)
    {
        // The old delay is kept because both lines below need it. A delay of 0.5 with 0.02
        // accumulated leaves 0.48 and no time to simulate; a delay of 0.01 with 0.03 leaves no
        // delay and 0.02 to simulate.
        const float delay = runtime.delayRemaining;
        runtime.delayRemaining = std::max(0.0f, delay - runtime.accumulatedTime);
        runtime.accumulatedTime = std::max(0.0f, runtime.accumulatedTime - delay);
    }
    // Less than one step stays in accumulatedTime for the next frame.
    if (runtime.accumulatedTime < s)
        return;
    // Fixed steps of a long simulation can be more than an int holds.
    int remaining = static_cast<int>(std::min(runtime.accumulatedTime / s, 1e9f)) - 1;
    // Adds up the particles handled over the steps, plus 1 per step so that empty steps count as
    // well. A procedural run is charged by its recorded emissions, as it moves no particles.
    uint64_t work = 0;
    for (int step = 0; runtime.accumulatedTime >= s; ++step)
    {
        work += (procedural ? runtime.prewarmEmissions.size() : m_Particles.Count()) + 1;
        if (step > maxSteps || work > kMaxParticleStepsPerFrame)
        {
            // A time beyond float precision, or more work than a frame can
            // take: the rest of the frame's time is dropped rather than stall.
            runtime.accumulatedTime = 0.0f;
            break;
        }
        const float t0 = runtime.time;
        // Advanced before the particles are updated and emitted; t0 and t1 are the two ends of
        // this step on the system's clock.
        runtime.time += s;
        // Queued sub-emissions catch up with this step once they are emitted.
        for (PendingSubEmission& emission : runtime.pendingSubEmissions)
            emission.age += s;
        if (settings.looping && runtime.time > settings.lengthInSec)
        {
            // With a length of 5, a step of 0.02 from 4.99 continues at about 0.01. The fmod below
            // is for a step longer than the whole system; such a step still counts as one loop.
            runtime.time -= settings.lengthInSec;
            ++runtime.loopCount;
            if (runtime.time > settings.lengthInSec)
                runtime.time = std::fmod(runtime.time, settings.lengthInSec);
        }
        if (!settings.looping)
            runtime.time = std::min(runtime.time, settings.lengthInSec);
        const float t1 = runtime.time;
        if (!settings.looping && t1 >= settings.lengthInSec)
        {
            // Set before the emission below, so the step that reaches the end emits nothing more.
            // The system keeps playing until EndUpdateAll finds no particle left.
            runtime.stopped = true;
            runtime.stopEmission = true;
        }
        // A procedural step moves no particle: its emissions age instead.
        if (procedural)
            AgeProceduralEmissions(s);
        else
            UpdateParticles(0, s);
        if (procedural && m_EmissionModule.type != EmissionModule::kOverDistance && !runtime.stopEmission)
            RecordProceduralEmission(t0, t1, s);
        else if (m_EmissionModule.type != EmissionModule::kOverDistance && !runtime.stopEmission)
        {
            // Read after UpdateParticles, so the room freed by particles that died in this step
            // can be filled again at once.
            const uint32_t live = m_Particles.Count();
            const uint32_t capacity = static_cast<uint32_t>(m_InitialModule.maxNumParticles);
            const EmissionCount n =
                m_EmissionModule.enabled
                    ? CalculateEmission(runtime.emissionState, m_EmissionModule, runtime.emitterVelocity, t0, t1, s,
                                        settings.lengthInSec, capacity > live ? capacity - live : 0)
                    : EmissionCount{0, 0};
            // New particles start after the old ones were updated, so they are not given a full
            // step as well; StartParticles moves them by their own share of it. The remaining step
            // count lets it allow for the emitter's movement.
            Emit(t1, s, n.timedCount, n.count, remaining);
        }
        runtime.accumulatedTime -= s;
        // Takes in what sub-emitters put into this system during the step, so that it is part of
        // the next one.
        m_Particles.MergeIncoming(m_Incoming);
        // The external forces' zones test against the box between steps.
        if (!procedural && runtime.accumulatedTime >= s && m_ExternalForcesModule->enabled)
            UpdateBounds(m_Particles);
        // Counts the steps still to come after this one: 0.5 seconds in steps of 0.125 gives 3, 2,
        // 1, 0.
        --remaining;
    }
}

// ---- A step ---------------------------------------------------------------------------------------------------
void ParticleSystem::UpdateVelocityModules(uint32_t from, uint32_t to, float dt)
{
    m_InitialModule.Update(*m_MainSettings, *m_Runtime, m_Particles, from, to, dt);
    UpdateModulesAfterInitial(m_Particles, from, to, dt);
}

// The velocity-side modules after the initial module, in the step's order:
// the rotation module first, the rotation by speed last, so it sees the
// step's final velocities.
void ParticleSystem::UpdateModulesAfterInitial(ParticleBuffer& buffer, uint32_t from, uint32_t to, float dt)
{
    const ParticleSystemMainSettings& settings = *m_MainSettings;
    const ParticleSystemRuntime& runtime = *m_Runtime;
    // The modules below may write animated velocities, so the buffer can no longer be treated as
    // having none.
    if (AnyModuleAfterInitialEnabled())
        buffer.animatedVelocityZero = false;
    if (m_RotationModule->enabled)
        m_RotationModule->Update(settings, runtime, buffer, from, to);
    if (m_VelocityModule->enabled)
        m_VelocityModule->Update(settings, runtime, buffer, from, to);
    if (m_ForceModule->enabled)
        m_ForceModule->Update(settings, runtime, buffer, from, to, dt);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->Update(settings, runtime, buffer, from, to, dt);
    if (m_ClampVelocityModule->enabled)
        m_ClampVelocityModule->Update(settings, runtime, buffer, from, to);
    if (m_RotationBySpeedModule->enabled)
        m_RotationBySpeedModule->Update(settings, runtime, buffer, from, to);
}

bool ParticleSystem::AnyModuleAfterInitialEnabled() const
{
    return m_RotationModule->enabled || m_VelocityModule->enabled || m_ForceModule->enabled ||
           m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || m_RotationBySpeedModule->enabled;
}

void ParticleSystem::KillParticle(ParticleBuffer& buffer, uint32_t i)
{
    // Fired while the particle's data is still in place; the copy below overwrites it.
    if (m_SubModule->enabled)
        SubModule::FireSubEmitters(kSubEmitterDeath, *m_MainSettings, *m_Runtime, buffer, i);
    // Counted after the sub-emitters have fired, since they may have emitted into this system. The
    // last particle then fills slot i, so the order changes and the caller must look at i again
    // without moving on.
    const uint32_t last = buffer.Count() - 1;
    buffer.CopyParticle(i, last);
    buffer.SetCount(last);
}

void ParticleSystem::FireSubEmitters(SubEmitterKind kind, const ParticleBuffer& buffer, uint32_t i)
{
    if (m_SubModule->enabled)
        SubModule::FireSubEmitters(kind, *m_MainSettings, *m_Runtime, buffer, i);
}

void ParticleSystem::UpdateParticles(uint32_t from, float dt)
{
    ParticleBuffer& p = m_Particles;
    // A death that fires sub-emitters may emit into any system, this one
    // too: such systems take the step that reads the arrays afresh.
    if (!AnyModuleAfterInitialEnabled() && !m_SubModule->enabled)
        UpdateParticlesInOnePass(from, dt);
    else
        UpdateParticlesModuleByModule(p, from, dt);
    // The birth sub-emitters, then the collisions, which may kill.
    if (m_SubModule->enabled && m_Runtime->subEmitterCount[kSubEmitterBirth] > 0)
        SubModule::UpdateBirth(*m_MainSettings, *m_Runtime, p, from, p.Count(), dt);
    if (m_CollisionModule->enabled)
        m_CollisionModule->Update(*this, p, from, dt);
}

void ParticleSystem::UpdateParticlesModuleByModule(ParticleBuffer& p, uint32_t from, float dt)
{
    // Velocities are settled first, then deaths, then movement, so a dying particle is not moved
    // any further and its sub-emitters fire from where the step found it.
    UpdateVelocityModules(from, p.Count(), dt);
    for (uint32_t i = from; i < p.Count();)
    {
        p.lifetime[i] -= dt;
        // The test is below zero, so a particle with exactly 0 left lives through this step. After
        // a death the particle moved into slot i is handled next, which is why i does not advance.
        if (p.lifetime[i] < 0.0f)
            KillParticle(p, i);
        else
            ++i;
    }
    // Read again after the deaths; the count from before would reach into slots no longer in use.
    const uint32_t count = p.Count();
    for (uint32_t i = from; i < count; ++i)
        p.position[i] += (p.velocity[i] + p.animatedVelocity[i]) * dt;
    if (p.usesRotationalSpeed)
        for (uint32_t i = from; i < count; ++i)
            p.rotation[i] += p.rotationalSpeed[i] * dt;
}

// ---- Emission ----------------------------------------------------------------------------------------------------
void ParticleSystem::Emit(float t, float dt, uint32_t timedCount, uint32_t count, int remainingSteps)
{
    const uint32_t first = m_Particles.Count();
    const uint32_t capacity = static_cast<uint32_t>(std::max(m_InitialModule.maxNumParticles, 0));
    // Compared before subtracting because both values are unsigned: with more particles alive than
    // a lowered maximum allows, the difference would wrap round.
    const uint32_t room = capacity > first ? capacity - first : 0;
    const uint32_t added = std::min(count, room);
    // A grow that cannot be had emits nothing this step.
    if (added == 0 || !m_Particles.SetCount(first + added))
        return;
    // Particles that move with the transform start in its local frame; the others are placed in
    // the world by the emitter's current matrix.
    const Matrix4x4f M = m_MainSettings->moveWithTransform ? Matrix4x4f() : m_Runtime->localToWorld;
    StartParticles(m_Particles, m_Runtime->emissionState, first, M, m_Runtime->emitterVelocity, t, dt, timedCount,
                   remainingSteps);
}

void ParticleSystem::StartParticles(ParticleBuffer& buffer, ParticleEmissionState& state, uint32_t first,
                                    const Matrix4x4f& M, const Vector3f& emitterVelocity, float t, float dt,
                                    uint32_t timedCount, int remainingSteps)
{
    const ParticleSystemMainSettings& settings = *m_MainSettings;
    const ParticleSystemRuntime& runtime = *m_Runtime;
    // The order matters: the initial module fills in the new particles, seeds included, the shape
    // module then sets where they start and head, and the speed below scales that heading.
    m_InitialModule.Start(settings, buffer, M, first, t);
    // Where the shape module places them and sends them.
    if (m_ShapeModule.enabled)
        m_ShapeModule.Start(settings, runtime, buffer, M, first);
    const float tn = t / settings.lengthInSec;
    const Vector3f gravity = m_InitialModule.GetGravity(settings, runtime);
    const Vector3f inherited = emitterVelocity * m_InitialModule.inheritVelocity;
    for (uint32_t i = first; i < buffer.Count(); ++i)
    {
        // Worked out from the particle's own seed, so the system's generator is not advanced. The
        // inherited part is added after the scaling and does not depend on the start speed.
        const float r = RandomWordToFloat(FirstRandomWordForSeed(buffer.randomSeed[i] + kStartSpeedSeedOffset));
        buffer.velocity[i] = buffer.velocity[i] * m_InitialModule.startSpeed.Evaluate(tn, r) + inherited;
    }
    // k counts the new particles; one that dies at once hands its k to the
    // particle moved into its slot.
    uint32_t k = 0;
    const bool modulesAfterInitial = AnyModuleAfterInitialEnabled();
    for (uint32_t i = first; i < buffer.Count();)
    {
        // The fraction of the step this particle has already lived. With an accumulator of 0.25
        // and an interval of 0.1, particle 3 gets 3.25 * 0.1 = 0.325, which is 0.0065 seconds of a
        // 0.02 second step. Particles past timedCount get 0 and start at the step's end.
        const float f = k < timedCount ? std::clamp((static_cast<float>(k) + state.accumulator) * state.interval, 0.0f, 1.0f)
                                       : 0.0f;
        const float age = f * dt;
        InitialModule::UpdateOne(buffer, i, gravity, age);
        // The step's modules for this particle's share of the step.
        if (modulesAfterInitial)
            UpdateModulesAfterInitial(buffer, i, i + 1, age);
        // The matrix holds the emitter's place at the end of the frame, so the particle is moved
        // back to where the emitter was at its birth. With f 0.5, two steps remaining and a step
        // of 0.02, that is 0.05 seconds; at a velocity of 10 it is half a unit.
        buffer.position[i] -= emitterVelocity * ((f + static_cast<float>(remainingSteps)) * dt);
        buffer.lifetime[i] -= age;
        if (buffer.lifetime[i] < 0.0f)
        {
            // A lifetime shorter than its share of the step ends the particle here, and its death
            // sub-emitters fire. Neither i nor k advances, so the times of birth stay evenly
            // spread.
            KillParticle(buffer, i);
            continue;
        }
        buffer.position[i] += (buffer.velocity[i] + buffer.animatedVelocity[i]) * age;
        if (buffer.usesRotationalSpeed)
            buffer.rotation[i] += buffer.rotationalSpeed[i] * age;
        // Birth sub-emitters run for the time already lived, after the move, so they emit from the
        // particle's current place.
        if (m_SubModule->enabled && runtime.subEmitterCount[kSubEmitterBirth] > 0)
            SubModule::UpdateBirth(settings, *m_Runtime, buffer, i, i + 1, age);
        ++i;
        ++k;
    }
}
