#pragma once
// The object model with the component doubles, started once per test process,
// and a fixture that removes every object a test made.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentTestDoubles.h"
#include "Runtime/Misc/GameObjectUtility.h"

class ComponentFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Active, without components.
    GameObject& MakeGameObject(const char* name);
    // Active, with a Transform, under parent when given.
    Transform& MakeTransform(const char* name, Transform* parent = nullptr);
    Component& Add(GameObject& gameObject, int classID, Object* script = nullptr);
    template <class T>
    T& AddAs(GameObject& gameObject, int classID, Object* script = nullptr)
    {
        return static_cast<T&>(Add(gameObject, classID, script));
    }
    // The class names of the game object's components, in list order.
    static std::vector<std::string> ComponentClassNames(const GameObject& gameObject);
    static bool IsAlive(int32_t instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

private:
    std::set<Object*> m_LiveBefore;
};
