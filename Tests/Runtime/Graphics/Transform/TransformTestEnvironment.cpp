/*
 * Starts the object model for the transform tests and records what happens to their components.
 * Two test components write their load and deactivation calls to one process-wide event list, and
 * a message callback adds the transform changes. The fixture empties that list before each test,
 * creates the objects and destroys them afterwards. The model itself starts once per process, so
 * registered classes and handlers are shared by all tests.
 */
#include "TransformTestEnvironment.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

std::vector<RecordedEvent>& RecordedEvents()
{
    // A local static is built on first use, so the list exists whichever code asks for it first.
    static std::vector<RecordedEvent> events;
    return events;
}

namespace
{
void Record(const Component& component, RecordedEvent::Kind kind, int value)
{
    const GameObject* gameObject = component.GetGameObjectPtr();
    // A component without a game object is recorded under an empty name.
    RecordedEvents().push_back({kind, gameObject ? gameObject->GetName() : "", value});
}

void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    // The cast holds because the callback is registered for RecordingListener, which is a
    // Component.
    Record(*static_cast<Component*>(receiver), RecordedEvent::kTransformChanged, static_cast<int>(data.data));
}

void RegisterListener()
{
    RegisterNativeClass(RecordingListener::kClassID, Component::kClassID, "Renderer", sizeof(RecordingListener),
                        &ProduceDouble<RecordingListener>, false);
}

void RegisterBehaviour()
{
    RegisterNativeClass(RecordingBehaviour::kClassID, Component::kClassID, "Behaviour", sizeof(RecordingBehaviour),
                        &ProduceDouble<RecordingBehaviour>, false);
}

int ListenerEntry()
{
    RegisterInitializeClass(RecordingListener::kClassID, &RegisterListener, nullptr, nullptr, nullptr);
    return RecordingListener::kClassID;
}

int BehaviourEntry()
{
    RegisterInitializeClass(RecordingBehaviour::kClassID, &RegisterBehaviour, nullptr, nullptr, nullptr);
    return RecordingBehaviour::kClassID;
}

void StartObjectModel()
{
    // The order matters: classes are registered first, then the callback for one of them, and the
    // handler table is built last, so that it includes that callback.
    ClassEntryTable().Add(&RegisterClass_Transform).Add(&ListenerEntry).Add(&BehaviourEntry).RegisterAndInitialize();
    RegisterMessageCallback(RecordingListener::kClassID, kOnTransformChanged, &OnTransformChanged,
                            kIntMessageParameter);
    BuildMessageHandlerTable();
}

// The initialiser of this constant does the work: it registers the start function before any test
// runs.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);
}

void RecordingListener::FinishLoad(int mode)
{
    Record(*this, RecordedEvent::kFinishLoad, mode);
}

void RecordingListener::Deactivate(int operation)
{
    Record(*this, RecordedEvent::kDeactivate, operation);
}

void RecordingBehaviour::FinishLoad(int mode)
{
    Record(*this, RecordedEvent::kFinishLoad, mode);
}

void RecordingBehaviour::Deactivate(int operation)
{
    // Recorded before the callback runs, so this event comes ahead of those the callback causes.
    Record(*this, RecordedEvent::kDeactivate, operation);
    if (onDeactivate)
        onDeactivate();
}

// ---- Fixture ---------------------------------------------------------------------------
void TransformFixture::SetUp()
{
    RecordedEvents().clear();
}

void TransformFixture::TearDown()
{
    // Components first, so no component outlives the list that names it.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        {
            // Pass 0 takes everything except game objects and pass 1 the game objects. Destroyed
            // entries are set to null, so the second pass does not ask a dead object for its
            // class.
            if (*it == nullptr || ((*it)->GetClassIDVirtual() == GameObject::kClassID) != (pass == 1))
                continue;
            DestroyEngineObject(*it);
            *it = nullptr;
        }
    }
    m_Objects.clear();
    RecordedEvents().clear();
}

Object* TransformFixture::Create(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    // Remembered for TearDown; an object made in another way has to be destroyed by the test
    // itself.
    m_Objects.push_back(object);
    return object;
}

GameObject& TransformFixture::MakeGameObjectWithoutTransform(const char* name)
{
    GameObject& gameObject = *static_cast<GameObject*>(Create(GameObject::kClassID));
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.FinishLoad(4);
    return gameObject;
}

Transform& TransformFixture::MakeTransform(const char* name, Transform* parent)
{
    GameObject& gameObject = MakeGameObjectWithoutTransform(name);
    // Activated before the Transform is added, so the Transform wakes in an active object. Linking
    // it below an inactive parent afterwards makes it inactive again.
    gameObject.Activate();
    Transform& transform = AddComponent<Transform>(gameObject);
    if (parent != nullptr)
        transform.SetParent(parent, 0);
    return transform;
}

// Keeps the order of recording, which lets tests compare sequences and not just sets.
std::vector<std::pair<std::string, int>> TransformFixture::Events(RecordedEvent::Kind kind) const
{
    std::vector<std::pair<std::string, int>> out;
    for (const RecordedEvent& event : RecordedEvents())
    {
        if (event.kind == kind)
            out.emplace_back(event.gameObjectName, event.value);
    }
    return out;
}
