// The fixed step of 10^3 falling and 10^3 sleeping bodies (kit step and pose
// write-back) against bare Bullet stepping the same bodies; 10^4 batched
// segments against as many Bullet ray tests over the same boxes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

DECLARE_CLASS_ENTRY(Transform)

namespace
{
const int kBodies = 1000;
const int kSegments = 10000;
const float kStep = 0.02f;

void StartDynamics()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetPhysicsKit(&GetBulletPhysicsKit());
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform).Add(kInputEntries, kInputEntryCount).Add(kDynamicsEntries, kDynamicsEntryCount);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    SetManagerPtrInContext(kTimeManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                             TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    SetManagerPtrInContext(kPhysicsManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                PhysicsManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    GetPhysicsManager().FinishLoad(0);
}

// Bare Bullet: a world of its own with the same bodies.
struct BareWorld
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape empty;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BareWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~BareWorld()
    {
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
    void AddBox(const btVector3& centre, const btVector3& halfExtents)
    {
        shapes.emplace_back(new btBoxShape(halfExtents));
        btCollisionObject* object = new btCollisionObject();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
        objects.emplace_back(object);
        world.addCollisionObject(object);
    }
};

void BM_FixedStepAgainstBareBullet(benchmark::State& state)
{
    StartDynamics();
    ObjectSweep sweep;
    PhysicsManager& physics = GetPhysicsManager();
    BareWorld bare;
    for (int i = 0; i < 2 * kBodies; ++i)
    {
        const Vector3f position(float(i % 50) * 2.0f, 1000.0f, float(i / 50) * 2.0f);
        GameObject& gameObject = CreateGameObject("Body", "Rigidbody", nullptr);
        FindComponent<Transform>(gameObject)->SetPosition(position);
        btRigidBody& reference = bare.AddBody(btVector3(position.x, position.y, position.z));
        // The second half rests.
        if (i >= kBodies)
        {
            FindComponent<Rigidbody>(gameObject)->GetActor()->PutToSleep();
            reference.setActivationState(ISLAND_SLEEPING);
        }
    }
    auto ours = [&] { physics.FixedUpdate(); };
    auto reference = [&] {
        bare.world.stepSimulation(kStep, 0);
        // What the write-back reads of each awake body.
        float sum = 0.0f;
        for (auto& object : bare.objects)
            if (object->isActive())
                sum += object->getWorldTransform().getOrigin().y();
        benchmark::DoNotOptimize(sum);
    };
    benchmark_support::CompareWithReference(state, ours, reference, 2.0 * kBodies);
}
BENCHMARK(BM_FixedStepAgainstBareBullet)->Unit(benchmark::kMicrosecond);

void BM_BatchedSegmentsAgainstRayTests(benchmark::State& state)
{
    StartDynamics();
    BareWorld bare;
    std::vector<KitShape*> boxes;
    for (int i = 0; i < 20; ++i)
    {
        const Vector3f centre(float(i % 5) * 4.0f, -1.0f, float(i / 5) * 4.0f);
        KitShapeDesc desc;
        boxes.push_back(GetDynamicsScene()->CreateStaticShape(desc, centre, Quaternionf::identity()));
        bare.AddBox(btVector3(centre.x, centre.y, centre.z), btVector3(0.5f, 0.5f, 0.5f));
    }
    bare.world.updateAabbs();
    dynamic_array<RaycastSegment> segments;
    for (int i = 0; i < kSegments; ++i)
    {
        const float x = float(i % 100) * 0.2f - 1.0f, z = float(i / 100) * 0.16f - 1.0f;
        segments.push_back(RaycastSegment{std::uint32_t(i), Vector3f(x, 0.0f, z), Vector3f(x, -0.6f, z)});
    }
    dynamic_array<RaycastSegmentHit> hits;
    hits.resize_uninitialized(segments.size());
    IRaycast& raycast = *GetRaycastInterface();
    auto ours = [&] { benchmark::DoNotOptimize(raycast.BatchedRaycast(segments, hits, ~0u, false)); };
    auto reference = [&] {
        int found = 0;
        for (const RaycastSegment& segment : segments)
        {
            const btVector3 from(segment.start.x, segment.start.y, segment.start.z);
            const btVector3 to(segment.end.x, segment.end.y, segment.end.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            bare.world.rayTest(from, to, result);
            found += result.hasHit() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    };
    benchmark_support::CompareWithReference(state, ours, reference, kSegments);
    for (KitShape* box : boxes)
        GetDynamicsScene()->ReleaseStaticShape(box);
}
BENCHMARK(BM_BatchedSegmentsAgainstRayTests)->Unit(benchmark::kMicrosecond);
} // namespace
