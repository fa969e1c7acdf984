#pragma once
// The object model with the real Transform and two recording component
// classes, started once per test process, and a fixture that builds game
// objects with transforms and destroys them afterwards.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Graphics/Transform/Transform.h"

// What the recording components saw, in order.
struct RecordedEvent
{
    enum Kind
    {
        kFinishLoad,
        kDeactivate,
        kTransformChanged,
    };
    Kind kind;
    std::string gameObjectName;
    int value;
};
std::vector<RecordedEvent>& RecordedEvents();

// Class 25: listens for "OnTransformChanged" like the renderers.
class RecordingListener : public Component
{
public:
    enum : int { kClassID = kRendererClassID };
    RecordingListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void FinishLoad(int mode) override;
    void Deactivate(int operation) override;
};

// Class 8: a component without listeners; an optional action runs inside Deactivate.
class RecordingBehaviour : public Component
{
public:
    enum : int { kClassID = kBehaviourClassID };
    RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void FinishLoad(int mode) override;
    void Deactivate(int operation) override;
    std::function<void()> onDeactivate;
};

class TransformFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform, under parent when given.
    Transform& MakeTransform(const char* name, Transform* parent = nullptr);
    GameObject& MakeGameObjectWithoutTransform(const char* name);
    template <class T>
    T& AddComponent(GameObject& gameObject)
    {
        T* component = static_cast<T*>(Create(T::kClassID));
        component->Reset();
        gameObject.AddComponentInternal(component);
        return *component;
    }
    Object* Create(int classID);
    // Events of one kind, as (game object name, value).
    std::vector<std::pair<std::string, int>> Events(RecordedEvent::Kind kind) const;

private:
    std::vector<Object*> m_Objects;
};
