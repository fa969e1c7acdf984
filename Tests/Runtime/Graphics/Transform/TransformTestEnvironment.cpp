#include "TransformTestEnvironment.h"

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"

std::vector<RecordedEvent>& RecordedEvents()
{
    static std::vector<RecordedEvent> events;
    return events;
}

namespace
{
void Record(const Component& component, RecordedEvent::Kind kind, int value)
{
    const GameObject* gameObject = component.GetGameObjectPtr();
    RecordedEvents().push_back({kind, gameObject ? gameObject->GetName() : "", value});
}

void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    Record(*static_cast<Component*>(receiver), RecordedEvent::kTransformChanged, static_cast<int>(data.data));
}

template <class T>
Object* Produce(MemoryLabel label, ObjectCreationMode mode)
{
    return NewObjectWithLabel<T>(label, OVANA_SOURCE_FILE, __LINE__, label, mode);
}

void RegisterListener()
{
    RegisterNativeClass(RecordingListener::kClassID, Component::kClassID, "Renderer", sizeof(RecordingListener),
                        &Produce<RecordingListener>, false);
}

void RegisterBehaviour()
{
    RegisterNativeClass(RecordingBehaviour::kClassID, Component::kClassID, "Behaviour", sizeof(RecordingBehaviour),
                        &Produce<RecordingBehaviour>, false);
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

class TransformEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (m_Started)
            return;
        m_Started = true;
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        entries.push_back(&RegisterClass_Transform);
        entries.push_back(&ListenerEntry);
        entries.push_back(&BehaviourEntry);
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        RegisterMessageCallback(RecordingListener::kClassID, kOnTransformChanged, &OnTransformChanged,
                                kIntMessageParameter);
        BuildMessageHandlerTable();
    }

private:
    bool m_Started = false;
};

const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new TransformEnvironment);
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
    gameObject.Activate();
    Transform& transform = AddComponent<Transform>(gameObject);
    if (parent != nullptr)
        transform.SetParent(parent, 0);
    return transform;
}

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
