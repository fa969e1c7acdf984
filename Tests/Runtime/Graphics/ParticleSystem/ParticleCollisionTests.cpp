// The collision module against a recording raycast interface whose world
// is the ground y = 0 (and, for the planes, a plane transform at the
// origin): the response's bounce, slide and stop; energy loss and the kill
// speed with the sub-emitters' order; every particle raycast at quality 0,
// a moving window of static-only raycasts and the cache at 1 and 2; no ray
// at budget 0 while cached planes still answer; plane transforms that are
// missing; a particle moving along the surface at quality 0; no raycast
// interface; hostile cell sizes and positions.
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "ParticleTestEnvironment.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// Answers every segment crossing y = 0 from above with the crossing point
// and the normal (0, 1, 0), or with a fixed hit when one is set; keeps every
// call (jobs call it at once).
class RecordingRaycast : public IRaycast
{
public:
    struct Call
    {
        std::vector<RaycastSegment> segments;
        uint32_t layerMask;
        bool staticOnly;
    };

    // Hits are packed at the front of the caller's array and may be fewer than the segments, so
    // each one carries j, the position of its segment in this batch. That is not the segment's own
    // index field, which names the particle.
    uint32_t BatchedRaycast(const dynamic_array<RaycastSegment>& segments, dynamic_array<RaycastSegmentHit>& hits,
                            uint32_t layerMask, bool staticOnly) override
    {
        // The lock covers the whole answer because several jobs may push into calls at once. The
        // order of calls from different systems is therefore the order in which their jobs arrive,
        // and a test may rely on it only when it steps one system at a time.
        std::lock_guard<std::mutex> lock(m_Lock);
        calls.push_back({std::vector<RaycastSegment>(segments.begin(), segments.end()), layerMask, staticOnly});
        uint32_t count = 0;
        // The loop also ends when the caller's hit array is full, so a caller that sizes it too
        // small loses the later hits without any error.
        for (uint32_t j = 0; j < segments.size() && count < hits.size(); ++j)
        {
            const RaycastSegment& s = segments[j];
            // A fixed hit answers each segment, even one that never comes near the ground. The
            // crossing test below is bypassed.
            if (fixedHit)
            {
                hits[count++] = {j, fixedPoint, fixedNormal};
                continue;
            }
            // A start exactly on the ground counts as above it, an end exactly on the ground does
            // not count as crossed. A NaN height fails the comparisons and gives no hit, and the
            // divisor below is strictly positive.
            if (!(s.start.y >= 0.0f && s.end.y < 0.0f))
                continue;
            // For a segment from y = 0.05 to y = -0.05, t is 0.05 / 0.1 = 0.5, so the hit lies
            // half-way along it.
            const float t = s.start.y / (s.start.y - s.end.y);
            hits[count++] = {j, s.start + (s.end - s.start) * t, Vector3f(0.0f, 1.0f, 0.0f)};
        }
        return count;
    }

    std::vector<Call> calls;
    bool fixedHit = false;
    Vector3f fixedPoint;
    Vector3f fixedNormal;

private:
    std::mutex m_Lock;
};

// Installs a raycast interface for the test's length.
class ScopedRaycast
{
public:
    // The initializer reads the current interface before the body replaces it. Scopes may nest as
    // long as they end in reverse order, each putting back what it found.
    explicit ScopedRaycast(IRaycast* raycast) : m_Previous(GetRaycastInterface()) { SetRaycastInterface(raycast); }
    ~ScopedRaycast() { SetRaycastInterface(m_Previous); }

private:
    IRaycast* m_Previous;
};

// Builds colliding systems on the shared particle fixture and steps them by hand: MakeColliding,
// then AddParticle, then PrepareStep and UpdateParticles for each step. Tests that set a raycast
// budget do so between those last two calls.
class ParticleCollision : public ParticleFixture
{
protected:
    // A system colliding as given, without gravity.
    ParticleSystem& MakeColliding(int type, int quality = 0)
    {
        ParticleSystem& system = MakeSystem();
        system.GetInitialModule().gravityModifier = 0.0f;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = type;
        collision.quality = quality;
        return system;
    }
    // One more particle at position moving at velocity, living 1 s of 2.
    static uint32_t AddParticle(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity)
    {
        ParticleBuffer& p = system.GetLiveBuffer();
        const uint32_t i = p.Count();
        // The count grows first because the writes below index the arrays at i, which is beyond
        // the old count.
        p.SetCount(i + 1);
        p.position[i] = position;
        p.velocity[i] = velocity;
        // With no animated velocity and no gravity, the path of a step is velocity times the step,
        // which the expected positions below are computed from.
        p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.rotation[i] = 0.0f;
        p.size[i] = 1.0f;
        p.color[i] = ColorRGBA8(255, 255, 255, 255);
        p.randomSeed[i] = i;
        // One second remaining outlasts the four steps of 0.05 s that the longest of the
        // hand-stepped tests runs, so a particle that disappears was killed by its collision and
        // not by its age.
        p.lifetime[i] = 1.0f;
        p.startLifetime[i] = 2.0f;
        return i;
    }
    // What the update preparation builds for a step on a job: the planes,
    // the sub-emitter lists and a queue of capacity room.
    static void PrepareStep(ParticleSystem& system, uint32_t room = 64)
    {
        ParticleSystemRuntime& runtime = system.GetRuntime();
        // Sub-emissions are queued in pendingSubEmissions instead of being carried out during the
        // step, which is what lets a test read their order afterwards.
        runtime.deferSubEmissions = true;
        runtime.FreeFrameData();
        system.GetSubModule().BuildSubEmitterData(runtime);
        // The capacity and the reservation are set to the same room, so that the queue has the
        // memory for as many entries as the step is told it may add.
        runtime.pendingSubEmissionCapacity = room;
        runtime.pendingSubEmissions.reserve(room);
        system.GetCollisionModule().Prepare(system.GetMainSettings(), runtime);
    }
    // A plane transform at the origin, facing up.
    Transform& MakePlane(const char* name = "Plane")
    {
        return *GetTransform(CreateGameObject(name, "Transform", nullptr));
    }

    // Declared before the scope that installs it, so it is built first and destroyed last. In the
    // other order the installed interface would outlive the recorder it points to.
    RecordingRaycast raycast;
    ScopedRaycast installed{&raycast};
};

const float kCollisionStep = 0.05f;
// From 0.05 above the ground at (1, -2, 0): half-way through the step it lands.
const Vector3f kStart(0.0f, 0.05f, 0.0f);
const Vector3f kFall(1.0f, -2.0f, 0.0f);
} // namespace

TEST_F(ParticleCollision, BounceOneMirrorsBounceZeroSlidesAndDampenOneStopsAtTheContact)
{
    // With kFall coming in at (1, -2, 0), the expected velocity is (1 - dampen, 2 * bounce * (1 -
    // dampen), 0). For bounce 0.5 and dampen 0.5 that is 1 * 0.5 = 0.5 along the surface and 2 *
    // 0.5 * 0.5 = 0.5 away from it.
    const struct
    {
        float bounce, dampen;
        Vector3f velocity;
    } cases[] = {
        {1.0f, 0.0f, Vector3f(1.0f, 2.0f, 0.0f)},
        {0.0f, 0.0f, Vector3f(1.0f, 0.0f, 0.0f)},
        {1.0f, 1.0f, Vector3f(0.0f, 0.0f, 0.0f)},
        {0.5f, 0.5f, Vector3f(0.5f, 0.5f, 0.0f)},
    };
    // The world's ground and the plane at the origin are the same surface, so one table of
    // velocities holds for both types. Only the contact point differs.
    for (int type : {CollisionModule::kWorld, CollisionModule::kPlanes})
        for (const auto& c : cases)
        {
            ParticleSystem& system = MakeColliding(type);
            Transform& plane = MakePlane();
            system.GetCollisionModule().planes[0] = PPtr<Transform>(&plane);
            system.GetCollisionModule().bounce = c.bounce;
            system.GetCollisionModule().dampen = c.dampen;
            AddParticle(system, kStart, kFall);
            PrepareStep(system);
            system.UpdateParticles(0, kCollisionStep);
            const ParticleBuffer& p = system.GetLiveBuffer();
            // An assertion, not an expectation: the lines below read index 0, which must not
            // happen on an empty buffer.
            ASSERT_EQ(p.Count(), 1u) << type << " " << c.bounce << " " << c.dampen;
            EXPECT_NEAR(p.velocity[0].x, c.velocity.x, 1e-5f) << type << " " << c.bounce << " " << c.dampen;
            EXPECT_NEAR(p.velocity[0].y, c.velocity.y, 1e-5f) << type << " " << c.bounce << " " << c.dampen;
            EXPECT_NEAR(p.velocity[0].z, 0.0f, 1e-6f);
            // The world's ray meets y = 0 after half of the step, at x = 0.025, and the particle
            // is left 0.00001 above it. The plane stops it at height 0.01: it falls 0.04 at speed
            // 2, which takes 0.02 s, and at speed 1 along x that gives x = 0.02.
            if (c.dampen == 1.0f)
            {
                // Stopped where it met the surface (the world's contact half-way
                // along the step, the plane's one radius above it).
                const Vector3f contact = type == CollisionModule::kWorld ? Vector3f(0.025f, 0.00001f, 0.0f)
                                                                          : Vector3f(0.02f, 0.01f, 0.0f);
                EXPECT_NEAR(p.position[0].x, contact.x, 1e-5f) << type;
                EXPECT_NEAR(p.position[0].y, contact.y, 1e-5f) << type;
            }
            else
                EXPECT_GE(p.position[0].y, 0.0f) << type << " " << c.bounce;
        }
}

TEST_F(ParticleCollision, EnergyLossOneKillsAtTheFirstContact)
{
    ParticleSystem& system = MakeColliding(CollisionModule::kWorld);
    system.GetCollisionModule().energyLossOnCollision = 1.0f;
    AddParticle(system, kStart, kFall);
    // This one falls from 1 to 0.9 in the step, so its ray ends above the ground and gets no hit.
    AddParticle(system, Vector3f(3.0f, 1.0f, 0.0f), kFall);
    PrepareStep(system);
    system.UpdateParticles(0, kCollisionStep);
    // The one that met the ground is gone, the other falls on.
    ASSERT_EQ(system.GetParticleCount(), 1u);
    // The survivor was added at index 1 and is read at index 0, because the killed particle's
    // place has been filled. Its x of 3 + 1 * 0.05 shows which of the two is left.
    EXPECT_FLOAT_EQ(system.GetLiveBuffer().position[0].x, 3.0f + kCollisionStep);
}

TEST_F(ParticleCollision, AParticleBelowTheKillSpeedDiesAfterItsCollisionSubEmittersFire)
{
    ParticleSystem& system = MakeColliding(CollisionModule::kWorld);
    ParticleSystem& onHit = MakeSystem("On hit");
    ParticleSystem& onDeath = MakeSystem("On death");
    // The burst of 3 at time 0 is the count that both queue entries are expected to carry.
    for (ParticleSystem* sub : {&onHit, &onDeath})
    {
        sub->GetEmissionModule().burstCountUsed = 1;
        sub->GetEmissionModule().burstTime[0] = 0.0f;
        sub->GetEmissionModule().burstCount[0] = 3;
    }
    SubModule& subModule = system.GetSubModule();
    subModule.enabled = true;
    subModule.subEmitterCollision = PPtr<ParticleSystem>(&onHit);
    subModule.subEmitterDeath = PPtr<ParticleSystem>(&onDeath);
    // The slide leaves a speed of 1, below 1.5.
    system.GetCollisionModule().bounce = 0.0f;
    // The limit is compared with the speed after the response. The incoming speed of about 2.24 is
    // above 1.5, so a check made before the collision would let the particle live.
    system.GetCollisionModule().minKillSpeed = 1.5f;
    AddParticle(system, kStart, kFall);
    PrepareStep(system);
    system.UpdateParticles(0, kCollisionStep);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    const dynamic_array<PendingSubEmission>& queue = system.GetRuntime().pendingSubEmissions;
    // Two entries for one particle: dying of the kill speed must not suppress the collision's own
    // emission, and the collision comes first in the queue.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].kind, kSubEmitterCollision);
    EXPECT_EQ(queue[1].kind, kSubEmitterDeath);
    // Both see the particle after the collision: on the ground, sliding along x.
    for (const PendingSubEmission& e : queue)
    {
        EXPECT_EQ(e.count, 3u);
        EXPECT_NEAR(e.position.y, 0.00001f, 1e-5f);
        EXPECT_NEAR(e.velocity.x, 1.0f, 1e-5f);
        EXPECT_NEAR(e.velocity.y, 0.0f, 1e-5f);
    }
    // A faster slide lives on.
    system.GetCollisionModule().minKillSpeed = 0.5f;
    // The slide still leaves a speed of 1. It is the limit, lowered to 0.5, that lets this
    // particle live. The buffer was empty, so a count of 1 after the step means this one survived.
    AddParticle(system, kStart, kFall);
    PrepareStep(system);
    system.UpdateParticles(0, kCollisionStep);
    EXPECT_EQ(system.GetParticleCount(), 1u);
}

TEST_F(ParticleCollision, QualityZeroRaycastsEveryParticleAgainstAllCollidersAlongItsStep)
{
    ParticleSystem& system = MakeColliding(CollisionModule::kWorld, 0);
    system.GetCollisionModule().collidesWith = 0x5u;
    for (int i = 0; i < 5; ++i)
        AddParticle(system, Vector3f(float(i), 1.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    PrepareStep(system);
    // A budget of 1 is below the five particles, so finding all five segments in one call shows
    // that quality 0 does not heed the budget.
    system.GetRuntime().raycastBudget = 1;
    system.UpdateParticles(0, kCollisionStep);
    ASSERT_EQ(raycast.calls.size(), 1u);
    const RecordingRaycast::Call& call = raycast.calls[0];
    EXPECT_FALSE(call.staticOnly);
    EXPECT_EQ(call.layerMask, 0x5u);
    ASSERT_EQ(call.segments.size(), 5u);
    for (uint32_t i = 0; i < 5; ++i)
    {
        // The index ties a segment to its particle. At quality 0 the two numberings agree because
        // no particle is left out.
        EXPECT_EQ(call.segments[i].index, i);
        EXPECT_FLOAT_EQ(call.segments[i].start.y, 1.0f);
        EXPECT_FLOAT_EQ(call.segments[i].end.y, 1.0f - kCollisionStep);
    }
}

TEST_F(ParticleCollision, MediumAndLowQualityRaycastStaticCollidersInAWindowThatMovesByTheBudget)
{
    for (int quality : {1, 2})
    {
        // The recorder is shared by both qualities, so it is emptied to make the count of calls at
        // the end belong to one of them.
        raycast.calls.clear();
        ParticleSystem& system = MakeColliding(CollisionModule::kWorld, quality);
        for (int i = 0; i < 5; ++i)
            AddParticle(system, Vector3f(float(i), 1.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
        // With five particles and a budget of 2 the third window holds only particle 4: a window
        // stops at the last particle instead of wrapping, and the next step begins again at 0.
        const std::vector<std::vector<uint32_t>> windows = {{0, 1}, {2, 3}, {4}, {0, 1}};
        for (const std::vector<uint32_t>& window : windows)
        {
            PrepareStep(system);
            // The budget is given anew for each step because the step uses it up: 2 - 2 = 0 is
            // left after a full window, 2 - 1 = 1 after the window of particle 4 alone.
            system.GetRuntime().raycastBudget = 2;
            system.UpdateParticles(0, kCollisionStep);
            ASSERT_FALSE(raycast.calls.empty()) << quality;
            const RecordingRaycast::Call& call = raycast.calls.back();
            EXPECT_TRUE(call.staticOnly) << quality;
            std::vector<uint32_t> cast;
            for (const RaycastSegment& s : call.segments)
                cast.push_back(s.index);
            // The vectors are compared whole, so a wrong order or an extra particle fails as well
            // as a missing one.
            EXPECT_EQ(cast, window) << quality;
            // The ray reaches four cells of 0.5 along the path.
            EXPECT_FLOAT_EQ(call.segments[0].start.y - call.segments[0].end.y, 2.0f) << quality;
            // The budget left for a later step of the frame.
            EXPECT_EQ(system.GetRuntime().raycastBudget, 2 - int(window.size())) << quality;
        }
        // One call per step: a window's segments travel in a single batch.
        EXPECT_EQ(raycast.calls.size(), windows.size()) << quality;
    }
}

TEST_F(ParticleCollision, AtBudgetZeroNoRayIsCastButCachedPlanesStillAnswer)
{
    ParticleSystem& system = MakeColliding(CollisionModule::kWorld, 1);
    // A particle high above the ground leaves a plane in the cache for its cell and direction.
    AddParticle(system, Vector3f(0.2f, 1.0f, 0.2f), Vector3f(0.0f, -1.0f, 0.0f));
    PrepareStep(system);
    // One ray is enough for the one particle. It reaches from y = 1 down to y = -1, far beyond the
    // step's end at 0.95, and so finds the ground that the particle itself has not met yet.
    system.GetRuntime().raycastBudget = 1;
    system.UpdateParticles(0, kCollisionStep);
    ASSERT_EQ(raycast.calls.size(), 1u);
    EXPECT_EQ(system.GetCollisionModule().GetPlaneCache().GetCount(), 1u);
    // Later a particle crossing the ground falls through that cell (cells
    // are 0.5 wide and 2 high) without any budget.
    ParticleBuffer& p = system.GetLiveBuffer();
    // The velocity is still (0, -1, 0) from the first step, so the particle goes from 0.02 to
    // -0.03 and crosses the cached plane. The x and z of 0.3 share a cell with the earlier 0.2,
    // and the direction is unchanged too.
    p.position[0] = Vector3f(0.3f, 0.02f, 0.3f);
    PrepareStep(system);
    system.GetRuntime().raycastBudget = 0;
    system.UpdateParticles(0, kCollisionStep);
    // The total is still the one call from the first step, so the bounce checked next can only
    // come from the cache.
    EXPECT_EQ(raycast.calls.size(), 1u);
    EXPECT_NEAR(p.velocity[0].y, 1.0f, 1e-5f);
    EXPECT_GE(p.position[0].y, 0.0f);
    // A cached plane counts only for a particle that crosses it in this step.
    p.position[0] = Vector3f(0.3f, 0.5f, 0.3f);
    // The bounce turned the velocity upwards, so it is set down again. From 0.5 the particle
    // reaches 0.45, short of the plane at 0, and must keep its velocity.
    p.velocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
    PrepareStep(system);
    system.GetRuntime().raycastBudget = 0;
    system.UpdateParticles(0, kCollisionStep);
    EXPECT_FLOAT_EQ(p.velocity[0].y, -1.0f);
}

TEST_F(ParticleCollision, AMissingPlaneTransformIsLeftOutAndTheOthersKeepTheirOrder)
{
    ParticleSystem& system = MakeColliding(CollisionModule::kPlanes);
    Transform& floor = MakePlane("Floor");
    Transform& wall = MakePlane("Wall");
    // A plane passes through its transform's position and faces along the transform's up axis, so
    // position and rotation together place the wall.
    wall.SetPosition(Vector3f(0.0f, 0.0f, 2.0f));
    // Its up axis turned towards -z: the plane z = 2 facing the origin.
    wall.SetRotation(Quaternionf(-0.70710677f, 0.0f, 0.0f, 0.70710677f));
    Transform& gone = MakePlane("Gone");
    CollisionModule& collision = system.GetCollisionModule();
    collision.planes[1] = PPtr<Transform>(&floor);
    collision.planes[2] = PPtr<Transform>(&gone);
    collision.planes[4] = PPtr<Transform>(&wall);
    // Destroyed after slot 2 was given its pointer, so Prepare finds a slot that was assigned but
    // whose object is gone. The reference must not be used after this.
    DestroyGameObjectHierarchy(gone.GetGameObject());
    collision.Prepare(system.GetMainSettings(), system.GetRuntime());
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    // Slots 1 and 4 end up as planes 0 and 1: the unassigned and dead slots between them leave no
    // gaps.
    ASSERT_EQ(runtime.collisionPlaneCount, 2u);
    EXPECT_NEAR(runtime.collisionPlanes[0].normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(runtime.collisionPlanes[0].d, 0.0f, 1e-6f);
    EXPECT_NEAR(runtime.collisionPlanes[1].normal.z, -1.0f, 1e-6f);
    // A point p on the plane satisfies dot(normal, p) + d = 0. With normal (0, 0, -1) and p = (0,
    // 0, 2) that is -2 + d = 0, so d = 2, and the origin lies on the positive side.
    EXPECT_NEAR(runtime.collisionPlanes[1].d, 2.0f, 1e-5f);
}

TEST_F(ParticleCollision, AtQualityZeroAParticleMovingAlongTheSurfaceIsLeftAsItIs)
{
    ParticleSystem& system = MakeColliding(CollisionModule::kWorld, 0);
    // The world answers with a surface the particle's path runs along.
    raycast.fixedHit = true;
    // The recorder's own ground would not answer here, since the path never goes below y = 0, so
    // the hit is forced. The velocity has no part along this normal, which leaves a time of impact
    // with nothing to divide by.
    raycast.fixedPoint = Vector3f(0.5f, 0.0f, 0.0f);
    raycast.fixedNormal = Vector3f(0.0f, 1.0f, 0.0f);
    AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f));
    PrepareStep(system);
    system.UpdateParticles(0, kCollisionStep);
    const ParticleBuffer& p = system.GetLiveBuffer();
    ASSERT_EQ(p.Count(), 1u);
    // The full step of 1 * 0.05 is travelled, as if there had been no hit.
    EXPECT_FLOAT_EQ(p.position[0].x, kCollisionStep);
    EXPECT_FLOAT_EQ(p.position[0].y, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity[0].x, 1.0f);
    EXPECT_FLOAT_EQ(p.velocity[0].y, 0.0f);
}

TEST_F(ParticleCollision, WithoutARaycastInterfaceNothingCollidesWithTheWorld)
{
    // Nested inside the fixture's scope: it takes the recorder out for this test and puts it back
    // before the fixture restores what was there earlier.
    ScopedRaycast none(nullptr);
    ParticleSystem& system = MakeColliding(CollisionModule::kWorld, 0);
    AddParticle(system, kStart, kFall);
    PrepareStep(system);
    system.UpdateParticles(0, kCollisionStep);
    EXPECT_TRUE(raycast.calls.empty());
    // The start and fall are those that bounce in the first test, so an unchanged downward
    // velocity means the ground was really not there.
    EXPECT_FLOAT_EQ(system.GetLiveBuffer().velocity[0].y, kFall.y);
}

TEST_F(ParticleCollision, HostileCellSizesAndPositionsCollideWithNothingAndStayInRange)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInfinity = std::numeric_limits<float>::infinity();
    // Dividing a position by these cell sizes gives infinity, NaN, a mirrored cell or zero, so
    // none of them yields a usable cell number.
    for (float cell : {0.0f, -1.0f, kNaN, kInfinity})
        for (int quality : {0, 1})
        {
            raycast.calls.clear();
            ParticleSystem& system = MakeColliding(CollisionModule::kWorld, quality);
            system.GetCollisionModule().voxelSize = cell;
            AddParticle(system, Vector3f(kNaN, 1.0f, 0.0f), kFall);
            AddParticle(system, Vector3f(0.0f, kInfinity, 0.0f), kFall);
            // A valid particle beside the two broken ones shows that they do not take it down with
            // them.
            AddParticle(system, kStart, kFall);
            for (int step = 0; step < 3; ++step)
            {
                PrepareStep(system);
                system.GetRuntime().raycastBudget = 3;
                system.UpdateParticles(0, kCollisionStep);
            }
            // All three must still be there, the broken ones included. The check after it adds up
            // the six coordinates, because one NaN or infinity among them is enough to make the
            // sum not finite.
            EXPECT_EQ(system.GetParticleCount(), 3u) << cell << " " << quality;
            // Only numbers reach the raycasts.
            for (const RecordingRaycast::Call& call : raycast.calls)
                for (const RaycastSegment& s : call.segments)
                    EXPECT_TRUE(std::isfinite(s.start.x + s.start.y + s.start.z + s.end.x + s.end.y + s.end.z))
                        << cell << " " << quality;
        }
}

// Uses the fixture's Frame in place of PrepareStep and UpdateParticles, so preparation, jobs and
// collision run in the order of a real frame.
TEST_F(ParticleCollision, InTheFrameTheWorldCollisionKeepsEveryParticleAboveTheGround)
{
    ParticleSystem& system = MakeColliding(CollisionModule::kWorld, 0);
    EmissionModule& emission = system.GetEmissionModule();
    emission.burstCountUsed = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstCount[0] = 10;
    system.GetInitialModule().gravityModifier = 1.0f;
    // Particles are kept in world space, so their y can be compared directly with the ground at y
    // = 0 although the system is moved and rotated.
    system.GetMainSettings().moveWithTransform = false;
    GetTransform(system.GetGameObject())->SetPosition(Vector3f(0.0f, 0.5f, 0.0f));
    // Thrown along -y from 0.5 above the ground: every particle lands and stays above it.
    GetTransform(system.GetGameObject())->SetRotation(Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f));
    Restart(system);
    for (int frame = 0; frame < 60; ++frame)
    {
        Frame(1.0f / 60.0f);
        const ParticleBuffer& p = system.GetLiveBuffer();
        for (uint32_t i = 0; i < p.Count(); ++i)
            ASSERT_GE(p.position[i].y, 0.0f) << frame << " " << i;
    }
    // The loop above would also pass with no particles at all. The full ten and the recorded
    // raycasts rule that out.
    EXPECT_EQ(system.GetParticleCount(), 10u);
    EXPECT_FALSE(raycast.calls.empty());
}

TEST_F(ParticleCollision, CollidingSystemsAndTheirSubEmittersGiveTheSameParticlesAtAnyWorkerCount)
{
    // One entry per worker count, the run without workers first, as the reference for the others.
    std::vector<std::vector<uint8_t>> results;
    for (int workers : {0, 1, 4, 8})
    {
        CreateJobScheduler(workers);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 6; ++i)
        {
            // Systems 0 to 2 collide with the world and 3 to 5 with planes, each group going
            // through the qualities 0, 1 and 2.
            ParticleSystem& system = MakeColliding(i < 3 ? CollisionModule::kWorld : CollisionModule::kPlanes, i % 3);
            system.GetMainSettings().randomSeed = 200 + i;
            // Seeding follows the change of randomSeed because it takes the new value from the
            // main settings. Fixed seeds are what make the runs comparable.
            system.GetInitialModule().Seed(system.GetMainSettings());
            system.GetInitialModule().gravityModifier = 1.0f;
            system.GetInitialModule().startLifetime.SetScalar(1.5f);
            system.GetEmissionModule().rate.SetScalar(40.0f + 10.0f * i);
            system.GetShapeModule().enabled = true;
            system.GetCollisionModule().bounce = 0.5f;
            system.GetCollisionModule().energyLossOnCollision = 0.3f;
            GetTransform(system.GetGameObject())->SetPosition(Vector3f(float(i), 1.0f, 0.0f));
            system.GetCollisionModule().planes[0] = PPtr<Transform>(&MakePlane());
            ParticleSystem& sub = MakeSystem("Sub");
            sub.GetInitialModule().startLifetime.SetScalar(0.5f);
            sub.GetEmissionModule().rate.SetScalar(20.0f);
            sub.GetEmissionModule().burstCountUsed = 1;
            sub.GetEmissionModule().burstCount[0] = 3;
            SubModule& subModule = system.GetSubModule();
            subModule.enabled = true;
            // One system serves birth, collision and death, so emissions of all three kinds land
            // in the same buffer and a change in their order shows in its bytes.
            subModule.subEmitterBirth = subModule.subEmitterCollision = subModule.subEmitterDeath = PPtr<ParticleSystem>(&sub);
            Restart(system);
            systems.push_back(&system);
            systems.push_back(&sub);
        }
        for (int frame = 0; frame < 90; ++frame)
            Frame(1.0f / 60.0f);
        // Raw bytes are compared, without a tolerance, so even a last-bit difference from adding
        // in another order counts. The systems are visited in creation order, which lines the
        // bytes up between runs.
        std::vector<uint8_t> bytes;
        for (ParticleSystem* system : systems)
        {
            const ParticleBuffer& p = system->GetLiveBuffer();
            const uint8_t* b = reinterpret_cast<const uint8_t*>(p.position.data());
            bytes.insert(bytes.end(), b, b + p.Count() * sizeof(Vector3f));
            b = reinterpret_cast<const uint8_t*>(p.velocity.data());
            bytes.insert(bytes.end(), b, b + p.Count() * sizeof(Vector3f));
        }
        EXPECT_FALSE(bytes.empty());
        results.push_back(bytes);
        // The systems go before the scheduler they ran on, and before the next run, whose frames
        // would otherwise update them as well.
        for (ParticleSystem* system : systems)
            DestroyGameObjectHierarchy(system->GetGameObject());
        DestroyJobScheduler();
    }
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_TRUE(results[i] == results[0]) << "run " << i << " differs from the run without workers";
}
