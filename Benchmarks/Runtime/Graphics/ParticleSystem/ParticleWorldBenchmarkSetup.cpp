/*
 * Brings up the object model, the Bullet physics kit and the time and physics managers once per
 * process, then lays static boxes in the resulting dynamics scene. Making a field runs that
 * start-up itself, so a benchmark needs no call beforehand. The field's destructor releases its
 * shapes through the same scene, so the scene has to outlive the field.
 */
#include "Benchmarks/Runtime/Graphics/ParticleSystem/ParticleWorldBenchmarkSetup.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

DECLARE_CLASS_ENTRY(Transform)

void StartParticleWorldBenchmark()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetPhysicsKit(&GetBulletPhysicsKit());
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(kInputEntries, kInputEntryCount)
        .Add(kDynamicsEntries, kDynamicsEntryCount)
        .Add(kParticleSystemEntries, kParticleSystemEntryCount);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    SetManagerPtrInContext(kTimeManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                             TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    SetManagerPtrInContext(kPhysicsManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                PhysicsManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    GetPhysicsManager().FinishLoad(0);
}

BenchmarkBoxField::BenchmarkBoxField()
{
    // Has to come first, since the loop below needs a dynamics scene to create shapes in.
    StartParticleWorldBenchmark();
    // The remainder gives the column and the integer division the row: box 37 stands at x 14, z 6.
    for (int i = 0; i < 100; ++i)
        shapes.push_back(GetDynamicsScene()->CreateStaticShape(
            KitShapeDesc(), Vector3f(float(i % 10) * 2.0f, -1.0f, float(i / 10) * 2.0f), Quaternionf::identity()));
}

BenchmarkBoxField::~BenchmarkBoxField()
{
    for (KitShape* shape : shapes)
        GetDynamicsScene()->ReleaseStaticShape(shape);
}
