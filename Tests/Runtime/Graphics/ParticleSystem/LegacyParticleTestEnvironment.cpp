/*
 * Start-up code registers the classes and hooks once per process; the fixture then gives each test
 * new managers, a clock at zero and an empty record of collision messages. A frame moves the clock
 * value, lets the time manager read it and then updates the emitters. A collision message reaches
 * a listener through a registered callback, which records two names and runs an optional action.
 */
#include "LegacyParticleTestEnvironment.h"

#include <cstring>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletCooking.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/TestSupport/FunctionClock.h"
#include "Tests/TestSupport/TestEnvironment.h"

DECLARE_CLASS_ENTRY(Transform)

namespace
{
// Both casts rest on the registration in StartLegacyParticles: the callback is tied to the
// listener's class, and its data is declared as a game object.
void HearParticleCollision(Object* receiver, int, MessageData& data)
{
    const Component* component = static_cast<Component*>(receiver);
    const GameObject* other = static_cast<GameObject*>(data.GetObject());
    HeardParticleCollisions().push_back(std::string(component->GetGameObject().GetName()) + " " +
                                        (other != nullptr ? other->GetName() : "null"));
    // The names are already copied into the list, so neither object is read here once the action
    // has run.
    if (ParticleCollisionAction())
        ParticleCollisionAction()();
}

void RegisterListener()
{
    RegisterNativeClass(ParticleCollisionListener::kClassID, Component::kClassID, "MonoBehaviour",
                        sizeof(ParticleCollisionListener), &ProduceDouble<ParticleCollisionListener>, false);
}

int ListenerEntry()
{
    RegisterInitializeClass(ParticleCollisionListener::kClassID, &RegisterListener, nullptr, nullptr, nullptr);
    return ParticleCollisionListener::kClassID;
}

// Seconds since the fixture was made. It is a global because the installed clock is a plain
// function that takes no arguments.
double gNow = 0.0;
double Clock() { return gNow; }

void StartLegacyParticles()
{
    SetPhysicsKit(&GetBulletPhysicsKit());
    SetPhysicsSDK(&GetBulletCookingKit());
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_QualitySettings)
        .Add(kInputEntries, kInputEntryCount)
        .Add(kGameCodeEntries, kGameCodeEntryCount)
        .Add(kFiltersEntries, kFiltersEntryCount)
        .Add(kDynamicsEntries, kDynamicsEntryCount)
        .Add(kParticleSystemEntries, kParticleSystemEntryCount)
        .Add(&ListenerEntry);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    // The callback is registered before the handler table is built, so that the table can include
    // it.
    RegisterMessageCallback(ParticleCollisionListener::kClassID, kOnParticleCollision, &HearParticleCollision,
                            kGameObjectClassID);
    BuildMessageHandlerTable();
    InstallFunctionClock(&Clock);
    InstallDelayedObjectDestruction();
    // The particle module's hooks and the generators a level load re-seeds.
    kParticleSystemModule.install();
}

// The initializer runs while the program loads, so the start-up function is queued without any
// test naming it.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartLegacyParticles);

template <class T>
T* MakeManager(ManagerSlot slot)
{
    T* manager = static_cast<T*>(CreateObjectFromClassID(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    manager->Reset();
    SetManagerPtrInContext(slot, manager);
    return manager;
}
} // namespace

std::vector<std::string>& HeardParticleCollisions()
{
    // A local static is built on first use, so callers do not depend on the order in which globals
    // are initialized.
    static std::vector<std::string> heard;
    return heard;
}

std::function<void()>& ParticleCollisionAction()
{
    static std::function<void()> action;
    return action;
}

Particle MakeParticle(const Vector3f& position, const Vector3f& velocity, float energy, float startEnergy)
{
    // The empty braces zero every field that is not set below.
    Particle p{};
    p.position = position;
    p.velocity = velocity;
    p.size = 1.0f;
    p.energy = energy;
    p.startEnergy = startEnergy;
    p.color = ColorRGBA8(255, 255, 255, 255);
    return p;
}

LegacyParticleFixture::LegacyParticleFixture()
{
    HeardParticleCollisions().clear();
    ParticleCollisionAction() = nullptr;
    // The clock goes back to zero before the time manager is made, or time left from an earlier
    // test would enter its first frames.
    gNow = 0.0;
    time = MakeManager<TimeManager>(kTimeManager);
    time->ResetTime();
    // The first frame and the one after the reset take no time.
    time->Update();
    time->Update();
    physics = MakeManager<PhysicsManager>(kPhysicsManager);
    physics->FinishLoad(0);
    delayedCalls = MakeManager<DelayedCallManager>(kDelayedCallManager);
}

LegacyParticleFixture::~LegacyParticleFixture()
{
    // The action outlives the test body, so locals it captured by reference are gone by now; it is
    // dropped before the sweep can cause another message.
    ParticleCollisionAction() = nullptr;
    sweep.Sweep();
    SetManagerPtrInContext(kTimeManager, nullptr);
    SetManagerPtrInContext(kPhysicsManager, nullptr);
    SetManagerPtrInContext(kDelayedCallManager, nullptr);
}

EllipsoidParticleEmitter& LegacyParticleFixture::MakeEmitter(const char* name, const char* companion,
                                                            const char* another, const char* third)
{
    // The first null ends the list, so companions must be given without gaps. With only
    // "ParticleAnimator" given, the nulls of the two defaults follow it; with all three given, the
    // last argument ends the list.
    GameObject& gameObject = CreateGameObject(name, "EllipsoidParticleEmitter", companion, another, third, nullptr);
    EllipsoidParticleEmitter& emitter = *static_cast<EllipsoidParticleEmitter*>(
        FindComponentOfClass(gameObject, kEllipsoidParticleEmitterClassID));
    // Equal minimum and maximum values leave no random spread, so energy and size are exactly 1.
    emitter.SetEmission(0.0f, 0.0f);
    emitter.SetEllipsoid(Vector3f(0.0f, 0.0f, 0.0f));
    emitter.SetMinEnergy(1.0f);
    emitter.SetMaxEnergy(1.0f);
    emitter.SetMinSize(1.0f);
    emitter.SetMaxSize(1.0f);
    emitter.SetEmitterVelocityScale(0.0f);
    return emitter;
}

ParticleAnimator& LegacyParticleFixture::AnimatorOf(ParticleEmitter& emitter)
{
    // The result is not checked, so the emitter must have been made with this companion.
    return *FindComponent<ParticleAnimator>(emitter.GetGameObject());
}

WorldParticleCollider& LegacyParticleFixture::ColliderOf(ParticleEmitter& emitter)
{
    return *FindComponent<WorldParticleCollider>(emitter.GetGameObject());
}

Transform& LegacyParticleFixture::TransformOf(Component& component)
{
    return *FindComponent<Transform>(component.GetGameObject());
}

GameObject& LegacyParticleFixture::MakeFloor(const char* name, float top)
{
    GameObject& gameObject = CreateGameObject(name, "BoxCollider", nullptr);
    // The box is 1 high and centred on its position: for top = 2 the centre is at 1.5 and the box
    // spans 1 to 2.
    FindComponent<Transform>(gameObject)->SetPosition(Vector3f(0.0f, top - 0.5f, 0.0f));
    FindComponent<BoxCollider>(gameObject)->SetSize(Vector3f(20.0f, 1.0f, 20.0f));
    return gameObject;
}

void LegacyParticleFixture::ListenOn(GameObject& gameObject)
{
    Component* listener =
        static_cast<Component*>(CreateObjectFromClassID(ParticleCollisionListener::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentInternal(listener);
}

void LegacyParticleFixture::Frame(double dt)
{
    // The clock moves first so that the time manager measures dt, and the emitters come last so
    // that they see the new frame's time.
    gNow += dt;
    time->Update();
    ParticleEmitter::UpdateAll();
}
