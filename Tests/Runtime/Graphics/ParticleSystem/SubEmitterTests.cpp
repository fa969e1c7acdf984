// The sub-emitter module through the frame of all systems (the jobs queue,
// the main thread emits after them) and the main thread's simulation: a
// birth rate along the parent's path at steps of 0.03 s, the start delay,
// a death burst at the last position along the last velocity, the second
// birth slot moving up to accumulator 0, the queue's capacity, and
// systems that name themselves or each other.
#include <cmath>
#include <cstdint>

#include "ParticleTestEnvironment.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
class SubEmitters : public ParticleFixture
{
protected:
    // One parent particle from the origin along +x at 1 unit a second,
    // living lifetime seconds, without gravity.
    ParticleSystem& MakeParent(float lifetime)
    {
        ParticleSystem& parent = MakeSystem("Parent");
        InitialModule& initial = parent.GetInitialModule();
        initial.gravityModifier = 0.0f;
        initial.startLifetime.SetScalar(lifetime);
        initial.startSpeed.SetScalar(1.0f);
        GetTransform(parent.GetGameObject())->SetRotation(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
        SetBurst(parent, 1);
        parent.GetMainSettings().looping = false;
        parent.GetMainSettings().lengthInSec = 0.1f;
        parent.GetSubModule().enabled = true;
        Restart(parent);
        return parent;
    }
    // A sub-system whose particles live long and do not move by themselves.
    ParticleSystem& MakeSub(const char* name)
    {
        ParticleSystem& sub = MakeSystem(name);
        InitialModule& initial = sub.GetInitialModule();
        initial.gravityModifier = 0.0f;
        initial.startLifetime.SetScalar(100.0f);
        initial.startSpeed.SetScalar(0.0f);
        return sub;
    }
    static void SetBurst(ParticleSystem& system, uint16_t count)
    {
        EmissionModule& emission = system.GetEmissionModule();
        emission.burstCountUsed = 1;
        emission.burstTime[0] = 0.0f;
        emission.burstCount[0] = count;
    }
    static void Frames(int count, float dt = 0.03f)
    {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
};
} // namespace

TEST_F(SubEmitters, ABirthRateOfTenUnderAOneSecondParentGivesAboutTenAlongItsPath)
{
    ParticleSystem& parent = MakeParent(1.0f);
    ParticleSystem& trail = MakeSub("Trail");
    trail.GetEmissionModule().rate.SetScalar(10.0f);
    parent.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&trail);
    // Frames of 0.03 s, one step each, until the parent particle is gone.
    Frames(40);
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    const ParticleBuffer& p = trail.GetLiveBuffer();
    EXPECT_GE(p.Count(), 9u);
    EXPECT_LE(p.Count(), 11u);
    // Spread along the path from x 0 to 1, not bunched at the steps.
    float lowest = 2.0f, highest = -1.0f;
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        EXPECT_NEAR(p.position[i].y, 0.0f, 1e-4f);
        lowest = std::min(lowest, p.position[i].x);
        highest = std::max(highest, p.position[i].x);
    }
    EXPECT_LT(lowest, 0.15f);
    EXPECT_GT(highest, 0.85f);
    // A sub-emitter never emits by itself.
    EXPECT_TRUE(trail.GetRuntime().isSubEmitter);
    EXPECT_TRUE(trail.GetRuntime().stopEmission);
}

TEST_F(SubEmitters, AStartDelayOfHalfASecondGivesNoneInTheParticlesFirstHalfSecond)
{
    ParticleSystem& parent = MakeParent(1.0f);
    ParticleSystem& trail = MakeSub("Trail");
    trail.GetEmissionModule().rate.SetScalar(10.0f);
    trail.GetMainSettings().startDelay = 0.5f;
    parent.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(&trail);
    // 0.48 s of the particle's life.
    Frames(16);
    EXPECT_EQ(trail.GetParticleCount(), 0u);
    Frames(24);
    EXPECT_GE(trail.GetParticleCount(), 4u);
    EXPECT_LE(trail.GetParticleCount(), 6u);
    for (uint32_t i = 0; i < trail.GetParticleCount(); ++i)
        EXPECT_GE(trail.GetLiveBuffer().position[i].x, 0.45f);
}

TEST_F(SubEmitters, ADeathBurstStartsAtTheLastPositionAlongTheLastVelocity)
{
    ParticleSystem& parent = MakeParent(0.5f);
    ParticleSystem& splash = MakeSub("Splash");
    splash.GetInitialModule().startSpeed.SetScalar(2.0f);
    // Not moving the new particles on, so their start is what is seen.
    splash.GetMainSettings().speed = 0.0f;
    SetBurst(splash, 20);
    parent.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&splash);
    Frames(20);
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    const ParticleBuffer& p = splash.GetLiveBuffer();
    ASSERT_EQ(p.Count(), 20u);
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        EXPECT_NEAR(p.position[i].x, 0.5f, 0.03f) << i;
        EXPECT_NEAR(p.position[i].y, 0.0f, 1e-4f) << i;
        EXPECT_NEAR(p.position[i].z, 0.0f, 1e-4f) << i;
        // The sub-system's +z turned onto the parent's direction.
        EXPECT_NEAR(p.velocity[i].x, 2.0f, 1e-4f) << i;
        EXPECT_NEAR(p.velocity[i].y, 0.0f, 1e-4f) << i;
        EXPECT_NEAR(p.velocity[i].z, 0.0f, 1e-4f) << i;
    }
}

TEST_F(SubEmitters, WithTheFirstBirthSlotEmptyTheSecondUsesAccumulatorZero)
{
    ParticleSystem& parent = MakeParent(1.0f);
    ParticleSystem& trail = MakeSub("Trail");
    trail.GetEmissionModule().rate.SetScalar(10.0f);
    SubModule& sub = parent.GetSubModule();
    sub.subEmitterBirth1 = PPtr<ParticleSystem>(&trail);
    EXPECT_EQ(sub.CountUsableBirthSubEmitters(), 1);
    ParticleSystem* birth[SubModule::kSlotsPerKind] = {};
    ASSERT_EQ(sub.GetBirthSubEmitters(birth), 1);
    EXPECT_EQ(birth[0], &trail);
    ParticleSystem* all[SubModule::kSlotCount];
    sub.GetAllSubEmitters(all);
    EXPECT_EQ(all[0], nullptr);
    EXPECT_EQ(all[1], &trail);
    // Born at the end of the first step, the particle then lives one step of 0.03 s.
    Frames(2);
    const ParticleBuffer& p = parent.GetLiveBuffer();
    ASSERT_EQ(p.Count(), 1u);
    EXPECT_EQ(p.numEmitAccumulators, 1);
    // A third of a particle after 0.03 s of a rate of 10, carried in accumulator 0.
    EXPECT_NEAR(p.emitAccumulator[0][0], 0.3f, 0.05f);
    Frames(38);
    EXPECT_GE(trail.GetParticleCount(), 9u);
}

TEST_F(SubEmitters, TheQueueDropsWhatComesPastItsCapacity)
{
    // The capacity's estimate: the live count, each step's emission, and
    // their running sum, plus 5 (no emission here: 4 steps of 30 alive).
    ParticleSystem& parent = MakeSystem("Parent");
    ParticleBuffer& p = parent.GetLiveBuffer();
    p.SetCount(30);
    EXPECT_EQ(parent.EstimateParticleEvents(0.1f), 30u + 4u * 30u + 5u);
    // A death burst of 1 for each of 2000 particles that die together: at
    // most 1024 sub-emissions a frame.
    ParticleSystem& many = MakeSystem("Many");
    many.GetInitialModule().gravityModifier = 0.0f;
    many.GetInitialModule().startLifetime.SetScalar(0.02f);
    many.GetInitialModule().maxNumParticles = 4000;
    SetBurst(many, 2000);
    many.GetSubModule().enabled = true;
    ParticleSystem& splash = MakeSub("Splash");
    splash.GetInitialModule().maxNumParticles = 100000;
    SetBurst(splash, 1);
    many.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&splash);
    Restart(many);
    Frame(0.03f);
    EXPECT_EQ(many.GetParticleCount(), 2000u);
    Frame(0.03f);
    EXPECT_EQ(many.GetParticleCount(), 0u);
    EXPECT_EQ(splash.GetParticleCount(), 1024u);
    // Past the queue's capacity an emission is dropped on the spot.
    ParticleSystemRuntime& runtime = many.GetRuntime();
    runtime.FreeFrameData();
    many.GetSubModule().BuildSubEmitterData(runtime);
    runtime.deferSubEmissions = true;
    runtime.pendingSubEmissionCapacity = 3;
    runtime.pendingSubEmissions.reserve(3);
    ParticleBuffer& own = many.GetLiveBuffer();
    own.SetCount(1);
    own.position[0] = own.velocity[0] = own.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 5; ++i)
        many.FireSubEmitters(kSubEmitterDeath, own, 0);
    EXPECT_EQ(runtime.pendingSubEmissions.size(), 3u);
}

TEST_F(SubEmitters, SystemsThatNameThemselvesOrEachOtherEndEveryFrame)
{
    // One names itself in every slot; two name each other.
    ParticleSystem& self = MakeParent(0.2f);
    ParticleSystem& a = MakeParent(0.2f);
    ParticleSystem& b = MakeParent(0.2f);
    for (ParticleSystem* system : {&self, &a, &b})
    {
        system->GetEmissionModule().rate.SetScalar(50.0f);
        system->GetMainSettings().looping = true;
        system->GetCollisionModule().enabled = true;
        system->GetCollisionModule().type = CollisionModule::kPlanes;
    }
    SubModule& own = self.GetSubModule();
    own.subEmitterBirth = own.subEmitterBirth1 = own.subEmitterCollision = own.subEmitterCollision1 =
        own.subEmitterDeath = own.subEmitterDeath1 = PPtr<ParticleSystem>(&self);
    a.GetSubModule().subEmitterBirth = a.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&b);
    b.GetSubModule().subEmitterBirth = b.GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(&a);
    for (int frame = 0; frame < 1000; ++frame)
        Frame(1.0f / 60.0f);
    // The main thread's simulation emits at once, bounded in depth.
    for (ParticleSystem* system : {&self, &a, &b})
    {
        system->Simulate(2.0f, true);
        EXPECT_LE(system->GetParticleCount(), uint32_t(system->GetInitialModule().maxNumParticles));
    }
}
