/*
 * Starts the component object model once per test process and keeps each test's objects apart from
 * the next. SetUp notes which objects are already alive, and TearDown destroys whatever has
 * appeared since. The helpers in between build game objects and add components through the checked
 * path, so a refused add fails the test with its message.
 */
#include "ComponentTestEnvironment.h"

#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartComponentTestObjectModel);

std::vector<Object*> LiveObjects()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(0, &objects);
    return objects;
}
}

void ComponentFixture::SetUp()
{
    const std::vector<Object*> live = LiveObjects();
    m_LiveBefore.insert(live.begin(), live.end());
    TestEvents().clear();
}

void ComponentFixture::TearDown()
{
    // Shared switches and hooks go back to their defaults before the clean-up. A test that stopped
    // at a fatal assertion may have skipped its own reset, and a hook left set could reach
    // captured locals that are gone.
    SetDisableImmediateDestruction(false);
    OnTestMessageReceived() = nullptr;
    OnTestAwake() = nullptr;
    FakeScripting::Get().Reset();
    // Components first, so each still finds its game object while it goes.
    std::vector<Object*> components;
    std::vector<Object*> others;
    for (Object* object : LiveObjects())
    {
        if (m_LiveBefore.count(object) != 0)
            continue;
        (DynamicCast<Component>(object) != nullptr ? components : others).push_back(object);
    }
    for (Object* object : components)
        DestroyEngineObject(object);
    for (Object* object : others)
        DestroyEngineObject(object);
    m_LiveBefore.clear();
    // Cleared again at the end, because destroying the doubles above records events of its own.
    TestEvents().clear();
}

GameObject& ComponentFixture::MakeGameObject(const char* name)
{
    return CreateGameObject(name, nullptr);
}

Transform& ComponentFixture::MakeTransform(const char* name, Transform* parent)
{
    GameObject& gameObject = MakeGameObject(name);
    Transform& transform = AddAs<Transform>(gameObject, kTransformID);
    if (parent != nullptr)
        transform.SetParent(parent, 0);
    return transform;
}

Component& ComponentFixture::Add(GameObject& gameObject, int classID, Object* script)
{
    std::string error;
    Component* component = AddComponentChecked(gameObject, classID, script, error);
    EXPECT_NE(component, nullptr) << error;
    EXPECT_EQ(error, "");
    return *component;
}

std::vector<std::string> ComponentFixture::ComponentClassNames(const GameObject& gameObject)
{
    std::vector<std::string> names;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(ClassIDToString(gameObject.GetComponentClassIDAtIndex(i)));
    return names;
}
