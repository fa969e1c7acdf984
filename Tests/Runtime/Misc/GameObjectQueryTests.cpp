/*
 * Exercises the queries and broadcasts that work over game objects: messages to everyone, lookup
 * by tag, the main camera, component search by class or script, text forms and reset. Each test
 * builds a small scene through the fixture's helpers, calls one free function and compares the
 * returned pointer, flag or text with an exact value. Tests about messages and awaking read a
 * shared log of event strings instead, so they clear it after building the scene and just before
 * the call under test. Creation order matters throughout, because newer objects are reached first.
 */
#include <gtest/gtest.h>

#include "ComponentTestEnvironment.h"

namespace
{
using Names = std::vector<std::string>;

class GameObjectQueryTest : public ComponentFixture
{
protected:
    FakeScripting& scripting = FakeScripting::Get();
};

TEST_F(GameObjectQueryTest, MessageToEveryoneSkipsWhatEarlierReceiversDestroyedOrDeactivated)
{
    // Run-time IDs fall: the game object made last is reached first.
    GameObject& deactivated = MakeGameObject("Deactivated");
    GameObject& destroyed = MakeGameObject("Destroyed");
    GameObject& inactive = MakeGameObject("Inactive");
    GameObject& first = MakeGameObject("First");
    // The lambda below copies this array, so index 3 still means First there.
    GameObject* objects[] = {&deactivated, &destroyed, &inactive, &first};
    for (GameObject* gameObject : objects)
        Add(*gameObject, kMeshFilterID);
    inactive.Deactivate(Component::kNormalDeactivate);
    // The lambda captures by copy, and capturing the reference itself would copy the whole game
    // object. A pointer keeps the handler acting on the original.
    GameObject* destroyedPointer = &destroyed;
    GameObject* deactivatedPointer = &deactivated;
    OnTestMessageReceived() = [=](Component& component)
    {
        // Only First's message triggers the changes. Both targets were made earlier and so come
        // later in the pass: they are valid receivers when it starts and must be dropped midway.
        if (component.GetGameObjectPtr() != objects[3])
            return;
        DestroyObjectChecked(destroyedPointer, false);
        deactivatedPointer->Deactivate(Component::kNormalDeactivate);
    };
    TestEvents().clear();
    MessageData data;
    SendMessageToEveryone(kOnApplicationQuit, data);
    EXPECT_EQ(TestEventsStartingWith("message"), (Names{"message First MeshFilter 0"}));
}

TEST_F(GameObjectQueryTest, MessageToEveryoneGoesInAscendingInstanceID)
{
    GameObject& later = MakeGameObject("Made first");
    GameObject& earlier = MakeGameObject("Made second");
    Add(later, kMeshFilterID);
    Add(earlier, kMeshFilterID);
    TestEvents().clear();
    MessageData data;
    SendMessageToEveryone(kOnApplicationQuit, data);
    EXPECT_EQ(TestEventsStartingWith("message"),
              (Names{"message Made second MeshFilter 0", "message Made first MeshFilter 0"}));
}

TEST_F(GameObjectQueryTest, FindByTag)
{
    GameObject& player = MakeGameObject("Player");
    GameObject& enemyA = MakeGameObject("EnemyA");
    GameObject& enemyB = MakeGameObject("EnemyB");
    GameObject& sleeping = MakeGameObject("Sleeping");
    player.SetTag(6);
    enemyA.SetTag(7);
    enemyB.SetTag(7);
    sleeping.SetTag(7);
    // Sleeping is the newest object with tag 7, so it would head the results if inactive objects
    // were counted.
    sleeping.Deactivate(Component::kNormalDeactivate);

    EXPECT_EQ(FindGameObjectWithTag(6), &player);
    EXPECT_EQ(FindGameObjectWithTag(8), nullptr);
    std::vector<GameObject*> enemies;
    FindGameObjectsWithTag(7, enemies);
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(enemies.size(), 2u);
    // Newest first, as the list keeps them.
    EXPECT_EQ(enemies[0], &enemyB);
    EXPECT_EQ(enemies[1], &enemyA);
    EXPECT_EQ(FindGameObjectWithTag(7), &enemyB);
}

TEST_F(GameObjectQueryTest, MainCameraIsTheFirstEnabledCameraTaggedMainCamera)
{
    EXPECT_EQ(FindMainCamera(), nullptr);
    GameObject& untagged = MakeGameObject("Untagged");
    Add(untagged, kCameraID);
    GameObject& enabled = MakeGameObject("Enabled");
    TestCamera& camera = AddAs<TestCamera>(enabled, kCameraID);
    enabled.SetTag(5);
    GameObject& disabled = MakeGameObject("Disabled");
    TestCamera& off = AddAs<TestCamera>(disabled, kCameraID);
    off.SetEnabled(false);
    disabled.SetTag(5);
    // Newest of the objects tagged 5 but without a camera, so a search that stopped at the first
    // tagged object would fail.
    GameObject& noCamera = MakeGameObject("NoCamera");
    noCamera.SetTag(5);
    EXPECT_EQ(FindMainCamera(), &camera);
    camera.SetEnabled(false);
    // The camera on Untagged is still enabled, yet it is not used as a fallback.
    EXPECT_EQ(FindMainCamera(), nullptr);
}

TEST_F(GameObjectQueryTest, FindComponentOfClassOrScript)
{
    FakeScriptingClass& mover = scripting.DefineClass("Game", "Mover", &scripting.NativeClass(kMonoBehaviourID));
    FakeScriptingClass& runner = scripting.DefineClass("Game", "Runner", &mover);
    FakeScriptingClass& other = scripting.DefineClass("Game", "Other", &scripting.NativeClass(kMonoBehaviourID));
    Object& runnerScript = scripting.MakeScript(&runner);
    Object& moverScript = scripting.MakeScript(&mover);
    Object& otherScript = scripting.MakeScript(&other);
    GameObject& hero = MakeGameObject("Hero");
    Component& body = Add(hero, kBoxColliderID);
    Component& running = Add(hero, kMonoBehaviourID, &runnerScript);

    EXPECT_EQ(FindComponentOfClassOrScript(hero, kColliderID, nullptr), &body);
    // The component runs Runner, which derives from Mover, so asking for the base script finds it.
    EXPECT_EQ(FindComponentOfClassOrScript(hero, kMonoBehaviourID, &moverScript), &running);
    EXPECT_EQ(FindComponentOfClassOrScript(hero, kMonoBehaviourID, &otherScript), nullptr);
    // A null script matches nothing, even though Hero does hold a MonoBehaviour.
    EXPECT_EQ(FindComponentOfClassOrScript(hero, kMonoBehaviourID, nullptr), nullptr);

    EXPECT_TRUE(IsComponentOfScriptingClass(body, ToScriptingClass(&scripting.NativeClass(kColliderID))));
    EXPECT_FALSE(IsComponentOfScriptingClass(body, ToScriptingClass(&scripting.NativeClass(kRigidbodyID))));
    EXPECT_FALSE(IsComponentOfScriptingClass(body, nullptr));
}

TEST_F(GameObjectQueryTest, TextForms)
{
    FakeScriptingClass& mover = scripting.DefineClass("Game", "Mover", &scripting.NativeClass(kMonoBehaviourID));
    Object& script = scripting.MakeScript(&mover);
    GameObject& hero = MakeGameObject("Hero");
    Component& body = Add(hero, kRigidbodyID);
    Component& behaviour = Add(hero, kMonoBehaviourID, &script);
    // Belongs to no game object, so its text uses its own name, while a component's text uses that
    // of its game object.
    Object& material = *CreateObjectFromClassID(kMaterialID, 0, kMemBaseObject, kCreateAndRegister);
    material.SetName("Stone");

    EXPECT_EQ(ObjectToString(nullptr), "null");
    EXPECT_EQ(ObjectToString(&hero), "Hero (OvanaEngine.GameObject)");
    EXPECT_EQ(ObjectToString(&body), "Hero (OvanaEngine.Rigidbody)");
    EXPECT_EQ(ObjectToString(&behaviour), "Hero (Game.Mover)");
    EXPECT_EQ(ObjectToString(&material), "Stone (OvanaEngine.Material)");
    EXPECT_EQ(GetComponentDisplayName(body), "Rigidbody");
    // The display name drops the namespace and marks script components with a suffix.
    EXPECT_EQ(GetComponentDisplayName(behaviour), "Mover (Script)");
}

TEST_F(GameObjectQueryTest, ResetAndAwakeAwakesWithModeZero)
{
    GameObject& hero = MakeGameObject("Hero");
    Component& light = Add(hero, kLightID);
    TestEvents().clear();
    ResetAndAwake(light);
    // Compares the whole log, so a second awake or any other recorded event fails too. The final 0
    // is the awake mode.
    EXPECT_EQ(TestEvents(), (Names{"awake Hero Light 0"}));
}
}
