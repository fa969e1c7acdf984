// One system's frames (sub-steps, start delay, capacity, the end of a
// non-looping cycle) and the frame of all systems (the playing list, the
// job wait, the raycast budget, the same particles at any worker count).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ParticleTestEnvironment.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
using ParticleSystemUpdate = ParticleFixture;

// A burst of count particles at time 0.
void SetBurst(ParticleSystem& system, uint16_t count)
{
    EmissionModule& emission = system.GetEmissionModule();
    emission.burstCountUsed = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstCount[0] = count;
}
} // namespace

TEST_F(ParticleSystemUpdate, AFrameIsCutIntoEqualStepsOfAtMost30ms)
{
    const struct
    {
        float speed;
        int steps;
        float step;
    } cases[] = {{2.0f, 7, 0.2f / 7.0f}, {0.5f, 2, 0.025f}, {0.25f, 1, 0.025f}};
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeSystem();
        system.GetMainSettings().speed = c.speed;
        EXPECT_FLOAT_EQ(ParticleSystem::GetStepDeltaTime(c.speed * 0.1f), c.step) << c.speed;
        ParticleSystem::UpdateSystem(system, 0.1f, false);
        const ParticleSystemRuntime& runtime = system.GetRuntime();
        EXPECT_NEAR(runtime.time, c.steps * c.step, 1e-6f) << c.speed;
        EXPECT_LT(runtime.accumulatedTime, 1e-6f) << c.speed;
    }
}

TEST_F(ParticleSystemUpdate, ZeroSpeedOrAnEndlessFrameMovesNothing)
{
    const float kInfinity = std::numeric_limits<float>::infinity();
    for (float speed : {0.0f, kInfinity})
    {
        ParticleSystem& system = MakeSystem();
        SetBurst(system, 5);
        system.GetMainSettings().speed = speed;
        ParticleSystem::UpdateSystem(system, 0.1f, false);
        EXPECT_EQ(system.GetParticleCount(), 0u) << speed;
        EXPECT_EQ(system.GetRuntime().time, 0.0f) << speed;
    }
}

TEST_F(ParticleSystemUpdate, AHugeSpeedRunsABoundedNumberOfSteps)
{
    ParticleSystem& system = MakeSystem();
    system.GetMainSettings().speed = 1e9f;
    system.GetEmissionModule().rate.SetScalar(10.0f);
    ParticleSystem::UpdateSystem(system, 1.0f / 60.0f, false);
    // Each step lasts far beyond the particles' lives; the frame ends.
    EXPECT_LE(system.GetRuntime().loopCount, ParticleSystem::kMaxStepsPerFrame + 1);
    EXPECT_LE(system.GetParticleCount(), uint32_t(system.GetInitialModule().maxNumParticles));
}

TEST_F(ParticleSystemUpdate, TheStartDelayAbsorbsTheFirstFrames)
{
    ParticleSystem& system = MakeSystem();
    system.GetMainSettings().startDelay = 0.5f;
    Restart(system);
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    ParticleSystem::UpdateSystem(system, 0.2f, false);
    ParticleSystem::UpdateSystem(system, 0.2f, false);
    EXPECT_EQ(runtime.time, 0.0f);
    EXPECT_NEAR(runtime.delayRemaining, 0.1f, 1e-6f);
    ParticleSystem::UpdateSystem(system, 0.2f, false);
    EXPECT_EQ(runtime.delayRemaining, 0.0f);
    const float step = 0.2f / 7.0f;
    EXPECT_NEAR(runtime.time, 3.0f * step, 1e-6f);
    EXPECT_NEAR(runtime.accumulatedTime, 0.1f - 3.0f * step, 1e-6f);
}

TEST_F(ParticleSystemUpdate, NewParticlesBeyondTheCapacityAreDropped)
{
    const struct
    {
        int capacity;
        uint16_t requested;
        uint32_t kept;
    } cases[] = {{10, 15, 10}, {0, 15, 0}, {20, 15, 15}};
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeSystem();
        system.GetInitialModule().maxNumParticles = c.capacity;
        SetBurst(system, c.requested);
        ParticleSystem::UpdateSystem(system, 0.02f, false);
        EXPECT_EQ(system.GetParticleCount(), c.kept) << c.capacity;
    }
}

TEST_F(ParticleSystemUpdate, ANonLoopingSystemIsSilentInItsLastStepThenLeavesTheList)
{
    // Steps of 1/64 s reach 1 s exactly: 10/64 per step, 9.84 after 63 steps.
    ParticleSystem& system = MakeSystem();
    ParticleSystemMainSettings& settings = system.GetMainSettings();
    settings.looping = false;
    settings.lengthInSec = 1.0f;
    system.GetEmissionModule().rate.SetScalar(10.0f);
    system.GetInitialModule().startLifetime.SetScalar(0.5f);
    Restart(system);
    for (int frame = 0; frame < 32; ++frame)
        Frame(1.0f / 32.0f);
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    EXPECT_TRUE(runtime.stopEmission);
    EXPECT_TRUE(runtime.stopped);
    EXPECT_EQ(runtime.time, 1.0f);
    ASSERT_GT(system.GetParticleCount(), 0u);
    EXPECT_GE(system.GetPlayingIndex(), 0);
    // The particles die out within their lifetime; then the system leaves the list.
    for (int frame = 0; frame < 20 && system.GetParticleCount() != 0; ++frame)
    {
        EXPECT_GE(system.GetPlayingIndex(), 0);
        Frame(1.0f / 32.0f);
    }
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetPlayingIndex(), -1);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemUpdate, TheLastStepOfANonLoopingCycleEmitsNothing)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystemMainSettings& settings = system.GetMainSettings();
    settings.looping = false;
    settings.lengthInSec = 1.0f;
    system.GetEmissionModule().rate.SetScalar(10.0f);
    system.GetInitialModule().startLifetime.SetScalar(100.0f);
    Restart(system);
    for (int frame = 0; frame < 40; ++frame)
        Frame(1.0f / 32.0f);
    // The 64th step would have brought the tenth particle.
    EXPECT_EQ(system.GetParticleCount(), 9u);
}

TEST_F(ParticleSystemUpdate, ASystemLeavingTheListDuringTheBeginSkipsNone)
{
    ParticleSystem* systems[4];
    for (ParticleSystem*& system : systems)
        system = &MakeSystem();
    GameObject* owner = systems[0]->GetGameObjectPtr();
    systems[0]->SetGameObjectInternal(nullptr);
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::SyncJobs();
    EXPECT_EQ(systems[0]->GetPlayingIndex(), -1);
    // The last system moved into the freed slot and was prepared and run there.
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(systems[i]->GetRuntime().time, 0.02f, 1e-6f) << i;
    systems[0]->SetGameObjectInternal(owner);
}

TEST_F(ParticleSystemUpdate, PendingJobsAreFinishedWhateverTheDeltaTimeReadsLater)
{
    ParticleSystem& system = MakeSystem();
    SetBurst(system, 3);
    // No time manager exists here: its delta time reads as 0 when the sync comes.
    ParticleSystem::BeginUpdateAll(0.02f);
    EXPECT_TRUE(ParticleSystem::AreJobsPending());
    ParticleSystem::SyncJobs();
    EXPECT_FALSE(ParticleSystem::AreJobsPending());
    EXPECT_EQ(system.GetParticleCount(), 3u);
    // A paused frame starts nothing.
    ParticleSystem::BeginUpdateAll(0.00005f);
    EXPECT_FALSE(ParticleSystem::AreJobsPending());
}

TEST_F(ParticleSystemUpdate, ABurstParticleStartsWithTheStartValues)
{
    ParticleSystem& system = MakeSystem();
    SetBurst(system, 1);
    InitialModule& initial = system.GetInitialModule();
    initial.startSpeed.SetScalar(2.0f);
    initial.startSize.SetScalar(0.5f);
    initial.startLifetime.SetScalar(3.0f);
    ParticleSystem::UpdateSystem(system, 0.02f, false);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    const ParticleBuffer& p = system.GetLiveBuffer();
    // Born at the end of the step: no age, no motion yet, along the emitter's z.
    EXPECT_EQ(p.lifetime[0], 3.0f);
    EXPECT_EQ(p.startLifetime[0], 3.0f);
    EXPECT_EQ(p.size[0], 0.5f);
    EXPECT_EQ(p.velocity[0].z, 2.0f);
    EXPECT_EQ(p.position[0].z, 0.0f);
    EXPECT_EQ(p.color[0].GetUInt32(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(NormalizedAge(p, 0), 0.0f);
}

TEST_F(ParticleSystemUpdate, GravityPullsAndAParticleBornMidStepAgesByItsShare)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().gravityModifier = 1.0f;
    system.GetInitialModule().startSpeed.SetScalar(0.0f);
    system.GetEmissionModule().rate.SetScalar(2.0f / 0.02f); // two particles per 0.02 s step
    system.GetRuntime().emissionState.accumulator = 0.0f;
    ParticleSystem::UpdateSystem(system, 0.02f, false);
    ASSERT_EQ(system.GetParticleCount(), 2u);
    const ParticleBuffer& p = system.GetLiveBuffer();
    // k = 0 is born at the step's end; k = 1 half a step before it, and has fallen for that half.
    float ages[2] = {1.0f - p.lifetime[0], 1.0f - p.lifetime[1]};
    if (ages[0] > ages[1])
        std::swap(ages[0], ages[1]);
    EXPECT_NEAR(ages[0], 0.0f, 1e-6f);
    EXPECT_NEAR(ages[1], 0.01f, 1e-6f);
    const float fallen = std::min(p.velocity[0].y, p.velocity[1].y);
    EXPECT_NEAR(fallen, -9.81f * 0.01f, 1e-5f);
}

TEST_F(ParticleSystemUpdate, ALifetimeOfZeroGivesAnAgeOfZeroNotNaN)
{
    ParticleBuffer buffer;
    ASSERT_TRUE(buffer.SetCount(1));
    buffer.startLifetime[0] = 0.0f;
    buffer.lifetime[0] = 0.0f;
    EXPECT_EQ(NormalizedAge(buffer, 0), 0.0f);
    buffer.startLifetime[0] = 2.0f;
    buffer.lifetime[0] = 0.5f;
    EXPECT_FLOAT_EQ(NormalizedAge(buffer, 0), 0.75f);

    // A lifetime curve at 0 (its scalar is checked, its keys are not) starts
    // a burst particle that lives until the next step with a start of 0.
    ParticleSystem& system = MakeSystem();
    SetBurst(system, 1);
    MinMaxCurve& lifetime = system.GetInitialModule().startLifetime;
    lifetime.minMaxState = kMinMaxCurve;
    const AnimationCurve::KeyframeType keys[2] = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    lifetime.maxCurve.AssignKeys(keys, keys + 2);
    lifetime.BuildPolynomials();
    ParticleSystem::UpdateSystem(system, 0.02f, false);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    EXPECT_EQ(system.GetLiveBuffer().startLifetime[0], 0.0f);
    EXPECT_EQ(NormalizedAge(system.GetLiveBuffer(), 0), 0.0f);
    ParticleSystem::UpdateSystem(system, 0.02f, false);
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST(RaycastBudget, HighQualityTakesItsCountAndLowQualityCastsEveryFifthFrame)
{
    RaycastBudgetEntry entries[3] = {
        {true, true, 0, 50, 0, 0, 0, 0}, // high: its whole count, whatever the budget
        {true, true, 1, 3, 1, 0, 0, 0},  // medium: shares the budget
        {true, true, 1, 20, 1, 0, 0, 0},
    };
    DistributeRaycastBudget(entries, 3, 10);
    EXPECT_EQ(entries[0].budget, 50);
    EXPECT_EQ(entries[1].budget, 3);
    EXPECT_EQ(entries[2].budget, 7);

    RaycastBudgetEntry low = {true, true, 2, 40, 0, 0, 0, 0};
    std::string casting;
    for (int frame = 1; frame <= 10; ++frame)
    {
        DistributeRaycastBudget(&low, 1, 100);
        casting += low.budget > 0 ? 'x' : '.';
    }
    EXPECT_EQ(casting, "....x....x");
}

// The frame shares the quality level's budget between all systems that
// collide with the world: high quality takes its count outside the share,
// the others split what is left, and a system without world collision casts none.
TEST_F(ParticleSystemUpdate, TheFramesRaycastBudgetIsSharedByTheCollidingSystems)
{
    ScopedObjectOf<QualitySettings> quality;
    quality->Reset();
    quality->GetLevelsForEditing()[size_t(quality->GetCurrentIndex())].particleRaycastBudget = 10;
    SetManagerPtrInContext(kQualitySettings, quality.get());
    const struct
    {
        bool world;
        int quality;
        uint32_t particles;
        int budget;
    } cases[] = {{true, 0, 50, 50}, {true, 1, 3, 3}, {true, 1, 20, 7}, {false, 1, 40, 0}, {true, 1, 0, 0}};
    std::vector<ParticleSystem*> systems;
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeSystem();
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = c.world ? CollisionModule::kWorld : CollisionModule::kPlanes;
        collision.quality = c.quality;
        ParticleBuffer& p = system.GetLiveBuffer();
        ASSERT_TRUE(p.SetCount(c.particles));
        for (uint32_t i = 0; i < c.particles; ++i)
        {
            p.position[i] = p.velocity[i] = p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            p.lifetime[i] = p.startLifetime[i] = 100.0f;
        }
        systems.push_back(&system);
    }
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::SyncJobs();
    SetManagerPtrInContext(kQualitySettings, nullptr);
    for (size_t i = 0; i < systems.size(); ++i)
        EXPECT_EQ(systems[i]->GetRuntime().raycastBudget, cases[i].budget) << "system " << i;
}

TEST(ParticleBuffer, OptionalArraysAreSwitchedOnWithTheirStartValues)
{
    ParticleBuffer buffer;
    ASSERT_TRUE(buffer.SetCount(0));
    ASSERT_TRUE(buffer.SetCount(2));
    buffer.SetUsesAxisOfRotation();
    buffer.SetUsesRotationalSpeed();
    EXPECT_EQ(buffer.axisOfRotation[1].y, 1.0f);
    EXPECT_EQ(buffer.rotationalSpeed[1], 0.0f);
    buffer.SetNumEmitAccumulators(2);
    buffer.SetNumEmitAccumulators(1);
    EXPECT_EQ(buffer.numEmitAccumulators, 1);
    EXPECT_EQ(buffer.emitAccumulator[1].size(), 2u);
    ASSERT_TRUE(buffer.SetCount(5));
    EXPECT_EQ(buffer.axisOfRotation.size(), 5u);
    EXPECT_EQ(buffer.emitAccumulator[0].size(), 5u);
}

TEST(ParticleBuffer, ACountNoMemoryHoldsLeavesTheBufferAsItWas)
{
    ParticleBuffer buffer;
    ASSERT_TRUE(buffer.SetCount(3));
    EXPECT_FALSE(buffer.SetCount(0xFFFFFFF0u));
    EXPECT_EQ(buffer.Count(), 3u);
    EXPECT_EQ(buffer.lifetime.size(), 3u);
}

// The same systems give the same bytes whether their jobs run on the main
// thread or on 1, 4 or 8 workers, with the velocity, force and limit
// modules switched on in some of them and none in the last.
TEST_F(ParticleSystemUpdate, TheParticlesAreTheSameAtAnyWorkerCount)
{
    std::vector<std::vector<uint8_t>> results;
    for (int workers : {0, 1, 4, 8})
    {
        CreateJobScheduler(workers);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 6; ++i)
        {
            ParticleSystem& system = MakeSystem();
            system.GetMainSettings().randomSeed = 100 + i;
            system.GetInitialModule().Seed(system.GetMainSettings());
            system.GetInitialModule().gravityModifier = 0.5f;
            system.GetInitialModule().startSpeed.minMaxState = kMinMaxTwoScalars;
            system.GetEmissionModule().rate.SetScalar(50.0f + 10.0f * i);
            SetBurst(system, 20);
            // The moving modules too; a force drawn every step takes its
            // own generator's numbers in the system's own order.
            system.GetVelocityModule().enabled = i % 2 == 0;
            system.GetVelocityModule().y.minMaxState = kMinMaxTwoScalars;
            system.GetForceModule().enabled = i % 3 != 2;
            system.GetForceModule().randomizePerFrame = i % 3 == 0;
            system.GetForceModule().x.minMaxState = kMinMaxTwoScalars;
            system.GetClampVelocityModule().enabled = i >= 3;
            system.GetClampVelocityModule().dampen = 0.5f;
            system.GetClampVelocityModule().separateAxis = i == 5;
            systems.push_back(&system);
        }
        // And one without a velocity-side module, stepped in one pass.
        {
            ParticleSystem& system = MakeSystem();
            system.GetMainSettings().randomSeed = 106;
            system.GetInitialModule().Seed(system.GetMainSettings());
            system.GetInitialModule().gravityModifier = 0.5f;
            system.GetInitialModule().startSpeed.minMaxState = kMinMaxTwoScalars;
            system.GetEmissionModule().rate.SetScalar(110.0f);
            SetBurst(system, 20);
            systems.push_back(&system);
        }
        for (int frame = 0; frame < 90; ++frame)
            Frame(1.0f / 60.0f);
        std::vector<uint8_t> bytes;
        for (ParticleSystem* system : systems)
        {
            const ParticleBuffer& p = system->GetLiveBuffer();
            auto add = [&bytes](const void* data, size_t size) {
                const uint8_t* b = static_cast<const uint8_t*>(data);
                bytes.insert(bytes.end(), b, b + size);
            };
            add(p.position.data(), p.Count() * sizeof(Vector3f));
            add(p.velocity.data(), p.Count() * sizeof(Vector3f));
            add(p.lifetime.data(), p.Count() * sizeof(float));
            add(p.randomSeed.data(), p.Count() * sizeof(uint32_t));
            EXPECT_GT(p.Count(), 40u);
        }
        results.push_back(bytes);
        ParticleSystem::SyncJobs();
        sweep.Sweep();
        DestroyJobScheduler();
    }
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_TRUE(results[i] == results[0]) << "worker count index " << i;
}

namespace
{
// In a process of its own, where no system took a seed before: two systems
// awoken as a load awakes them, one after the other. Each system's
// generator takes the next seed, then its shape module's generator.
void TwoSystemsWithoutASeed()
{
    uint32_t seeds[4];
    for (int k = 0; k < 2; ++k)
    {
        Object* object = CreateObjectFromClassID(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateAndRegister);
        object->FinishLoad(0);
        ParticleSystem& system = *static_cast<ParticleSystem*>(object);
        seeds[2 * k] = system.GetInitialModule().random.GetState().x;
        seeds[2 * k + 1] = system.GetShapeModule().random.GetState().x;
    }
    std::fprintf(stderr, "seeds %u %u %u %u\n", seeds[0], seeds[1], seeds[2], seeds[3]);
    std::_Exit(seeds[0] == 4920u && seeds[1] == 4921u && seeds[2] == 4922u && seeds[3] == 4923u ? 0 : 1);
}
} // namespace

TEST(ParticleSeeds, SystemsWithoutASeedTakeTheNextAutomaticOnes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TwoSystemsWithoutASeed(), ::testing::ExitedWithCode(0), "seeds 4920 4921 4922 4923");
    // A system that is never awoken keeps the words of seed 0.
    const InitialModule fresh;
    EXPECT_EQ(fresh.random.GetState(), (RandState{0u, 1u, 1812433254u, 1900727103u}));
}

TEST_F(ParticleSystemUpdate, LocalParticlesFeelGravityInTheEmittersSpace)
{
    const struct
    {
        bool moveWithTransform;
        Vector3f pull; // per unit of gravity, in the particles' space
    } cases[] = {
        // Turned 90 degrees about x, the emitter's local +z points down in the world.
        {true, Vector3f(0.0f, 0.0f, 1.0f)},
        {false, Vector3f(0.0f, -1.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeSystem();
        system.GetMainSettings().moveWithTransform = c.moveWithTransform;
        system.GetInitialModule().gravityModifier = 1.0f;
        system.GetInitialModule().startSpeed.SetScalar(0.0f);
        SetBurst(system, 1);
        const float half = std::sqrt(0.5f);
        FindComponent<Transform>(system.GetGameObject())->SetRotation(Quaternionf(half, 0.0f, 0.0f, half));
        Frame(0.02f);
        ASSERT_EQ(system.GetParticleCount(), 1u);
        Frame(0.02f);
        const Vector3f v = system.GetLiveBuffer().velocity[0];
        const float g = 9.81f * 0.02f;
        EXPECT_NEAR(v.x, c.pull.x * g, 1e-4f) << c.moveWithTransform;
        EXPECT_NEAR(v.y, c.pull.y * g, 1e-4f) << c.moveWithTransform;
        EXPECT_NEAR(v.z, c.pull.z * g, 1e-4f) << c.moveWithTransform;
    }
}

TEST_F(ParticleSystemUpdate, AFrameOfMoreWorkThanItCanTakeDropsTheRestOfItsTime)
{
    // 2^20 living particles and a frame of 100 steps: the 4th step would
    // pass 2^22 particle-steps, so 3 run.
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().maxNumParticles = 1 << 20;
    system.GetInitialModule().startLifetime.SetScalar(1000.0f);
    SetBurst(system, 0);
    ParticleBuffer& p = system.GetLiveBuffer();
    ASSERT_TRUE(p.SetCount(1u << 20));
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        p.position[i] = p.velocity[i] = p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.lifetime[i] = p.startLifetime[i] = 1000.0f;
    }
    ParticleSystem::UpdateSystem(system, 3.0f, false);
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    EXPECT_NEAR(runtime.time, 3 * 0.03f, 1e-4f);
    EXPECT_EQ(runtime.accumulatedTime, 0.0f);
    EXPECT_EQ(p.Count(), 1u << 20);
}
