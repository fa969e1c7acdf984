#pragma once
// Script components on game objects of their own, on the shared runtime, with
// frames driven by hand: a clock of exact steps, the time manager, the
// delayed-call passes and the behaviour lists, in the player loop's order.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// The game object the Deactivator script switches off.
void SetSecondGameObject(GameObject* other);
// An internal call for scripts: destroys the game object of the calling
// behaviour (self), if it still has one.
void DestroyOwnGameObject(MonoObject* self);

class ScriptComponentTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A behaviour of the test assembly's class on a new game object, active or not.
    MonoBehaviour& AddBehaviour(const char* className, bool active = true, bool enabled = true);
    GameObject& GameObjectOf(MonoBehaviour& behaviour) { return behaviour.GetGameObject(); }
    void Destroy(MonoBehaviour& behaviour);

    // One frame: start-up pass, fixed steps, Update, LateUpdate, end of frame.
    void RunFrame();
    void RunFrames(int count);
    // The passes alone, for tests that look between them.
    void AdvanceClock();
    static void RunPass(int passMask);
    static void RunUpdateLists();

    // OvanaTests.Journal.Take().
    static std::string Journal();
    // A static method of OvanaTests.Enumerators with the given arguments.
    static MonoObject* Call(const char* method, std::vector<void*> arguments = {});
    static MonoObject* Text(const char* text);

private:
    // By instance ID: a test may have destroyed them.
    std::vector<int32_t> m_GameObjects;
};
