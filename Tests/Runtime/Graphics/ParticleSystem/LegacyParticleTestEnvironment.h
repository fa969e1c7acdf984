#pragma once
// The object model with transforms, the time, physics and delayed-call
// managers, the dynamics classes over the Bullet kit and the particle
// classes; a fixture that makes legacy emitters on game objects of their
// own, floors to bounce off and frames of the legacy update.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/ParticleSystem/EllipsoidParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/ParticleAnimator.h"
#include "Runtime/Graphics/ParticleSystem/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

// A component that records the "OnParticleCollision" messages its game
// object receives (class 114, "MonoBehaviour" in these tests) as
// "RECEIVER OTHER".
class ParticleCollisionListener : public Component
{
public:
    enum : int { kClassID = 114 };
    ParticleCollisionListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

std::vector<std::string>& HeardParticleCollisions();
// Run after each message is recorded, when set (cleared by the fixture).
std::function<void()>& ParticleCollisionAction();

class LegacyParticleFixture : public ::testing::Test
{
protected:
    LegacyParticleFixture();
    ~LegacyParticleFixture() override;

    // An emitter with the given companions ("ParticleAnimator",
    // "WorldParticleCollider", "ParticleRenderer", nullptr-terminated after
    // them), emitting nothing until told: no velocity, a point ellipsoid,
    // energy and size 1, world space, at the origin.
    EllipsoidParticleEmitter& MakeEmitter(const char* name, const char* companion = nullptr,
                                          const char* another = nullptr, const char* third = nullptr);
    static ParticleAnimator& AnimatorOf(ParticleEmitter& emitter);
    static WorldParticleCollider& ColliderOf(ParticleEmitter& emitter);
    static Transform& TransformOf(Component& component);
    // A static box whose top face is the plane y = top, 20 units wide.
    GameObject& MakeFloor(const char* name, float top = 0.0f);
    void ListenOn(GameObject& gameObject);
    // The time manager's frame of dt seconds, then the legacy update.
    void Frame(double dt);

    ObjectSweep sweep;
    TimeManager* time;
    PhysicsManager* physics;
    DelayedCallManager* delayedCalls;
};

// A particle at position with velocity, size 1 and energy of start energy.
Particle MakeParticle(const Vector3f& position, const Vector3f& velocity, float energy = 1.0f,
                      float startEnergy = 1.0f);
