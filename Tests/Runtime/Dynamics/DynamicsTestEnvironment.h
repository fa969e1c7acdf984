#pragma once
// The object model with transforms, the time manager and the dynamics
// classes over the Bullet kit; a fixture with a time and a physics manager
// in their slots that makes bodies and steps the world.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

// A component that records the collision and trigger messages its game
// object receives (class 114, "MonoBehaviour" in these tests), and reports
// the supported-message mask it is given.
class CollisionListener : public Component
{
public:
    enum : int { kClassID = 114 };
    CollisionListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    std::uint32_t GetSupportedMessages() override { return supported; }
    std::uint32_t supported = 0;
};

// "NAME MESSAGE OTHER" per message: OTHER the trigger parameter's game
// object, or for a collision "A" or "B", the side being told.
std::vector<std::string>& HeardMessages();
CollisionListener& AddCollisionListener(GameObject& gameObject, std::uint32_t supported);

// The clock the time manager reads in these tests.
void SetDynamicsClock(double seconds);

class DynamicsFixture : public ::testing::Test
{
protected:
    DynamicsFixture();
    ~DynamicsFixture() override;

    Rigidbody& MakeBody(const char* name, const Vector3f& position, Transform* parent = nullptr);
    static Transform& TransformOf(Component& component);
    // n fixed steps of the manager, with the time manager's fixed step.
    void Steps(int n);
    // A real frame of the player loop's physics part: the clock moves to
    // seconds, the due fixed steps run, then the interpolation.
    int Frame(double seconds);
    // Frames of 0.03 s until the last fixed step lies between 20% and 80% of
    // a step back, so interpolation has a share of both poses to show;
    // returns that share.
    float FramesUntilMidStep();

    ObjectSweep sweep;
    TimeManager* time;
    PhysicsManager* physics;
};

// Kit shapes made straight in the main scene (no collider class exists);
// released at the scope's end.
class ScopedStaticBox
{
public:
    ScopedStaticBox(const Vector3f& centre, const Vector3f& halfExtents, int layer = 0);
    ~ScopedStaticBox();
    KitShape* shape;
};
