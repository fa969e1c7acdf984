// Kit actors: one Bullet rigid body each. The body's settings follow the
// kit's body flags; a change of shape or kind takes the body out of the
// world and puts it back, so the world's lists and pairs follow.
#include "Runtime/Dynamics/Kit/BulletKitObjects.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// The kit's damping is a rate per second (v' = -c v); Bullet scales the
// velocity by (1 - d) per second, so d = 1 - exp(-c) keeps the same decay.
btScalar ToBulletDamping(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate))
        return 0.0f;
    return btScalar(1.0 - std::exp(-double(rate)));
}

btVector3 FreeAxes(std::uint32_t flags, std::uint32_t firstFlag)
{
    return btVector3((flags & firstFlag) ? 0.0f : 1.0f, (flags & (firstFlag << 1)) ? 0.0f : 1.0f,
                     (flags & (firstFlag << 2)) ? 0.0f : 1.0f);
}
} // namespace

BulletActor::BulletActor(BulletScene& scene, const KitBodyDesc& desc, const Vector3f& position,
                         const Quaternionf& rotation, void* userData)
    : m_Scene(scene), m_UserData(userData), m_Flags(desc.flags), m_Mass(desc.mass),
      m_LinearDamping(desc.linearDamping), m_AngularDamping(desc.angularDamping),
      m_SolverIterations(desc.solverIterationCount)
{
    const float linearDefault = std::sqrt(std::max(0.0f, scene.GetSDK().GetParameter(kKitDefaultSleepLinVelSquared)));
    const float angularDefault = std::sqrt(std::max(0.0f, scene.GetSDK().GetParameter(kKitDefaultSleepAngVelSquared)));
    m_SleepLinear = desc.sleepLinearVelocity < 0.0f ? linearDefault : desc.sleepLinearVelocity;
    m_SleepAngular = desc.sleepAngularVelocity < 0.0f ? angularDefault : desc.sleepAngularVelocity;
    btRigidBody::btRigidBodyConstructionInfo info(m_Mass, nullptr, &m_EmptyShape, ToBullet(m_Inertia));
    m_Body.reset(new btRigidBody(info));
    m_Body->setWorldTransform(btTransform(ToBullet(rotation), ToBullet(position)));
    m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
    m_Body->setUserPointer(static_cast<BulletShapeOwner*>(this));
    m_Body->setLinearVelocity(ToBullet(desc.linearVelocity));
    m_Body->setAngularVelocity(ToBullet(desc.angularVelocity));
    Rebuild();
}

BulletActor::~BulletActor()
{
    m_Scene.ForgetOwner(this);
    if (m_Body->isInWorld())
        m_Scene.GetWorld().removeRigidBody(m_Body.get());
}

void BulletActor::Rebuild()
{
    btDiscreteDynamicsWorld& world = m_Scene.GetWorld();
    if (m_Body->isInWorld())
        world.removeRigidBody(m_Body.get());
    // An empty compound has inverted bounds, which the world would take for
    // an overflow and stop simulating the body: no child, no compound.
    m_Body->setCollisionShape(m_Shapes.empty() ? static_cast<btCollisionShape*>(&m_EmptyShape) : &m_Compound);
    // The object's groups: one bit per group among its shapes.
    std::uint32_t groups = 0;
    for (const auto& shape : m_Shapes)
        groups |= 1u << shape->GetGroup();
    m_Body->setUserIndex(int(groups));
    // A trigger is a shape without contact response; a body of triggers only
    // passes through everything (a compound cannot mix the two per child).
    bool triggersOnly = !m_Shapes.empty();
    for (const auto& shape : m_Shapes)
        triggersOnly = triggersOnly && shape->IsTrigger();
    const int responseFlag = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_Body->setCollisionFlags(triggersOnly ? (m_Body->getCollisionFlags() | responseFlag)
                                           : (m_Body->getCollisionFlags() & ~responseFlag));
    ApplyFlags();
    // A kinematic body meets static shapes, and other kinematic bodies, only
    // when it has a trigger among its shapes: so its triggers see colliders
    // without a body, as the kit's triggers do. The reports drop the contacts
    // of its solid shapes in such pairs; without a trigger it meets neither.
    if ((m_Flags & kKitBodyKinematic) != 0)
    {
        bool anyTrigger = false;
        for (const auto& shape : m_Shapes)
            anyTrigger = anyTrigger || shape->IsTrigger();
        const int mask = anyTrigger ? int(btBroadphaseProxy::AllFilter)
                                    : int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                          btBroadphaseProxy::KinematicFilter);
        world.addRigidBody(m_Body.get(), btBroadphaseProxy::KinematicFilter, mask);
    }
    else
        world.addRigidBody(m_Body.get());
    // Adding sets the world's gravity on every body that uses it, and puts
    // a kinematic body to sleep: a kinematic body never sleeps here.
    if ((m_Flags & kKitBodyDisableGravity) != 0 || (m_Flags & kKitBodyKinematic) != 0)
        m_Body->setGravity(btVector3(0, 0, 0));
    if ((m_Flags & kKitBodyKinematic) != 0)
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
}

void BulletActor::ApplyFlags()
{
    int collisionFlags = m_Body->getCollisionFlags();
    const bool kinematic = (m_Flags & kKitBodyKinematic) != 0;
    if (kinematic)
    {
        m_Body->setCollisionFlags(collisionFlags | btCollisionObject::CF_KINEMATIC_OBJECT);
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        m_Body->setCollisionFlags(collisionFlags & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                     btCollisionObject::CF_STATIC_OBJECT));
        m_Body->setMassProps(m_Mass, ToBullet(m_Inertia));
        if (m_Body->getActivationState() == DISABLE_DEACTIVATION)
            m_Body->forceActivationState(ACTIVE_TAG);
    }
    m_Body->updateInertiaTensor();
    const bool noGravity = (m_Flags & kKitBodyDisableGravity) != 0 || kinematic;
    m_Body->setFlags(noGravity ? (m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY)
                               : (m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    m_Body->setGravity(noGravity ? btVector3(0, 0, 0) : m_Scene.GetWorld().getGravity());
    m_Body->setLinearFactor(FreeAxes(m_Flags, kKitBodyFrozenPosX));
    m_Body->setAngularFactor(FreeAxes(m_Flags, kKitBodyFrozenRotX));
    m_Body->setDamping(ToBulletDamping(m_LinearDamping), ToBulletDamping(m_AngularDamping));
    m_Body->setSleepingThresholds(m_SleepLinear, m_SleepAngular);
}

// ---- Pose and motion ----
Vector3f BulletActor::GetGlobalPosition() const { return FromBullet(m_Body->getWorldTransform().getOrigin()); }
Quaternionf BulletActor::GetGlobalRotation() const { return FromBullet(m_Body->getWorldTransform().getRotation()); }

void BulletActor::SetGlobalPosition(const Vector3f& position)
{
    btTransform pose = m_Body->getWorldTransform();
    pose.setOrigin(ToBullet(position));
    m_Body->setWorldTransform(pose);
    m_Body->setInterpolationWorldTransform(pose);
    if (m_Body->isInWorld())
        m_Scene.GetWorld().updateSingleAabb(m_Body.get());
}

void BulletActor::SetGlobalRotation(const Quaternionf& rotation)
{
    btTransform pose = m_Body->getWorldTransform();
    pose.setRotation(ToBullet(rotation));
    m_Body->setWorldTransform(pose);
    m_Body->setInterpolationWorldTransform(pose);
    if (m_Body->isInWorld())
        m_Scene.GetWorld().updateSingleAabb(m_Body.get());
}

// A kinematic body reaches its target at once: the next step sees it there.
void BulletActor::MoveGlobalPosition(const Vector3f& position) { SetGlobalPosition(position); }
void BulletActor::MoveGlobalRotation(const Quaternionf& rotation) { SetGlobalRotation(rotation); }

Vector3f BulletActor::GetLinearVelocity() const { return FromBullet(m_Body->getLinearVelocity()); }
void BulletActor::SetLinearVelocity(const Vector3f& velocity) { m_Body->setLinearVelocity(ToBullet(velocity)); }
Vector3f BulletActor::GetAngularVelocity() const { return FromBullet(m_Body->getAngularVelocity()); }
void BulletActor::SetAngularVelocity(const Vector3f& velocity) { m_Body->setAngularVelocity(ToBullet(velocity)); }

void BulletActor::SetLinearDamping(float damping)
{
    m_LinearDamping = damping;
    ApplyFlags();
}

void BulletActor::SetAngularDamping(float damping)
{
    m_AngularDamping = damping;
    ApplyFlags();
}

// ---- Mass ----
void BulletActor::SetMass(float mass)
{
    m_Mass = mass;
    ApplyFlags();
}

void BulletActor::SetMassSpaceInertia(const Vector3f& inertia)
{
    m_Inertia = inertia;
    ApplyFlags();
}

// The body's centre of mass stays at its origin (the shapes would have to
// move against it); the offset is accepted and not applied.
void BulletActor::SetCMassOffsetLocalPosition(const Vector3f&) {}

void BulletActor::UpdateMassFromShapes(float totalMass)
{
    float volume = 0.0f;
    for (const auto& shape : m_Shapes)
        if (!shape->IsTrigger())
            volume += shape->GetVolume();
    if (!(volume > 0.0f))
    {
        m_Mass = totalMass;
        m_Inertia = Vector3f::one;
        ApplyFlags();
        return;
    }
    // Each solid shape takes its share of the mass by volume; its inertia
    // about the body's origin adds the parallel-axis term.
    btVector3 inertia(0, 0, 0);
    for (const auto& shape : m_Shapes)
    {
        if (shape->IsTrigger())
            continue;
        const btScalar mass = totalMass * shape->GetVolume() / volume;
        btVector3 own;
        shape->GetBulletShape()->calculateLocalInertia(mass, own);
        const btVector3 d = shape->GetLocalTransform().getOrigin();
        inertia += own + mass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                          d.x() * d.x() + d.y() * d.y());
    }
    m_Mass = totalMass;
    m_Inertia = FromBullet(inertia);
    ApplyFlags();
}

Vector3f BulletActor::GetCMassGlobalPosition() const { return GetGlobalPosition(); }

// ---- Flags and sleep ----
void BulletActor::RaiseBodyFlag(std::uint32_t flags)
{
    const bool kindChanges = (flags & kKitBodyKinematic) != 0 && (m_Flags & kKitBodyKinematic) == 0;
    m_Flags |= flags;
    if (kindChanges)
        Rebuild();
    else
        ApplyFlags();
}

void BulletActor::ClearBodyFlag(std::uint32_t flags)
{
    const bool kindChanges = (flags & kKitBodyKinematic) != 0 && (m_Flags & kKitBodyKinematic) != 0;
    m_Flags &= ~flags;
    if (kindChanges)
        Rebuild();
    else
        ApplyFlags();
}

bool BulletActor::IsSleeping() const { return m_Body->getActivationState() == ISLAND_SLEEPING; }

// Bullet puts a body to sleep after gDeactivationTime seconds at rest; a
// longer wake counter starts that clock further back.
void BulletActor::WakeUp(float wakeCounter)
{
    m_Body->activate(true);
    if (std::isfinite(wakeCounter) && wakeCounter > gDeactivationTime)
        m_Body->setDeactivationTime(gDeactivationTime - btScalar(wakeCounter));
}

void BulletActor::PutToSleep()
{
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->setActivationState(ISLAND_SLEEPING);
}

// ---- Forces ----
void BulletActor::AddForce(const Vector3f& force, int mode)
{
    const btVector3 f = ToBullet(force);
    switch (mode)
    {
    case kKitImpulse:
    case kKitSmoothImpulse:
        m_Body->applyCentralImpulse(f);
        break;
    case kKitVelocityChange:
    case kKitSmoothVelocityChange:
        m_Body->applyCentralImpulse(f * m_Mass);
        break;
    case kKitAcceleration:
        m_Body->applyCentralForce(f * m_Mass);
        break;
    case kKitForce:
    default:
        m_Body->applyCentralForce(f);
        break;
    }
    m_Body->activate(true);
}

void BulletActor::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    const btVector3 f = ToBullet(force);
    const btVector3 arm = ToBullet(position) - m_Body->getCenterOfMassPosition();
    switch (mode)
    {
    case kKitImpulse:
    case kKitSmoothImpulse:
        m_Body->applyImpulse(f, arm);
        break;
    case kKitVelocityChange:
    case kKitSmoothVelocityChange:
        m_Body->applyImpulse(f * m_Mass, arm);
        break;
    case kKitAcceleration:
        m_Body->applyForce(f * m_Mass, arm);
        break;
    case kKitForce:
    default:
        m_Body->applyForce(f, arm);
        break;
    }
    m_Body->activate(true);
}

// ---- Shapes ----
KitShape* BulletActor::CreateShape(const KitShapeDesc& desc)
{
    m_Shapes.emplace_back(new BulletShape(desc, m_Body.get(), this, false));
    m_Compound.addChildShape(m_Shapes.back()->GetLocalTransform(), m_Shapes.back()->GetBulletShape());
    Rebuild();
    return m_Shapes.back().get();
}

// The compound moves its last child into the freed slot; the shapes follow
// it, so that a contact's child index names its own shape.
void BulletActor::ReleaseShape(KitShape* shape)
{
    for (std::size_t i = 0; i < m_Shapes.size(); ++i)
        if (m_Shapes[i].get() == shape)
        {
            m_Scene.ForgetShape(m_Shapes[i].get());
            m_Compound.removeChildShape(m_Shapes[i]->GetBulletShape());
            std::swap(m_Shapes[i], m_Shapes.back());
            m_Shapes.pop_back();
            Rebuild();
            return;
        }
}

void BulletActor::ShapeChanged(BulletShape& shape)
{
    for (int i = 0; i < m_Compound.getNumChildShapes(); ++i)
        if (m_Compound.getChildShape(i) == shape.GetBulletShape())
            m_Compound.updateChildTransform(i, shape.GetLocalTransform());
    Rebuild();
}

void BulletActor::SaveBodyToDesc(KitBodyDesc& desc) const
{
    desc.mass = m_Mass;
    desc.linearVelocity = GetLinearVelocity();
    desc.angularVelocity = GetAngularVelocity();
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.flags = m_Flags;
    desc.sleepLinearVelocity = m_SleepLinear;
    desc.sleepAngularVelocity = m_SleepAngular;
    desc.solverIterationCount = m_SolverIterations;
}
