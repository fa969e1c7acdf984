// The procedural simulation: which systems are predictable (the rule, and
// what may be culled), the fast-forward window of a prewarm, the particles
// the recorded emissions leave alive against the same window stepped, the
// cull and the rebuild (against a twin that is never culled; a one-shot
// that ended meanwhile stays ended), the analytic box with the velocity's
// and the force's shares, the sub-emitters' lifetime chain, and times and
// steps beyond any frame that still end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ParticleTestEnvironment.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Tests/Runtime/Graphics/ParticleSystem/ParticleCurves.h"

namespace
{
using ProceduralSimulation = ParticleFixture;

// Keys enough for segments general polynomials, over [0, 1].
void SetManyKeys(MinMaxCurve& curve, int keys)
{
    std::vector<AnimationCurve::KeyframeType> list;
    for (int k = 0; k < keys; ++k)
        list.push_back(Key(float(k) / float(keys - 1), float(k % 2), 0.0f));
    curve.maxCurve.AssignKeys(list.data(), list.data() + list.size());
    curve.minMaxState = kMinMaxCurve;
    curve.SetScalar(1.0f);
}

ParticleSystemRenderer& RendererOf(ParticleSystem& system)
{
    return *FindComponent<ParticleSystemRenderer>(system.GetGameObject());
}

// As a read of the settings stores it.
void Reread(ParticleSystem& system) { system.GetRuntime().isProcedural = system.IsProcedural(); }

// Looping, rate 10, lifetime 3, length 5, no gravity.
void SmokeSettings(ParticleSystem& system)
{
    system.GetMainSettings().lengthInSec = 5.0f;
    system.GetMainSettings().looping = true;
    system.GetInitialModule().startLifetime.SetScalar(3.0f);
    system.GetInitialModule().startSpeed.SetScalar(1.5f);
    system.GetEmissionModule().rate.SetScalar(10.0f);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x.SetScalar(0.0f);
    velocity.y.SetScalar(1.0f);
    velocity.z.SetScalar(0.0f);
    Reread(system);
}
} // namespace

// ---- The rule -----------------------------------------------------------------------------------
TEST_F(ProceduralSimulation, ASystemIsPredictableOnlyWhileNothingButItsSettingsAndTimeDecide)
{
    const struct
    {
        const char* what;
        void (*change)(ParticleSystem&);
        bool procedural;
    } cases[] = {
        {"the defaults", [](ParticleSystem&) {}, true},
        {"world space", [](ParticleSystem& s) { s.GetMainSettings().moveWithTransform = false; }, false},
        {"a lifetime curve", [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = kMinMaxCurve; }, true},
        {"a random lifetime", [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = kMinMaxTwoScalars; }, false},
        {"emission by distance", [](ParticleSystem& s) { s.GetEmissionModule().type = EmissionModule::kOverDistance; }, false},
        {"external forces", [](ParticleSystem& s) { s.GetExternalForcesModule().enabled = true; }, false},
        {"a speed limit", [](ParticleSystem& s) { s.GetClampVelocityModule().enabled = true; }, false},
        {"rotation by speed", [](ParticleSystem& s) { s.GetRotationBySpeedModule().enabled = true; }, false},
        {"collision", [](ParticleSystem& s) { s.GetCollisionModule().enabled = true; }, false},
        {"sub-emitters", [](ParticleSystem& s) { s.GetSubModule().enabled = true; }, false},
        {"rotation of eight segments",
         [](ParticleSystem& s) {
             s.GetRotationModule().enabled = true;
             SetManyKeys(s.GetRotationModule().value, 9);
         },
         true},
        {"rotation of nine segments",
         [](ParticleSystem& s) {
             s.GetRotationModule().enabled = true;
             SetManyKeys(s.GetRotationModule().value, 10);
         },
         false},
        {"velocity curves",
         [](ParticleSystem& s) {
             s.GetVelocityModule().enabled = true;
             SetManyKeys(s.GetVelocityModule().y, 5);
         },
         true},
        {"a velocity of nine segments",
         [](ParticleSystem& s) {
             s.GetVelocityModule().enabled = true;
             SetManyKeys(s.GetVelocityModule().z, 10);
         },
         false},
        {"a force", [](ParticleSystem& s) { s.GetForceModule().enabled = true; }, true},
        {"a force drawn every step",
         [](ParticleSystem& s) {
             s.GetForceModule().enabled = true;
             s.GetForceModule().randomizePerFrame = true;
         },
         false},
        {"a force of nine segments",
         [](ParticleSystem& s) {
             s.GetForceModule().enabled = true;
             SetManyKeys(s.GetForceModule().x, 10);
         },
         false},
        // Switched off, a module's curves do not count.
        {"an unused force", [](ParticleSystem& s) { SetManyKeys(s.GetForceModule().x, 20); }, true},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeSystem(c.what);
        c.change(system);
        EXPECT_EQ(system.IsProcedural(), c.procedural) << c.what;
        Reread(system);
        EXPECT_EQ(system.CanCull(), c.procedural) << c.what;
    }
}

TEST_F(ProceduralSimulation, AStretchedRendererOrSettingsJustReadAreNeverCulled)
{
    ParticleSystem& stretched = MakeSystem("Stretched");
    Reread(stretched);
    ASSERT_TRUE(stretched.CanCull());
    RendererOf(stretched).SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
    EXPECT_FALSE(stretched.CanCull());
    stretched.OnBecameInvisible();
    EXPECT_FALSE(stretched.GetRuntime().culled);
    EXPECT_GE(stretched.GetPlayingIndex(), 0);

    ParticleSystem& read = MakeSystem("Read");
    Reread(read);
    read.GetRuntime().settingsChanged = true;
    read.OnBecameInvisible();
    EXPECT_FALSE(read.GetRuntime().culled);
    // Played from the stopped state, its settings count as known again.
    Restart(read);
    read.OnBecameInvisible();
    EXPECT_TRUE(read.GetRuntime().culled);
    EXPECT_EQ(read.GetPlayingIndex(), -1);
}

// ---- Prewarm ------------------------------------------------------------------------------------
TEST_F(ProceduralSimulation, APrewarmSimulatesTheLastLifetimeFromTime2AndPlaysOnFromTime0)
{
    ScopedParticleTime time;
    ParticleSystem& system = MakeSystem();
    SmokeSettings(system);
    system.GetMainSettings().prewarm = true;
    Restart(system);
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    // The window: 3 s before time 0, wrapped into the cycle, is time 2; its
    // emissions happened from 2.02 to 5, steps of the fixed 0.02 s.
    ASSERT_FALSE(runtime.prewarmEmissions.empty());
    float earliest = 10.0f, latest = 0.0f, oldest = 0.0f;
    for (const PrewarmEmission& emission : runtime.prewarmEmissions)
    {
        earliest = std::min(earliest, emission.time);
        latest = std::max(latest, emission.time);
        oldest = std::max(oldest, emission.age);
    }
    EXPECT_GT(earliest, 2.0f);
    EXPECT_LT(earliest, 2.2f);
    EXPECT_GT(latest, 4.8f);
    EXPECT_LE(latest, 5.0f + 1e-4f);
    EXPECT_NEAR(oldest, 3.0f, 0.2f);
    // Those 3 s leave about 30 particles; then the cycle starts over.
    EXPECT_NEAR(float(system.GetParticleCount()), 30.0f, 1.0f);
    EXPECT_EQ(runtime.time, 0.0f);
    EXPECT_EQ(runtime.loopCount, 0);
    EXPECT_EQ(runtime.emissionState.accumulator, 0.0f);
    EXPECT_EQ(runtime.emissionState.interval, 0.0f);
    EXPECT_TRUE(runtime.playing);
    EXPECT_FALSE(runtime.stopped);
    EXPECT_GE(system.GetPlayingIndex(), 0);
    // Every particle lies where its age took it: 1.5 along z and 1 up per second.
    const ParticleBuffer& p = system.GetLiveBuffer();
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        const float age = p.startLifetime[i] - p.lifetime[i];
        ASSERT_GE(age, 0.0f);
        ASSERT_LE(age, 3.0f);
        EXPECT_NEAR(p.position[i].z, 1.5f * age, 1e-4f) << i;
        EXPECT_NEAR(p.position[i].y, age, 1e-4f) << i;
    }
    // It plays on with them.
    Frame(0.02f);
    EXPECT_NEAR(float(system.GetParticleCount()), 30.0f, 1.0f);
}

// The synthesis gives the particles the same window stepped gives (a
// stretched renderer keeps the twin from the procedural path).
TEST_F(ProceduralSimulation, TheSynthesisedParticlesAreThoseTheStepsWouldLeave)
{
    ScopedParticleTime time;
    ParticleSystem* systems[2];
    for (int k = 0; k < 2; ++k)
    {
        ParticleSystem& system = MakeSystem(k == 0 ? "Synthesised" : "Stepped");
        SmokeSettings(system);
        system.GetMainSettings().prewarm = true;
        system.GetInitialModule().startSpeed.minMaxState = kMinMaxTwoScalars;
        ForceModule& force = system.GetForceModule();
        force.enabled = true;
        force.x.SetScalar(0.5f);
        force.y.SetScalar(0.0f);
        force.z.SetScalar(-0.25f);
        Reread(system);
        if (k == 1)
            RendererOf(system).SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
        Restart(system);
        systems[k] = &system;
    }
    EXPECT_FALSE(systems[0]->GetRuntime().prewarmEmissions.empty());
    EXPECT_TRUE(systems[1]->GetRuntime().prewarmEmissions.empty());
    const ParticleBuffer& a = systems[0]->GetLiveBuffer();
    const ParticleBuffer& b = systems[1]->GetLiveBuffer();
    ASSERT_NEAR(float(a.Count()), float(b.Count()), 1.0f);
    // The same particles (the same draws), by their seeds.
    for (uint32_t i = 0; i < a.Count(); ++i)
        for (uint32_t j = 0; j < b.Count(); ++j)
            if (a.randomSeed[i] == b.randomSeed[j])
            {
                EXPECT_NEAR(a.lifetime[i], b.lifetime[j], 1e-3f) << i;
                // A step's force lands a step early in the stepped one.
                for (int axis = 0; axis < 3; ++axis)
                {
                    EXPECT_NEAR(a.position[i][axis], b.position[j][axis], 0.02f) << i << " axis " << axis;
                    EXPECT_NEAR(a.velocity[i][axis], b.velocity[j][axis], 0.01f) << i << " axis " << axis;
                }
            }
}

TEST_F(ProceduralSimulation, CollisionOrSubEmittersMakeThePrewarmStepEveryParticle)
{
    ScopedParticleTime time;
    for (int module = 0; module < 2; ++module)
    {
        ParticleSystem& system = MakeSystem();
        SmokeSettings(system);
        system.GetMainSettings().prewarm = true;
        if (module == 0)
            system.GetCollisionModule().enabled = true;
        else
            system.GetSubModule().enabled = true;
        Reread(system);
        EXPECT_FALSE(system.CanCull());
        Restart(system);
        EXPECT_TRUE(system.GetRuntime().prewarmEmissions.empty()) << module;
        EXPECT_NEAR(float(system.GetParticleCount()), 30.0f, 1.0f) << module;
        system.OnBecameInvisible();
        EXPECT_FALSE(system.GetRuntime().culled) << module;
    }
}

// ---- Culling --------------------------------------------------------------------------------------
TEST_F(ProceduralSimulation, ACulledSystemIsRebuiltWithinAParticleOfATwinNeverCulled)
{
    ScopedParticleTime time;
    ParticleSystem& culled = MakeSystem("Culled");
    ParticleSystem& twin = MakeSystem("Twin");
    for (ParticleSystem* system : {&culled, &twin})
        SmokeSettings(*system);
    RendererOf(twin).SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
    const float dt = 1.0f / 60.0f;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
        {
            time.Advance(dt);
            Frame(dt);
        }
    };
    frames(200);
    culled.OnBecameInvisible();
    culled.OnBecameInvisible();
    twin.OnBecameInvisible();
    const ParticleSystemRuntime& runtime = culled.GetRuntime();
    EXPECT_TRUE(runtime.culled);
    EXPECT_EQ(culled.GetParticleCount(), 0u);
    EXPECT_EQ(culled.GetPlayingIndex(), -1);
    EXPECT_GE(twin.GetPlayingIndex(), 0);
    // Off the list, the culled system stands still.
    frames(437);
    EXPECT_EQ(culled.GetParticleCount(), 0u);
    culled.OnBecameVisible();
    EXPECT_FALSE(runtime.culled);
    EXPECT_GE(culled.GetPlayingIndex(), 0);
    EXPECT_TRUE(runtime.playing);
    EXPECT_EQ(runtime.loopCount, 0);
    EXPECT_NEAR(runtime.time, twin.GetRuntime().time, 0.03f);
    const uint32_t count = culled.GetParticleCount(), expected = twin.GetParticleCount();
    EXPECT_TRUE(count + 1 >= expected && count <= expected + 1) << count << " against " << expected;
    // And it plays on like the twin.
    frames(90);
    const uint32_t later = culled.GetParticleCount(), twinLater = twin.GetParticleCount();
    EXPECT_TRUE(later + 1 >= twinLater && later <= twinLater + 1) << later << " against " << twinLater;
    // Played while culled, it stays culled and off the list.
    culled.OnBecameInvisible();
    culled.Play();
    EXPECT_TRUE(runtime.culled);
    EXPECT_EQ(culled.GetPlayingIndex(), -1);
    EXPECT_EQ(culled.GetParticleCount(), 0u);
}

TEST_F(ProceduralSimulation, AOneShotThatEndedWhileCulledComesBackEmptyAndStopped)
{
    ScopedParticleTime time;
    ParticleSystem& system = MakeSystem();
    SmokeSettings(system);
    system.GetMainSettings().looping = false;
    system.GetInitialModule().startLifetime.SetScalar(2.0f);
    Reread(system);
    Restart(system);
    for (int i = 0; i < 30; ++i)
    {
        time.Advance(0.02);
        Frame(0.02f);
    }
    ASSERT_GT(system.GetParticleCount(), 0u);
    system.OnBecameInvisible();
    ASSERT_TRUE(system.GetRuntime().culled);
    time.Advance(10.0);
    system.OnBecameVisible();
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_TRUE(runtime.stopped);
    EXPECT_FALSE(runtime.playing);
    EXPECT_EQ(system.GetPlayingIndex(), -1);
    // It does not start over later either.
    Frame(0.02f);
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

// ---- The analytic box -------------------------------------------------------------------------------
TEST_F(ProceduralSimulation, TheAnalyticBoxReachesEveryPointTheSettingsAllow)
{
    const struct
    {
        const char* what;
        void (*change)(ParticleSystem&);
        Vector3f low, high; // before the margin of 0.71
    } cases[] = {
        // Speeds 2..5 for 3 s along +z, from the emitter on.
        {"speeds", [](ParticleSystem&) {}, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 15.0f)},
        {"velocity up 1",
         [](ParticleSystem& s) {
             VelocityModule& v = s.GetVelocityModule();
             v.enabled = true;
             v.x.SetScalar(0.0f);
             v.y.SetScalar(1.0f);
             v.z.SetScalar(-1.0f);
         },
         Vector3f(0.0f, 0.0f, -3.0f), Vector3f(0.0f, 3.0f, 15.0f)},
        {"force down 2",
         [](ParticleSystem& s) {
             ForceModule& f = s.GetForceModule();
             f.enabled = true;
             f.x.SetScalar(0.0f);
             f.y.SetScalar(-2.0f);
             f.z.SetScalar(0.0f);
         },
         Vector3f(0.0f, -9.0f, 0.0f), Vector3f(0.0f, 0.0f, 15.0f)},
        // In world space, with the emitter turned 90 degrees about z: the
        // world's +y is the emitter's +x.
        {"world velocity up 1",
         [](ParticleSystem& s) {
             VelocityModule& v = s.GetVelocityModule();
             v.enabled = true;
             v.inWorldSpace = true;
             v.x.SetScalar(0.0f);
             v.y.SetScalar(1.0f);
             v.z.SetScalar(0.0f);
         },
         Vector3f(0.0f, 0.0f, 0.0f), Vector3f(3.0f, 0.0f, 15.0f)},
    };
    const float half = std::sqrt(0.5f);
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeSystem(c.what);
        FindComponent<Transform>(system.GetGameObject())->SetRotation(Quaternionf(0.0f, 0.0f, half, half));
        InitialModule& initial = system.GetInitialModule();
        initial.startLifetime.SetScalar(3.0f);
        const AnimationCurve::KeyframeType low[1] = {Key(0.0f, 2.0f, 0.0f)}, high[1] = {Key(0.0f, 5.0f, 0.0f)};
        initial.startSpeed.minCurve.AssignKeys(low, low + 1);
        initial.startSpeed.maxCurve.AssignKeys(high, high + 1);
        initial.startSpeed.minMaxState = kMinMaxTwoScalars;
        initial.startSpeed.SetScalar(1.0f);
        c.change(system);
        Reread(system);
        ASSERT_TRUE(system.CanCull()) << c.what;
        // A frame reads the transform; the box holds for any particle.
        Frame(0.02f);
        ParticleBuffer& p = system.GetLiveBuffer();
        ASSERT_TRUE(p.SetCount(1));
        p.position[0] = Vector3f(100.0f, 100.0f, 100.0f);
        system.UpdateBounds(p);
        const ParticleSystemRuntime& runtime = system.GetRuntime();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(runtime.boundsMin[axis], c.low[axis] - 0.71f, 1e-4f) << c.what << " axis " << axis;
            EXPECT_NEAR(runtime.boundsMax[axis], c.high[axis] + 0.71f, 1e-4f) << c.what << " axis " << axis;
        }
    }
}

// ---- The lifetime chain ----------------------------------------------------------------------------------
TEST_F(ProceduralSimulation, TheLifetimeChainEndsAtASystemAlreadyOnIt)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    ParticleSystem& c = MakeSystem("C");
    a.GetInitialModule().startLifetime.SetScalar(2.0f);
    b.GetInitialModule().startLifetime.SetScalar(3.0f);
    c.GetInitialModule().startLifetime.SetScalar(7.0f);
    // Without the module nothing is chained.
    a.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&b);
    EXPECT_EQ(a.GetLongestLifetimeChain(), 2.0f);
    for (ParticleSystem* system : {&a, &b, &c})
        system->GetSubModule().enabled = true;
    // A and B name each other; A also names itself; B's death slot starts C.
    b.GetSubModule().subEmitterBirth1 = PPtr<ParticleSystem>(&a);
    a.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&a);
    EXPECT_EQ(a.GetLongestLifetimeChain(), 5.0f);
    EXPECT_EQ(b.GetLongestLifetimeChain(), 5.0f);
    b.GetSubModule().subEmitterDeath1 = PPtr<ParticleSystem>(&c);
    EXPECT_EQ(a.GetLongestLifetimeChain(), 12.0f);
    // The prewarm of such a system ends, over the chain's window; a system
    // that is its own sub-emitter (and B's) never emits by itself.
    ScopedParticleTime time;
    a.GetMainSettings().prewarm = true;
    a.GetEmissionModule().rate.SetScalar(10.0f);
    Restart(a);
    EXPECT_TRUE(a.GetRuntime().isSubEmitter);
    EXPECT_EQ(a.GetParticleCount(), 0u);
}

// ---- Beyond any frame ------------------------------------------------------------------------------------
// Each returns (a loop that never ends would stall the suite), with a state that makes sense.
TEST_F(ProceduralSimulation, AHugeCullATinyFixedStepAndAnEndlessLifetimeEachEndSoon)
{
    {
        // Culled for 10^7 s: the emission phase before the window counts its steps.
        ScopedParticleTime time;
        ParticleSystem& system = MakeSystem("Long cull");
        SmokeSettings(system);
        for (int i = 0; i < 10; ++i)
            Frame(0.02f);
        system.OnBecameInvisible();
        time.Advance(1e7);
        system.OnBecameVisible();
        EXPECT_NEAR(float(system.GetParticleCount()), 30.0f, 1.0f);
        EXPECT_GE(system.GetRuntime().time, 0.0f);
        EXPECT_LE(system.GetRuntime().time, 5.0f);
    }
    {
        // The smallest "Fixed Timestep" the time manager keeps: 30000 steps of prewarm.
        ScopedParticleTime time(0.0001f);
        ASSERT_EQ(time.Get().GetFixedDeltaTime(), 0.0001f);
        ParticleSystem& system = MakeSystem("Tiny steps");
        SmokeSettings(system);
        system.GetMainSettings().prewarm = true;
        Restart(system);
        EXPECT_NEAR(float(system.GetParticleCount()), 30.0f, 1.0f);
    }
    {
        // A prewarm over the longest lifetime a read keeps.
        ScopedParticleTime time;
        ParticleSystem& system = MakeSystem("Endless");
        SmokeSettings(system);
        system.GetMainSettings().prewarm = true;
        system.GetMainSettings().lengthInSec = 0.1f;
        system.GetInitialModule().startLifetime.SetScalar(1e8f);
        Restart(system);
        const ParticleBuffer& p = system.GetLiveBuffer();
        EXPECT_GT(p.Count(), 0u);
        EXPECT_LE(p.Count(), 1000u);
        for (uint32_t i = 0; i < p.Count(); ++i)
            ASSERT_TRUE(std::isfinite(p.position[i].z) && std::isfinite(p.lifetime[i])) << i;
        Frame(0.02f);
    }
}
