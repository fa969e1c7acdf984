// A system whose future follows from its settings and time alone can jump
// in time: a restarting Simulate runs only the last lifetime before the
// time asked for (the fast-forward window), and a procedural system does
// not even move particles through that window: its steps record when and
// how many particles were born, and the end of the frame creates those
// still alive in one go, each moved by the closed forms of its modules.
// On that rest the prewarm (a looping system starts as if it had run a
// lifetime) and the culling (an invisible system is emptied and paused,
// and rebuilt when seen again). All of it runs on the main thread.
//
// Sections: the rule; culling; prewarm and Simulate; the fast-forward
// window; the lifetime chain; procedural steps; the synthesis.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
// The longest fast-forward window, in seconds.
const float kLongestWindow = 1e9f;

bool HasClosedForm(const MinMaxCurve& curve) { return curve.CanUseGeneralPolynomial(); }

float LongestStartLifetime(const InitialModule& initial)
{
    float shortest = 0.0f, longest = 0.0f;
    initial.startLifetime.GetRange(shortest, longest);
    return longest;
}
} // namespace

// ---- The rule ------------------------------------------------------------------------------------
bool ParticleSystem::IsProcedural() const
{
    const int16_t lifetimeMode = m_InitialModule.startLifetime.minMaxState;
    if (!m_MainSettings->moveWithTransform || (lifetimeMode != kMinMaxScalar && lifetimeMode != kMinMaxCurve) ||
        m_EmissionModule.type != EmissionModule::kOverTime)
        return false;
    // Modules that read the scene, the step's velocity or the particles' history.
    if (m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || m_RotationBySpeedModule->enabled ||
        m_CollisionModule->enabled || m_SubModule->enabled)
        return false;
    if (m_RotationModule->enabled && !HasClosedForm(m_RotationModule->value))
        return false;
    const VelocityModule& velocity = *m_VelocityModule;
    if (velocity.enabled && !(HasClosedForm(velocity.x) && HasClosedForm(velocity.y) && HasClosedForm(velocity.z)))
        return false;
    const ForceModule& force = *m_ForceModule;
    return !force.enabled ||
           (!force.randomizePerFrame && HasClosedForm(force.x) && HasClosedForm(force.y) && HasClosedForm(force.z));
}

bool ParticleSystem::CanCull() const
{
    GameObject* gameObject = GetGameObjectPtr();
    ParticleSystemRenderer* renderer = gameObject != nullptr ? FindParticleSystemRendererOf(*gameObject) : nullptr;
    if (renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderer::kStretchedBillboard)
        return false;
    return m_Runtime->isProcedural && !m_Runtime->settingsChanged;
}

// ---- Culling -------------------------------------------------------------------------------------
void ParticleSystem::Cull()
{
    if (!IsWorldPlaying())
        return;
    // This frame's job of the system finishes before it leaves the list.
    SyncJobs();
    ParticleSystemRuntime& runtime = *m_Runtime;
    runtime.culled = true;
    Clear(false);
    const TimeManager* time = GetTimeManagerPtr();
    runtime.cullTime = time != nullptr ? time->GetCurTime() : 0.0;
    RemoveFromPlayingList();
}

void ParticleSystem::Uncull()
{
    ParticleSystemRuntime& runtime = *m_Runtime;
    if (!runtime.culled)
        return;
    runtime.culled = false;
    if (!runtime.playing || !IsWorldPlaying() || !CanCull())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetCurTime() : runtime.cullTime;
    // No whole cycle (an endless one times none would not be a number).
    const double cycles =
        runtime.loopCount > 0 ? double(runtime.loopCount) * double(m_MainSettings->lengthInSec) : 0.0;
    const double T = cycles + double(runtime.time) + (now - runtime.cullTime);
    // A system that ended while it was culled stays ended: it does not
    // start over because it was seen again.
    if (!Simulate(static_cast<float>(T), true))
        return;
    // The rebuilt system counts its cycles from here, even when the window
    // itself crossed the end of one.
    runtime.loopCount = 0;
    Play(true);
}

void ParticleSystem::OnBecameInvisible()
{
    if (!m_Runtime->culled && CanCull())
        Cull();
}

void ParticleSystem::OnBecameVisible() { Uncull(); }

// ---- Prewarm and Simulate ------------------------------------------------------------------------
void ParticleSystem::Prewarm()
{
    if (m_MainSettings->prewarm && m_MainSettings->looping)
        Simulate(0.0f, true);
}

bool ParticleSystem::Simulate(float t, bool restart)
{
    SyncJobs();
    ParticleSystemRuntime& runtime = *m_Runtime;
    // A time that is no number is none; an endless one the longest there is.
    t = t >= 0.0f ? std::min(t, std::numeric_limits<float>::max()) : 0.0f;
    if (!restart)
    {
        runtime.playing = true;
        SimulateStep(t, false);
        runtime.playing = false;
        runtime.stopped = false;
        RemoveFromPlayingList();
        return true;
    }
    m_InitialModule.Seed(*m_MainSettings);
    m_ShapeModule.SeedRandom(*m_MainSettings);
    runtime.stopped = true;
    runtime.stopEmission = true;
    Clear(true);
    Play(false);
    if (runtime.delayRemaining > 0.0f)
    {
        const float delay = runtime.delayRemaining;
        runtime.delayRemaining = std::max(0.0f, delay - t);
        t = std::max(0.0f, t - delay);
    }
    const float window = StartFastForwardWindow(t);
    if (!(window >= 0.0f))
    {
        // Every particle would have died by t.
        runtime.stopped = true;
        runtime.stopEmission = true;
        Clear(true);
        return false;
    }
    SimulateStep(window, CanCull());
    runtime.playing = false;
    runtime.stopped = false;
    RemoveFromPlayingList();
    return true;
}

void ParticleSystem::SimulateStep(float d, bool procedural)
{
    // Sub-emissions go straight into their systems on the main thread.
    m_Runtime->deferSubEmissions = false;
    Prepare(d);
    UpdateSystem(*this, d, true, procedural);
    FinishUpdate();
}

// ---- The fast-forward window ---------------------------------------------------------------------
namespace
{
// The fractional particle the emission carries after duration seconds from
// the cycle phase start, in steps of F, each over [x, x + F] wrapped into
// the cycle. The steps are counted, not summed up, so a long time (whose
// float would stop growing by F) still ends; past the bound only the last
// steps run.
float EmissionPhaseAccumulator(const EmissionModule& emission, double start, double duration, float F, float L)
{
    if (!emission.enabled)
        return 0.0f;
    double steps = (duration - 0.0001) / double(F);
    if (!(steps > 0.0))
        return 0.0f;
    steps = std::min(steps, 1e18);
    const int64_t n = static_cast<int64_t>(std::ceil(steps));
    const int64_t first = n > ParticleSystem::kMaxEmissionPhaseSteps ? n - ParticleSystem::kMaxEmissionPhaseSteps : 0;
    ParticleEmissionState state;
    const Vector3f still(0.0f, 0.0f, 0.0f);
    for (int64_t k = first; k < n; ++k)
    {
        const double x = start + double(k) * double(F);
        CalculateEmission(state, emission, still, static_cast<float>(std::fmod(x, double(L))),
                          static_cast<float>(std::fmod(x + double(F), double(L))), F, L,
                          std::numeric_limits<uint32_t>::max());
    }
    return state.accumulator;
}
} // namespace

float ParticleSystem::StartFastForwardWindow(float T)
{
    const ParticleSystemMainSettings& settings = *m_MainSettings;
    ParticleSystemRuntime& runtime = *m_Runtime;
    const float L = settings.lengthInSec;
    const float W0 = LongestStartLifetime(m_InitialModule);
    if (!settings.looping && W0 + L < T)
        return -1.0f;
    float W = m_SubModule->enabled ? std::max(W0, GetLongestLifetimeChain()) : W0;
    // A lifetime curve beyond any time still gives a window of numbers;
    // the steps are bounded long before its end.
    W = W >= 0.0f ? std::min(W, kLongestWindow) : 0.0f;
    const float F = GetFixedStepTime();
    // Without a usable step the simulation below does nothing either.
    const float m = F >= 0.00001f ? std::fmod(T, F) : 0.0f;
    float length = W + m;
    float s = T - W - m;
    if (!settings.prewarm)
    {
        length = std::min(W + m, T);
        s = std::max(s, 0.0f);
    }
    // Into the cycle by whole cycles at once: adding L until s passes 0
    // would never end once s is too large for L to change it.
    // An endless cycle has no earlier cycle to start in.
    double wrapped = s;
    if (!std::isfinite(L))
        wrapped = std::max(wrapped, 0.0);
    if (wrapped < 0.0)
        wrapped += double(L) * std::ceil(-wrapped / double(L));
    if (wrapped < 0.0)
        wrapped += double(L);
    runtime.time = static_cast<float>(std::fmod(wrapped, double(L)));
    float a = F >= 0.00001f ? EmissionPhaseAccumulator(m_EmissionModule, wrapped, std::fabs(double(s)), F, L) : 0.0f;
    if (s < 0.0f)
        a = 1.0f - a;
    runtime.emissionState.accumulator = a + 0.0001f;
    return length;
}

// ---- The lifetime chain --------------------------------------------------------------------------
namespace
{
// The systems from the one asked about down to the current one.
struct ChainLink
{
    const ParticleSystem* system;
    const ChainLink* parent;

    bool Holds(const ParticleSystem* candidate) const
    {
        for (const ChainLink* link = this; link != nullptr; link = link->parent)
            if (link->system == candidate)
                return true;
        return false;
    }
};

// Bounds the walk: sub-emitters that name each other in many slots would
// otherwise make the number of chains grow with every level.
const int kMaxChainVisits = 4096;

float LongestChainFrom(ParticleSystem& system, const ChainLink* parent, int& visits)
{
    const ChainLink link{&system, parent};
    float longestBelow = 0.0f;
    const SubModule& sub = system.GetSubModule();
    if (sub.enabled && ++visits <= kMaxChainVisits)
    {
        const PPtr<ParticleSystem>* slots[] = {&sub.subEmitterBirth,     &sub.subEmitterBirth1,
                                               &sub.subEmitterCollision, &sub.subEmitterCollision1,
                                               &sub.subEmitterDeath,     &sub.subEmitterDeath1};
        for (const PPtr<ParticleSystem>* slot : slots)
        {
            ParticleSystem* child = slot->Resolve();
            // A system already on the chain (itself, or one naming it back) ends it.
            if (child == nullptr || link.Holds(child))
                continue;
            longestBelow = std::max(longestBelow, LongestChainFrom(*child, &link, visits));
        }
    }
    return LongestStartLifetime(system.GetInitialModule()) + longestBelow;
}
} // namespace

float ParticleSystem::GetLongestLifetimeChain()
{
    int visits = 0;
    return LongestChainFrom(*this, nullptr, visits);
}

// ---- Procedural steps ----------------------------------------------------------------------------
void ParticleSystem::AgeProceduralEmissions(float s)
{
    for (PrewarmEmission& emission : m_Runtime->prewarmEmissions)
        emission.age += s;
}

void ParticleSystem::RecordProceduralEmission(float t0, float t1, float s)
{
    if (!m_EmissionModule.enabled)
        return;
    ParticleSystemRuntime& runtime = *m_Runtime;
    uint64_t recorded = 0;
    for (const PrewarmEmission& emission : runtime.prewarmEmissions)
        recorded += emission.count;
    const uint64_t capacity = static_cast<uint64_t>(std::max(m_InitialModule.maxNumParticles, 0));
    const uint32_t room = capacity > recorded ? static_cast<uint32_t>(capacity - recorded) : 0u;
    const EmissionCount n = CalculateEmission(runtime.emissionState, m_EmissionModule, runtime.emitterVelocity, t0, t1,
                                              s, m_MainSettings->lengthInSec, room);
    if (n.count == 0)
        return;
    PrewarmEmission& emission = runtime.prewarmEmissions.push_back();
    emission.time = t1;
    emission.age = 0.0f;
    emission.accumulator = runtime.emissionState.accumulator;
    emission.interval = runtime.emissionState.interval * s;
    emission.count = n.count;
    emission.timedCount = n.timedCount;
    emission.reserved = 0;
}

// ---- The synthesis -------------------------------------------------------------------------------
void ParticleSystem::SynthesizeProceduralParticles()
{
    const ParticleSystemMainSettings& settings = *m_MainSettings;
    ParticleSystemRuntime& runtime = *m_Runtime;
    ParticleBuffer& p = m_Particles;
    p.SetCount(0);
    // Procedural systems live in local space; the world matrix is for the others.
    const Matrix4x4f M = settings.moveWithTransform ? Matrix4x4f() : runtime.localToWorld;
    const Vector3f g = m_InitialModule.GetGravity(settings, runtime);
    dynamic_array<PrewarmEmission>& emissions = runtime.prewarmEmissions;
    for (size_t e = 0; e < emissions.size();)
    {
        const PrewarmEmission emission = emissions[e];
        const uint32_t first = p.Count();
        // The room first: an emission no memory holds is dropped whole.
        const bool fits = p.SetCount(first + emission.count);
        p.SetCount(first);
        uint32_t made = 0;
        if (fits)
        {
            m_ProceduralAges.resize_uninitialized(emission.count);
            made = m_InitialModule.StartProcedural(settings, runtime, p, emission, m_ProceduralAges.data());
        }
        if (made == 0)
        {
            // All its particles have died: the last emission moves here and is examined next.
            emissions[e] = emissions.back();
            emissions.pop_back();
            continue;
        }
        if (m_ShapeModule.enabled)
            m_ShapeModule.Start(settings, runtime, p, M, first);
        const float tn = emission.time / settings.lengthInSec;
        for (uint32_t i = first; i < p.Count(); ++i)
        {
            const float r = ModuleRandomFraction(p.randomSeed[i], kStartSpeedSeed);
            p.velocity[i] *= m_InitialModule.startSpeed.Evaluate(tn, r);
            const float a = m_ProceduralAges[i - first];
            p.position[i] += p.velocity[i] * a + g * (a * a * 0.5f);
            p.velocity[i] += g * a;
        }
        ++e;
    }
    // The closed forms of the modules over each particle's age.
    if (m_RotationModule->enabled)
        m_RotationModule->Integrate(settings, p);
    if (m_VelocityModule->enabled)
        m_VelocityModule->Integrate(settings, runtime, p);
    if (m_ForceModule->enabled)
        m_ForceModule->Integrate(settings, runtime, p);
}
