// The fixed step of 10^3 falling and 10^3 sleeping bodies (kit step and pose
// write-back) against bare Bullet stepping the same bodies (the scene's own
// world, stepped directly): the write-back should cost at most a fifth of
// the step (a ratio of 1.2 at most); 10^3 boxes resting on a plane with a
// handler of every collision message (kit step, touch reports and their
// dispatch) against bare Bullet stepping the same boxes: the reports and
// dispatch should cost at most half the step (a ratio of 1.5 at most);
// 10^4 batched segments against as many Bullet ray tests over the same
// boxes; 10^4 closest-hit ray casts through the physics manager (the
// script ray cast's native part) against as many Bullet ray tests.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletKitObjects.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

// Declares the RegisterClass_Transform entry whose address StartDynamics puts in its table.
DECLARE_CLASS_ENTRY(Transform)

namespace
{
// A component handling "OnCollisionStay" (class 114 here), so its body's
// touches are reported every step; the handler counts them.
class StayCounter : public Component
{
public:
    enum : int { kClassID = 114 };
    StayCounter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    // The owning object has to gather this value again once the counter is attached, which is why
    // the resting-box benchmark calls UpdateSupportedMessages after AddComponentInternal.
    std::uint32_t GetSupportedMessages() override { return 1; }
};
// Shared by all counters and growing through the timed steps too, so it must be zeroed just before
// the step whose messages are reported.
long gStays = 0;
void CountStay(Object*, int, MessageData&) { ++gStays; }
void RegisterStayCounter()
{
    RegisterNativeClass(StayCounter::kClassID, Component::kClassID, "MonoBehaviour", sizeof(StayCounter),
                        &ProduceDouble<StayCounter>, false);
}
// Has the shape a ClassEntryTable expects: it hands over the register function to be run later and
// returns the class ID.
int StayCounterEntry()
{
    RegisterInitializeClass(StayCounter::kClassID, &RegisterStayCounter, nullptr, nullptr, nullptr);
    return StayCounter::kClassID;
}

const int kBodies = 1000;
const int kSegments = 10000;
// Length in seconds of the steps the reference loops take. FixedUpdate is not passed it, so the
// ratios compare equal work only while the time manager's fixed step is the same length.
const float kStep = 0.02f;

// Each benchmark calls this first, and the library may enter a benchmark function more than once,
// so the static flag keeps the classes and managers to one set per process.
void StartDynamics()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The kit is chosen before the physics manager is created and before anything asks for the
    // dynamics scene.
    SetPhysicsKit(&GetBulletPhysicsKit());
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(kInputEntries, kInputEntryCount)
        .Add(kDynamicsEntries, kDynamicsEntryCount)
        .Add(&StayCounterEntry);
    // Classes have to be registered before the callback below can name StayCounter's ID and before
    // CreateObjectFromClassID can make the managers.
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    // The callback goes in before BuildMessageHandlerTable, so that the table is built with
    // CountStay in it.
    RegisterMessageCallback(StayCounter::kClassID, kOnCollisionStay, &CountStay, kCollisionMessageParameter);
    BuildMessageHandlerTable();
    SetManagerPtrInContext(kTimeManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                             TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    SetManagerPtrInContext(kPhysicsManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                PhysicsManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    GetPhysicsManager().FinishLoad(0);
}

// The Bullet world under the kit's main scene, to step without the engine.
btDiscreteDynamicsWorld& SceneWorld() { return static_cast<BulletScene*>(GetDynamicsScene())->GetWorld(); }

// Bare Bullet: a world of its own with the same bodies.
struct BareWorld
{
    // Members are built in this order and destroyed in reverse. The world takes pointers to the
    // four objects above it, so they must come first. Shapes precede objects so that a collision
    // object is freed before the shape it points to.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape empty;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BareWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    // The objects vector is destroyed before the world, whose own destructor walks the collision
    // objects still in it. Taking them out here keeps it from touching freed memory.
    ~BareWorld()
    {
        // upcast gives null for a plain collision object, such as the ones AddBox makes. A rigid
        // body needs removeRigidBody, which also clears it from the dynamics world's own body
        // lists.
        for (auto& object : objects)
            if (btRigidBody* body = btRigidBody::upcast(object.get()))
                world.removeRigidBody(body);
            else
                world.removeCollisionObject(object.get());
    }
    btRigidBody& AddBody(const btVector3& position)
    {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &empty, btVector3(1, 1, 1));
        btRigidBody* body = new btRigidBody(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        objects.emplace_back(body);
        world.addRigidBody(body);
        return *body;
    }
    // Adds an immovable box: a plain collision object has no mass and is not simulated, but ray
    // tests still find it.
    void AddBox(const btVector3& centre, const btVector3& halfExtents)
    {
        shapes.emplace_back(new btBoxShape(halfExtents));
        btCollisionObject* object = new btCollisionObject();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
        // Bullet does not take ownership, so the vector holds the object while the world keeps a
        // raw pointer. Growth of the vector moves the unique_ptr, not the object, so that pointer
        // stays good.
        objects.emplace_back(object);
        world.addCollisionObject(object);
    }
};

// Both loops step the same Bullet world, so they share the bodies' state and each continues from
// where the other left it.
void BM_FixedStepAgainstBareBullet(benchmark::State& state)
{
    StartDynamics();
    ObjectSweep sweep;
    PhysicsManager& physics = GetPhysicsManager();
    for (int i = 0; i < 2 * kBodies; ++i)
    {
        // Lays the bodies out 50 to a row, 2 apart, all at height 1000. Body 1234 is in column 34
        // of row 24, at x = 68, z = 48, and is one of the sleeping half.
        const Vector3f position(float(i % 50) * 2.0f, 1000.0f, float(i / 50) * 2.0f);
        GameObject& gameObject = CreateGameObject("Body", "Rigidbody", nullptr);
        FindComponent<Transform>(gameObject)->SetPosition(position);
        // The second half rests.
        if (i >= kBodies)
            FindComponent<Rigidbody>(gameObject)->GetActor()->PutToSleep();
    }
    btDiscreteDynamicsWorld& world = SceneWorld();
    auto ours = [&] { physics.FixedUpdate(); };
    auto reference = [&] {
        // With zero substeps Bullet takes one step of exactly kStep, with no time carried over
        // between calls, so each call does the same amount of stepping.
        world.stepSimulation(kStep, 0);
        // What the write-back reads of each awake body.
        float sum = 0.0f;
        // Sleeping bodies fail isActive and are passed over. The sum exists so that the reads have
        // a result the compiler must keep.
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->isActive())
                sum += objects[i]->getWorldTransform().getOrigin().y();
        benchmark::DoNotOptimize(sum);
    };
    // The count covers the sleeping bodies as well: 2000 per step.
    benchmark_support::CompareWithReference(state, ours, reference, 2.0 * kBodies);
}
BENCHMARK(BM_FixedStepAgainstBareBullet)->Unit(benchmark::kMicrosecond);

void BM_RestingBoxesReportsAgainstBareBullet(benchmark::State& state)
{
    StartDynamics();
    ObjectSweep sweep;
    PhysicsManager& physics = GetPhysicsManager();
    const float half = 0.5f;
    GameObject& plane = CreateGameObject("Plane", "Transform", nullptr);
    // The ground is 1 high and centred at -0.5, so its top lies at y = 0. Being 200 wide around
    // 50, it reaches from -50 to 150 in x and z, well past the boxes, which end at 93.
    FindComponent<Transform>(plane)->SetPosition(Vector3f(50.0f, -half, 50.0f));
    std::string error;
    BoxCollider& ground = *static_cast<BoxCollider*>(AddComponentByName(plane, "BoxCollider", error));
    ground.SetSize(Vector3f(200.0f, 1.0f, 200.0f));
    for (int i = 0; i < kBodies; ++i)
    {
        // Centres at y = 0.5 put the underside of a unit box on the ground's top. Rows of 32 with
        // a spacing of 3 keep the boxes apart, so they touch the ground and not each other: box
        // 100 is at x = 12, z = 9.
        const Vector3f position(float(i % 32) * 3.0f, half, float(i / 32) * 3.0f);
        GameObject& gameObject = CreateGameObject("Box", "Rigidbody", nullptr);
        FindComponent<Transform>(gameObject)->SetPosition(position);
        AddComponentByName(gameObject, "BoxCollider", error);
        StayCounter& counter = *static_cast<StayCounter*>(
            CreateObjectFromClassID(StayCounter::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject.AddComponentInternal(&counter);
        // The counter was attached through the internal call, so the object's supported messages
        // are refreshed by hand; they decide whether the collision message reaches the counter.
        gameObject.UpdateSupportedMessages();
        // Resting bodies that stay awake, so every step has every touch.
        FindComponent<Rigidbody>(gameObject)->GetActor()->WakeUp(1e9f);
    }
    btDiscreteDynamicsWorld& world = SceneWorld();
    // The first step makes the contacts. A stay message is for a touch that lasts from an earlier
    // step, so the counting waits for the second.
    physics.FixedUpdate();
    // One step's messages, to show every box is told.
    gStays = 0;
    physics.FixedUpdate();
    state.counters["stays per step"] = double(gStays);
    auto ours = [&] { physics.FixedUpdate(); };
    // The same world and boxes, stepped without the work FixedUpdate does around the simulation.
    auto reference = [&] { world.stepSimulation(kStep, 0); };
    benchmark_support::CompareWithReference(state, ours, reference, kBodies);
}
BENCHMARK(BM_RestingBoxesReportsAgainstBareBullet)->Unit(benchmark::kMicrosecond);

void BM_BatchedSegmentsAgainstRayTests(benchmark::State& state)
{
    StartDynamics();
    BareWorld bare;
    std::vector<KitShape*> boxes;
    for (int i = 0; i < 20; ++i)
    {
        // Twenty boxes in a 5 by 4 grid, 4 apart. With half extents of 0.5 their tops are at y =
        // -0.5.
        const Vector3f centre(float(i % 5) * 4.0f, -1.0f, float(i / 5) * 4.0f);
        KitShapeDesc desc;
        // The default description has to be the same box as the 0.5 half extents given to the bare
        // world below, or the two sides would be tested against different shapes.
        boxes.push_back(GetDynamicsScene()->CreateStaticShape(desc, centre, Quaternionf::identity()));
        bare.AddBox(btVector3(centre.x, centre.y, centre.z), btVector3(0.5f, 0.5f, 0.5f));
    }
    // Ray tests search the broadphase bounds, and this world is never stepped, which would
    // otherwise refresh them.
    bare.world.updateAabbs();
    dynamic_array<RaycastSegment> segments;
    for (int i = 0; i < kSegments; ++i)
    {
        // A 100 by 100 grid of short downward segments that ends 0.1 below the box tops, with hits
        // and misses mixed. Segment 705 is at x = 0, z = 0.12 and meets the first box at y = -0.5,
        // five sixths of the way down; segment 0 at x = -1, z = -1 passes beside it.
        const float x = float(i % 100) * 0.2f - 1.0f, z = float(i / 100) * 0.16f - 1.0f;
        segments.push_back(RaycastSegment{std::uint32_t(i), Vector3f(x, 0.0f, z), Vector3f(x, -0.6f, z)});
    }
    dynamic_array<RaycastSegmentHit> hits;
    // Room for one hit per segment, allocated outside the timed loop. The elements hold no
    // meaningful values until the batch writes them.
    hits.resize_uninitialized(segments.size());
    IRaycast& raycast = *GetRaycastInterface();
    auto ours = [&] { benchmark::DoNotOptimize(raycast.BatchedRaycast(segments, hits, ~0u, false)); };
    auto reference = [&] {
        int found = 0;
        for (const RaycastSegment& segment : segments)
        {
            const btVector3 from(segment.start.x, segment.start.y, segment.start.z);
            const btVector3 to(segment.end.x, segment.end.y, segment.end.z);
            // A fresh callback for each ray, because it keeps the closest fraction found so far
            // and would carry one ray's hit into the next.
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            bare.world.rayTest(from, to, result);
            found += result.hasHit() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    };
    benchmark_support::CompareWithReference(state, ours, reference, kSegments);
    // These shapes were created straight in the shared scene, which outlives the benchmark. Left
    // there, they would add to the boxes of later runs.
    for (KitShape* box : boxes)
        GetDynamicsScene()->ReleaseStaticShape(box);
}
BENCHMARK(BM_BatchedSegmentsAgainstRayTests)->Unit(benchmark::kMicrosecond);

void BM_ManagerRaycastsAgainstRayTests(benchmark::State& state)
{
    StartDynamics();
    ObjectSweep sweep;
    BareWorld bare;
    std::string error;
    for (int i = 0; i < 20; ++i)
    {
        // The same grid of boxes as in the batched benchmark, made here as game objects with
        // colliders so that the manager's query finds them.
        const Vector3f centre(float(i % 5) * 4.0f, -1.0f, float(i / 5) * 4.0f);
        GameObject& gameObject = CreateGameObject("Box", "Transform", nullptr);
        FindComponent<Transform>(gameObject)->SetPosition(centre);
        AddComponentByName(gameObject, "BoxCollider", error);
        bare.AddBox(btVector3(centre.x, centre.y, centre.z), btVector3(0.5f, 0.5f, 0.5f));
    }
    bare.world.updateAabbs();
    PhysicsManager& physics = GetPhysicsManager();
    const Vector3f down(0.0f, -1.0f, 0.0f);
    auto ours = [&] {
        int found = 0;
        RaycastHit hit;
        for (int i = 0; i < kSegments; ++i)
        {
            // The origins are those of the batched segments, worked out inside the loop on both
            // sides so that their cost falls on both.
            const Vector3f origin(float(i % 100) * 0.2f - 1.0f, 0.0f, float(i / 100) * 0.16f - 1.0f);
            // Straight down for 10 units, which matches the reference's end point at y = -10 and
            // passes right through a box's height from -0.5 to -1.5. The mask has all bits set, so
            // no layer is filtered out.
            found += physics.Raycast(Ray(origin, down), 10.0f, hit, ~0u) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    };
    auto reference = [&] {
        int found = 0;
        for (int i = 0; i < kSegments; ++i)
        {
            const btVector3 from(float(i % 100) * 0.2f - 1.0f, 0.0f, float(i / 100) * 0.16f - 1.0f);
            btCollisionWorld::ClosestRayResultCallback result(from, from + btVector3(0, -10, 0));
            bare.world.rayTest(from, from + btVector3(0, -10, 0), result);
            found += result.hasHit() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    };
    benchmark_support::CompareWithReference(state, ours, reference, kSegments);
}
BENCHMARK(BM_ManagerRaycastsAgainstRayTests)->Unit(benchmark::kMicrosecond);
} // namespace
