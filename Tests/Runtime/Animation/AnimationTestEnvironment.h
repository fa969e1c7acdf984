#pragma once
// The object model with the animation area's classes, the real Transform, a
// user of clips that records the messages it hears, a component with fields
// to animate and a listener of transform changes; a fixture that builds game
// objects, clips and Animation components and removes what a test made.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

const int kClipUserClassID = kFirstTestClassID + 20;

// "<message> <user name>" for every message a clip user heard.
std::vector<std::string>& HeardMessages();
// "<game object name> <mask>" for every transform change a listener heard.
std::vector<std::string>& HeardTransformChanges();

class ClipUser : public NamedObject
{
public:
    ClipUser(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtual() const override { return kClipUserClassID; }
    ListNode<Object> node{this};
};

// Fields of every kind a clip may animate: a float, a bool, a flagged byte,
// an int (which no curve binds); counts the refreshes after a sample.
class FieldHolder : public Component
{
public:
    enum : int { kClassID = kFirstTestClassID + 21 };
    FieldHolder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void FinishLoad(int mode) override { refreshes += mode == 0 ? 1 : 0; }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override;

    float m_Value = 0.0f;
    bool m_Switch = false;
    std::uint8_t m_Byte = 0;
    int m_Count = 0;
    int refreshes = 0;
};

// Hears "OnTransformChanged" on its game object.
class TransformListener : public Component
{
public:
    enum : int { kClassID = kFirstTestClassID + 22 };
    TransformListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

class AnimationFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    AnimationClip& MakeClip(const char* name = "Clip");
    ClipUser& MakeUser(AnimationClip& clip, const char* name);
    // An active game object with a Transform, under parent when given.
    Transform& MakeTransform(const char* name, Transform* parent = nullptr);
    template <class T>
    T& AddComponent(Transform& transform)
    {
        T* component = static_cast<T*>(CreateObjectFromClassID(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        component->Reset();
        transform.GetGameObject().AddComponentInternal(component);
        return *component;
    }
    // An Animation on the transform's game object with these clips and their states.
    Animation& MakeAnimation(Transform& root, std::initializer_list<AnimationClip*> clips);
    // The state of the clip, enabled at the weight.
    AnimationState& Play(Animation& animation, AnimationClip& clip, float weight, int layer = 0);

    ObjectSweep sweep;
};

// A curve through (time, value) keys with flat tangents.
AnimationCurve FloatKeys(std::initializer_list<std::pair<float, float>> keys);
AnimationCurveT<Vector3f> VectorKeys(std::initializer_list<std::pair<float, Vector3f>> keys);
AnimationCurveT<Quaternionf> RotationKeys(std::initializer_list<std::pair<float, Quaternionf>> keys);
