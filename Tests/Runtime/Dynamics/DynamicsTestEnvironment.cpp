/*
 * Brings up the object model and physics classes once per process, then gives each test its own
 * time and physics managers, whose world it can fill with bodies and step. StartDynamics sets the
 * kits, registers the classes and ties the collision and trigger messages to Hear, which appends
 * lines to the list behind HeardMessages. That list and the clock value are shared by the whole
 * process: the fixture resets the clock, but a test that counts messages has to clear the list
 * itself.
 */
#include "DynamicsTestEnvironment.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletCooking.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/FunctionClock.h"
#include "Tests/TestSupport/TestEnvironment.h"

DECLARE_CLASS_ENTRY(Transform)

namespace
{
const char* NameOf(const Object* object)
{
    const Component* component = dynamic_cast<const Component*>(object);
    return component != nullptr && component->GetGameObjectPtr() != nullptr ? component->GetGameObject().GetName()
                                                                             : "null";
}

// The message is a template argument, so each instantiation is a plain function that already knows
// its message name. A Crate told of an enter with swapped 0 is recorded as "Crate OnCollisionEnter
// A".
template <const MessageIdentifier* Message>
void Hear(Object* receiver, int, MessageData& data)
{
    std::string line = std::string(NameOf(receiver)) + " " + Message->messageName + " ";
    // The payload is a contact record or an object depending on the type, so the type must be
    // tested before either cast.
    if (data.type == kCollisionMessageParameter)
        line += reinterpret_cast<ContactRecord*>(data.data)->swapped != 0 ? "B" : "A";
    else
        line += NameOf(reinterpret_cast<Object*>(data.data));
    HeardMessages().push_back(line);
}

void RegisterListener()
{
    RegisterNativeClass(CollisionListener::kClassID, Component::kClassID, "MonoBehaviour", sizeof(CollisionListener),
                        &ProduceDouble<CollisionListener>, false);
}

int ListenerEntry()
{
    RegisterInitializeClass(CollisionListener::kClassID, &RegisterListener, nullptr, nullptr, nullptr);
    return CollisionListener::kClassID;
}

double gNow = 0.0;
double Clock() { return gNow; }

void StartDynamics()
{
    // Both kits have to be in place before the class initialization below, which starts physics
    // with whatever kit is set.
    SetPhysicsKit(&GetBulletPhysicsKit());
    SetPhysicsSDK(&GetBulletCookingKit());
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(kInputEntries, kInputEntryCount)
        .Add(kFiltersEntries, kFiltersEntryCount)
        .Add(kDynamicsEntries, kDynamicsEntryCount)
        .Add(&ListenerEntry);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    const int id = CollisionListener::kClassID;
    RegisterMessageCallback(id, kOnCollisionEnter, &Hear<&kOnCollisionEnter>, kCollisionMessageParameter);
    RegisterMessageCallback(id, kOnCollisionExit, &Hear<&kOnCollisionExit>, kCollisionMessageParameter);
    RegisterMessageCallback(id, kOnCollisionStay, &Hear<&kOnCollisionStay>, kCollisionMessageParameter);
    RegisterMessageCallback(id, kOnTriggerEnter, &Hear<&kOnTriggerEnter>, kColliderClassID);
    RegisterMessageCallback(id, kOnTriggerExit, &Hear<&kOnTriggerExit>, kColliderClassID);
    RegisterMessageCallback(id, kOnTriggerStay, &Hear<&kOnTriggerStay>, kColliderClassID);
    // Comes after the six registrations, so that the table is built with all of them present.
    BuildMessageHandlerTable();
    InstallFunctionClock(&Clock);
}

// The initializer hands StartDynamics over during static initialization; the pointer only gives
// that call a place to run.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartDynamics);
} // namespace

void SetDynamicsClock(double seconds) { gNow = seconds; }

std::vector<std::string>& HeardMessages()
{
    static std::vector<std::string> heard;
    return heard;
}

CollisionListener& AddCollisionListener(GameObject& gameObject, std::uint32_t supported)
{
    CollisionListener& listener = *static_cast<CollisionListener*>(
        CreateObjectFromClassID(CollisionListener::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Set before the component is added and the object's mask is refreshed, so that the refresh
    // sees this listener's value.
    listener.supported = supported;
    gameObject.AddComponentInternal(&listener);
    gameObject.UpdateSupportedMessages();
    return listener;
}

DynamicsFixture::DynamicsFixture()
{
    // The clock goes back first, so the new time manager does not start from the time an earlier
    // test left behind.
    SetDynamicsClock(0.0);
    time = static_cast<TimeManager*>(CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kTimeManager, time);
    physics = static_cast<PhysicsManager*>(
        CreateObjectFromClassID(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kPhysicsManager, physics);
    physics->FinishLoad(0);
}

DynamicsFixture::~DynamicsFixture()
{
    // Bodies first (made last), then the managers.
    sweep.Sweep();
}

Rigidbody& DynamicsFixture::MakeBody(const char* name, const Vector3f& position, Transform* parent)
{
    GameObject& gameObject = CreateGameObject(name, "Rigidbody", nullptr);
    Transform& transform = *FindComponent<Transform>(gameObject);
    Rigidbody& body = *FindComponent<Rigidbody>(gameObject);
    if (parent != nullptr)
    {
        transform.SetParent(parent, 0);
        // The body was made without a parent, so it must be filed again under its new depth for
        // the parents-first write-back.
        body.UpdateDepthNode();
    }
    transform.SetPosition(position);
    return body;
}

Transform& DynamicsFixture::TransformOf(Component& component) { return *FindComponent<Transform>(component.GetGameObject()); }

void DynamicsFixture::Steps(int n)
{
    for (int i = 0; i < n; ++i)
        physics->FixedUpdate();
}

int DynamicsFixture::Frame(double seconds)
{
    SetDynamicsClock(seconds);
    time->Update();
    int steps = 0;
    bool first = true;
    while (time->StepFixedTime())
    {
        // The last frame may have left transforms at blended poses. One reset before the first
        // step is enough, since nothing blends again until the steps are done.
        if (first)
            physics->ResetInterpolatedTransforms();
        first = false;
        physics->FixedUpdate();
        ++steps;
    }
    physics->Interpolate();
    return steps;
}

float DynamicsFixture::FramesUntilMidStep()
{
    float t = 0.0f;
    for (int i = 0; i < 12; ++i)
    {
        Frame(0.03 * i);
        // With the clock at 0.09, the last step at 0.08 and a step of 0.02, the share is 0.5.
        t = float((time->GetCurTime() - time->GetFixedTime().m_CurFrameTime) / time->GetFixedDeltaTime());
        // At least four frames run before the loop may stop. If no share fits within twelve
        // frames, the last one is returned, so callers check the range.
        if (i > 2 && t > 0.2f && t < 0.8f)
            break;
    }
    return t;
}

ScopedStaticBox::ScopedStaticBox(const Vector3f& centre, const Vector3f& halfExtents, int layer)
{
    KitShapeDesc desc;
    desc.halfExtents = halfExtents;
    desc.group = layer;
    // The destructor looks the scene up again, so the main scene must exist and stay the same one
    // for the box's whole life.
    shape = GetDynamicsScene()->CreateStaticShape(desc, centre, Quaternionf::identity());
}

ScopedStaticBox::~ScopedStaticBox() { GetDynamicsScene()->ReleaseStaticShape(shape); }
