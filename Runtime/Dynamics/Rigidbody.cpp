// Sections: class; the actor; reading the actor; settings; forces; messages.
#include "Runtime/Dynamics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/KitRotation.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class ------------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS_FULL(Rigidbody, kConcreteClass, &Rigidbody::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

namespace
{
// Lower bound for every mass that CheckConsistency, FinishLoad or SetMass stores, so zero and
// negative masses end up here too.
const float kSmallestMass = 1e-7f;
const float kWakeCounter = 0.4f;

// Head of the list that Create appends to and that ReleaseActor and ForgetActor unlink from, so a
// body is in it just while it holds an actor, in either scene.
ListNode<Rigidbody>& BodiesWithActors()
{
    static ListNode<Rigidbody> head;
    // A fresh head is in no list, so the first call links it up and later calls leave it alone.
    if (!head.IsInList())
        ListNode<Rigidbody>::InitializeHead(head);
    return head;
}

void HandleAnimatorMove(Object* receiver, int, MessageData& data)
{
    // A message without a record is ignored. The cast of the receiver holds because
    // InitializeClass registers this handler for Rigidbody.
    if (AnimatorMoveRecord* record = reinterpret_cast<AnimatorMoveRecord*>(data.data))
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*record);
}

// The colliders whose shapes sit on the actor, gathered before the shapes
// go: on the stack while 15 bytes and a pointer per shape stay under 2000
// bytes (the rule counted 4-byte pointers; the pointers here are as wide as
// the machine's), else on the heap under "PhysicsTemp".
class ActorColliders
{
public:
    explicit ActorColliders(const KitActor* actor)
    {
        const int shapes = actor != nullptr ? actor->GetShapeCount() : 0;
        // With 8-byte pointers, 248 shapes give 15 + 1984 = 1999 and stay on the stack, whose
        // array has 1985 / 8 = 248 slots; 249 give 2007 and go to the heap. The test and the size
        // of m_Stack must change together.
        if (15 + sizeof(Collider*) * std::size_t(shapes) >= kStackBytes)
            m_Colliders = static_cast<Collider**>(OVANA_MALLOC(kMemPhysicsTemp, sizeof(Collider*) * shapes));
        // Shapes without a collider in their user data are skipped, so m_Count can be less than
        // the shape count but never more, and the buffer cannot overflow.
        for (int i = 0; i < shapes; ++i)
            if (Collider* collider = static_cast<Collider*>(actor->GetShape(i)->GetUserData()))
                m_Colliders[m_Count++] = collider;
    }
    ~ActorColliders()
    {
        // The pointer itself tells where the list lives: it differs from m_Stack just when the
        // constructor allocated.
        if (m_Colliders != m_Stack)
            OVANA_FREE(kMemPhysicsTemp, m_Colliders);
    }
    // A copy would point into the other object's m_Stack, or free the same heap block twice.
    ActorColliders(const ActorColliders&) = delete;
    ActorColliders& operator=(const ActorColliders&) = delete;

    Collider** begin() const { return m_Colliders; }
    Collider** end() const { return m_Colliders + m_Count; }

private:
    static const std::size_t kStackBytes = 2000;
    Collider* m_Stack[(kStackBytes - 15) / sizeof(Collider*)];
    Collider** m_Colliders = m_Stack;
    int m_Count = 0;
};
} // namespace

ListNode<Rigidbody>& GetRigidbodiesWithActors() { return BodiesWithActors(); }

void Rigidbody::InitializeClass()
{
    // TransformChanged receives the message's integer as its change mask; the animator message
    // carries a pointer to a record instead, hence the separate handler.
    RegisterMessageCallback(Rigidbody::kClassID, kOnTransformChanged,
                            &MessageMethod<Rigidbody, int, &Rigidbody::TransformChanged>, kIntMessageParameter);
    RegisterMessageCallback(Rigidbody::kClassID, kOnAnimatorMoveBuiltin, &HandleAnimatorMove,
                            kAnimatorMoveMessageParameter);
}

// Both list nodes carry this body as their owner but start unlinked; the actor is made later, by
// Create. The default values match those in Reset.
Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_DepthNode(this), m_ActorNode(this), m_Mass(1.0f), m_Drag(0.0f), m_AngularDrag(0.05f),
      m_UseGravity(true), m_IsKinematic(false), m_Constraints(0), m_CollisionDetection(0), m_Interpolate(0)
{
}

Rigidbody::~Rigidbody()
{
    ReleaseActor(false);
}

// Changes the stored values only. An existing actor keeps its old settings until the setters run,
// as they do in FinishLoad.
void Rigidbody::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.05f;
    m_UseGravity = true;
    m_IsKinematic = false;
    m_Constraints = 0;
    m_CollisionDetection = 0;
    m_Interpolate = 0;
}

// Nothing unsound reaches the kit: a damaged mass takes the default, a
// tiny one the smallest the kit can divide by; damping is a rate, not below 0.
void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    KeepStoredValuesSound();
}

void Rigidbody::KeepStoredValuesSound()
{
    // The finite test has to come first: std::max(NaN, kSmallestMass) gives NaN back, since a
    // comparison with NaN is false. A mass of -3 is finite and becomes 1e-7, while infinity
    // becomes 1.
    if (!std::isfinite(m_Mass))
        m_Mass = 1.0f;
    m_Mass = std::max(m_Mass, kSmallestMass);
    if (!std::isfinite(m_Drag) || m_Drag < 0.0f)
        m_Drag = 0.0f;
    // Falls back to the default 0.05, unlike SetAngularDrag, which turns a negative value into 0
    // and ignores one that is not finite.
    if (!std::isfinite(m_AngularDrag) || m_AngularDrag < 0.0f)
        m_AngularDrag = 0.05f;
}

// A body without a game object counts as inactive, so FinishLoad puts its actor in the inactive
// scene.
bool Rigidbody::IsGameObjectActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Rigidbody::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Also for objects that skipped the consistency check: the kit never
    // sees a mass or damping that is not a number.
    KeepStoredValuesSound();
    const bool active = IsGameObjectActive();
    Create(active);
    // Create does nothing when the actor is already in the right scene, so values loaded over a
    // live body reach the kit only through these setters. With bit 1 set the actor stays as Create
    // left it.
    if ((mode & 1) == 0)
    {
        const int constraints = m_Constraints & kKitBodyFrozen;
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        // Loading changes m_CollisionDetection but not m_AppliedCollisionDetection, so the setter
        // still sees a difference here and has the shapes made again.
        SetCollisionDetectionMode(m_CollisionDetection);
        if (m_Actor != nullptr)
        {
            // Raising only adds flags, so the old freeze flags are cleared first; otherwise an
            // axis freed by the loaded data would stay frozen.
            m_Actor->ClearBodyFlag(kKitBodyFrozen);
            m_Actor->RaiseBodyFlag(constraints);
        }
        m_Constraints = constraints;
    }
    // Needed even after Create, which may have returned early although m_Interpolate was changed
    // by the load.
    UpdateInterpolationEntry();
    // Comes after SetIsKinematic: the sync reads the kinematic flag from the actor, and sets
    // m_KinematicMoved, which that setter clears.
    if (active)
        SyncActorFromTransform();
    if (m_Actor == nullptr || !m_Actor->ReadBodyFlag(kKitBodyKinematic))
        m_KinematicMoved = false;
    if ((mode & 8) != 0 && GetGameObjectPtr() != nullptr)
        if (Transform* transform = FindComponent<Transform>(GetGameObject()))
        {
            // Sent only now, when the actor is in its scene with its settings and pose, so that
            // receivers find it ready.
            MessageData data;
            transform->BroadcastMessageAny(kForceRecreateCollider, data);
        }
    // Create unlinks the depth node when it replaces an actor and does not link it again, so this
    // call has to follow it.
    UpdateDepthNode();
}

// ---- The actor ----------------------------------------------------------------------------------------
void Rigidbody::Create(bool active)
{
    if (m_Actor != nullptr && m_InMainScene == active)
        return;
    KitScene* scene = active ? GetDynamicsScene() : GetInactiveScene();
    // Without a running kit the body keeps what it has. With no actor, the setters only store
    // their values, and a later Create builds from them.
    if (scene == nullptr)
        return;
    KitBodyDesc desc;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // 6 is used only when there is no manager to ask.
    desc.solverIterationCount = manager != nullptr ? manager->GetSolverIterationCount() : 6;
    // Moving between the scenes keeps the body's state; the colliders that
    // lose their shapes with the old actor take the new one.
    ActorColliders moved(active ? m_Actor : nullptr);
    if (m_Actor != nullptr)
    {
        // The state must be saved before the release, which destroys the actor. The release also
        // detaches the colliders, which is why they were gathered above; on the way to the
        // inactive scene none are gathered and they stay without shapes.
        m_Actor->SaveBodyToDesc(desc);
        ReleaseActor(true);
    }
    else
    {
        desc.mass = m_Mass;
        desc.linearDamping = m_Drag;
        desc.angularDamping = m_AngularDrag;
        if (!m_UseGravity)
            desc.flags |= kKitBodyDisableGravity;
        if (m_IsKinematic)
            desc.flags |= kKitBodyKinematic;
        desc.flags |= static_cast<std::uint32_t>(m_Constraints) & kKitBodyFrozen;
    }
    // The actor starts at the origin without rotation. For an active body FinishLoad then sets the
    // pose through SyncActorFromTransform.
    m_Actor = scene->CreateActor(desc, Vector3f::zero, Quaternionf::identity(), this);
    // Inserting before the head of the circular list appends at its end.
    ListNode<Rigidbody>::InsertBefore(BodiesWithActors(), m_ActorNode);
    // Set only after the old actor is gone, as ReleaseActor uses the old value to pick the scene
    // that owns it.
    m_InMainScene = active;
    // The group is held by the actor, so a new one in the main scene needs it worked out again
    // from the game object's messages.
    if (active && GetGameObjectPtr() != nullptr)
        SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
    // ReleaseActor deleted the interpolation entry along with the old actor; a body that still
    // interpolates gets a new one, marked as teleported.
    UpdateInterpolationEntry();
    for (Collider* collider : moved)
        collider->EnsureShape();
}

// Gives the actor back to the scene that made it and drops what depends on it. The stored settings
// stay, so Create can build another. Works without an actor too, as in the destructor.
void Rigidbody::ReleaseActor(bool)
{
    if (m_Actor != nullptr)
    {
        // The colliders let go of their shapes (and what they own with them)
        // before the actor goes.
        for (Collider* collider : ActorColliders(m_Actor))
            collider->Cleanup();
        KitScene* scene = m_InMainScene ? GetDynamicsScene() : GetInactiveScene();
        if (scene != nullptr)
            scene->ReleaseActor(m_Actor);
        m_Actor = nullptr;
        delete m_InterpolationInfo;
        m_InterpolationInfo = nullptr;
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    // Outside the test on purpose: the nodes must leave their lists even when there is no actor,
    // since the destructor relies on this call.
    m_ActorNode.RemoveFromList();
    m_DepthNode.RemoveFromList();
}

// Drops the actor without releasing it to a scene, and has the colliders forget their shapes
// instead of cleaning them up. Meant for a caller that deals with the kit's objects itself;
// otherwise use ReleaseActor.
void Rigidbody::ForgetActor()
{
    for (Collider* collider : ActorColliders(m_Actor))
        collider->ForgetShape();
    m_Actor = nullptr;
    delete m_InterpolationInfo;
    m_InterpolationInfo = nullptr;
    m_ActorNode.RemoveFromList();
    m_DepthNode.RemoveFromList();
}

void Rigidbody::SyncActorFromTransform()
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Transform* transform = FindComponent<Transform>(GetGameObject());
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    // A pose the kit cannot take is dropped whole, so position and rotation never come from
    // different moments.
    if (!IsFinite(position) || !IsKitRotation(rotation))
        return;
    m_Actor->SetGlobalPosition(position);
    m_Actor->SetGlobalRotation(rotation);
    if (m_Actor->ReadBodyFlag(kKitBodyKinematic))
    {
        // The target is set to the pose just given, so a kinematic body has no distance left to
        // travel from it.
        m_Actor->MoveGlobalPosition(position);
        m_Actor->MoveGlobalRotation(rotation);
        m_KinematicMoved = true;
    }
}

void Rigidbody::UpdateDepthNode()
{
    // Unlinked first, so that each early return below leaves the body in no depth list.
    m_DepthNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Actor == nullptr || !m_InMainScene || manager == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Transform* transform = FindComponent<Transform>(GetGameObject());
    // A root transform has depth 0 and its grandchild depth 2. This order lets the manager write
    // parents before children. A missing transform counts as a root.
    manager->AddRigidbodyToDepthList(transform != nullptr ? transform->CountParents() : 0, m_DepthNode);
}

// Brings the entry in line with the mode, the actor and the scene. Callers may repeat it freely:
// an existing entry is kept with its pose, and is deleted as soon as one condition fails.
void Rigidbody::UpdateInterpolationEntry()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate != kNoInterpolation && m_Actor != nullptr && m_InMainScene && manager != nullptr)
    {
        if (m_InterpolationInfo == nullptr)
        {
            m_InterpolationInfo = new RigidbodyInterpolationInfo(this);
            manager->AddInterpolationInfo(*m_InterpolationInfo);
        }
        return;
    }
    delete m_InterpolationInfo;
    m_InterpolationInfo = nullptr;
}

void Rigidbody::UpdateMassFromShapes()
{
    if (m_Actor == nullptr)
        return;
    // Triggers do not count as solid: a body with triggers only is treated like one without
    // shapes.
    bool solid = false;
    for (int i = 0; i < m_Actor->GetShapeCount(); ++i)
        solid = solid || !m_Actor->GetShape(i)->IsTrigger();
    if (solid)
    {
        m_Actor->UpdateMassFromShapes(m_Mass);
        return;
    }
    // With no solid shape to derive a mass distribution from, the body gets its mass at its own
    // origin and an inertia of 1 about each axis.
    m_Actor->SetMass(m_Mass);
    m_Actor->SetCMassOffsetLocalPosition(Vector3f::zero);
    m_Actor->SetMassSpaceInertia(Vector3f::one);
}

// ---- Reading the actor ----------------------------------------------------------------------------------
Vector3f Rigidbody::GetVelocity() const { return m_Actor != nullptr ? m_Actor->GetLinearVelocity() : Vector3f::zero; }
Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->GetAngularVelocity() : Vector3f::zero;
}
Vector3f Rigidbody::GetPosition() const { return m_Actor != nullptr ? m_Actor->GetGlobalPosition() : Vector3f::zero; }
Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? m_Actor->GetGlobalRotation() : Quaternionf::identity();
}
float Rigidbody::GetMass() const { return m_Actor != nullptr ? m_Actor->GetMass() : m_Mass; }
bool Rigidbody::IsSleeping() const { return m_Actor != nullptr && m_Actor->IsSleeping(); }

// ---- Settings ----------------------------------------------------------------------------------------------
void Rigidbody::SetMass(float mass)
{
    if (!std::isfinite(mass))
        return;
    // Stored before the update, which reads m_Mass. A mass of 0 becomes 1e-7.
    m_Mass = std::max(mass, kSmallestMass);
    UpdateMassFromShapes();
}

void Rigidbody::SetDrag(float drag)
{
    if (!std::isfinite(drag))
        return;
    m_Drag = std::max(0.0f, drag);
    if (m_Actor != nullptr)
        m_Actor->SetLinearDamping(m_Drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    if (!std::isfinite(drag))
        return;
    m_AngularDrag = std::max(0.0f, drag);
    if (m_Actor != nullptr)
        m_Actor->SetAngularDamping(m_AngularDrag);
}

void Rigidbody::SetUseGravity(bool use)
{
    if (m_Actor != nullptr)
    {
        // A sleeping body would stay where it hangs after gravity returns, so it is woken.
        // Switching gravity off wakes nothing.
        if (use)
        {
            m_Actor->ClearBodyFlag(kKitBodyDisableGravity);
            m_Actor->WakeUp(kWakeCounter);
        }
        else
            m_Actor->RaiseBodyFlag(kKitBodyDisableGravity);
    }
    m_UseGravity = use;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->RaiseBodyFlag(kKitBodyKinematic);
        else
            m_Actor->ClearBodyFlag(kKitBodyKinematic);
    }
    m_IsKinematic = kinematic;
    UpdateInterpolationEntry();
    m_KinematicMoved = false;
}

// The shape side of the detection mode belongs to the colliders: theirs
// are made again with it.
void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode, not the stored one, because a load changes the stored mode
    // before this runs.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    // Runs over a list gathered beforehand, since remaking a collider changes the actor's shapes
    // during the loop. Without an actor the list is empty.
    for (Collider* collider : ActorColliders(m_Actor))
        collider->ReCreate();
}

void Rigidbody::SetConstraints(int constraints)
{
    m_Constraints = constraints & kKitBodyFrozen;
    if (m_Actor != nullptr)
    {
        // Clear, then raise: going from two frozen axes to one would otherwise leave both frozen.
        m_Actor->ClearBodyFlag(kKitBodyFrozen);
        m_Actor->RaiseBodyFlag(m_Constraints);
    }
}

void Rigidbody::SetInterpolation(std::uint8_t mode)
{
    m_Interpolate = mode;
    UpdateInterpolationEntry();
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !IsKitRotation(rotation))
        return;
    if (m_Actor->ReadBodyFlag(kKitBodyKinematic))
    {
        m_Actor->MoveGlobalRotation(rotation);
        m_KinematicMoved = false;
    }
    else
        m_Actor->SetGlobalRotation(rotation);
}

// ---- Forces ---------------------------------------------------------------------------------------------------
void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Forces on kinematic bodies and values that are not finite are dropped without notice.
    if (m_Actor == nullptr || m_Actor->ReadBodyFlag(kKitBodyKinematic) || !IsFinite(force))
        return;
    m_Actor->AddForce(force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (m_Actor == nullptr || m_Actor->ReadBodyFlag(kKitBodyKinematic) || !IsFinite(force) || !IsFinite(position))
        return;
    m_Actor->AddForceAtPosition(force, position, mode);
}

namespace
{
// The point of the actor's shapes' boxes nearest to point (the centre of
// mass for a body without shapes), with its squared distance.
Vector3f ClosestPointOfActor(const KitActor& actor, const Vector3f& point, float& sqrDistance)
{
    if (actor.GetShapeCount() == 0)
    {
        const Vector3f centre = actor.GetCMassGlobalPosition();
        sqrDistance = SqrMagnitude(centre - point);
        return centre;
    }
    Vector3f best = point;
    // Starting from infinity lets the first box with a finite distance win; on equal distances the
    // earlier shape stays.
    sqrDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < actor.GetShapeCount(); ++i)
    {
        Vector3f low, high;
        actor.GetShape(i)->GetWorldBounds(low, high);
        Vector3f closest;
        float distance;
        // The box is given as centre and half size: corners (0, 0, 0) and (2, 4, 6) become centre
        // (1, 2, 3) and extent (1, 2, 3).
        ClosestPointOnAABB(point, AABB((low + high) * 0.5f, (high - low) * 0.5f), closest, distance);
        if (distance < sqrDistance)
        {
            sqrDistance = distance;
            best = closest;
        }
    }
    return best;
}
} // namespace

// Strength falls with the distance from the real position, while direction is taken from a centre
// lowered by upwardsModifier. Example without shapes: centre of mass (3, 0, 0), explosion at the
// origin, force 100, radius 10, modifier 4. The falloff is 1 - 3/10 = 0.7, the offset from (0, -4,
// 0) is (3, 4, 0), the direction (0.6, 0.8, 0) and the push (42, 56, 0).
void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    if (m_Actor == nullptr)
        return;
    float sqrDistance;
    Vector3f closest = ClosestPointOfActor(*m_Actor, position, sqrDistance);
    const Vector3f centre = position - Vector3f(0.0f, upwardsModifier, 0.0f);
    if (upwardsModifier != 0.0f)
    {
        // The second distance is thrown away on purpose: the falloff must not depend on the
        // lowered centre.
        float unused;
        closest = ClosestPointOfActor(*m_Actor, centre, unused);
    }
    // From the radius outwards the falloff is 0. A radius of 1e-5 or less means no falloff, so the
    // full force applies at any distance.
    const float falloff = radius > 1e-5f ? 1.0f - std::min(1.0f, std::max(0.0f, std::sqrt(sqrDistance) / radius)) : 1.0f;
    const Vector3f offset = closest - centre;
    const float length = Magnitude(offset);
    // From inside the bounds (no distance to point along) the push goes up.
    const Vector3f direction = length > 1e-5f ? offset / length : Vector3f(0.0f, 1.0f, 0.0f);
    AddForceAtPosition(direction * force * falloff, closest, mode);
}

// ---- Messages --------------------------------------------------------------------------------------------------
void Rigidbody::SupportedMessagesDidChange(std::uint32_t mask)
{
    if (m_Actor == nullptr)
        return;
    // Bit 1 takes precedence over bit 2: a mask of 3 gives group 2, a mask of 2 group 1, and a
    // mask with neither bit group 0.
    m_Actor->SetGroup((mask & 1) != 0 ? 2 : ((mask & 2) != 0 ? 1 : 0));
}

void Rigidbody::Deactivate(int kind)
{
    Super::Deactivate(kind);
    // A deactivated body moves to the inactive scene with its state kept. When the game object is
    // about to be destroyed the move is skipped, and the actor stays until it is released.
    if (kind != kWillDestroyGameObjectDeactivate)
        Create(false);
    // Create may have been skipped, or have returned early, so the node is unlinked here as well.
    m_DepthNode.RemoveFromList();
}

void Rigidbody::TransformChanged(int mask)
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const bool kinematic = m_Actor->ReadBodyFlag(kKitBodyKinematic);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // While the manager writes poses back, an awake body's own write-back
    // comes back here: ignored. A sleeping body takes the change.
    if (manager != nullptr && !manager->GetTransformMessagesEnabled() && !kinematic && !m_Actor->IsSleeping())
        return;
    Transform* transform = FindComponent<Transform>(GetGameObject());
    if (transform == nullptr)
        return;
    // Mask bits: 1 position, 2 rotation, 8 scale, 16 from animation. Bit 16 only qualifies the
    // others, so a mask of 16 alone changes nothing.
    const bool position = (mask & 1) != 0, rotation = (mask & 2) != 0, scale = (mask & 8) != 0;
    const bool fromAnimation = (mask & 16) != 0;
    if (!position && !rotation && !scale)
        return;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    transform->GetPositionAndRotation(worldPosition, worldRotation);
    if (!IsFinite(worldPosition) || !IsKitRotation(worldRotation))
        return;
    // A scale change sends the whole pose, as scaling a parent can move its children in the world.
    const bool setPosition = position || scale;
    const bool setRotation = rotation || scale;
    if (!kinematic)
    {
        if (setPosition)
            m_Actor->SetGlobalPosition(worldPosition);
        if (setRotation)
            m_Actor->SetGlobalRotation(worldRotation);
        // Tells the interpolation that the pose was set from outside and did not come from a step.
        if (m_InterpolationInfo != nullptr)
            m_InterpolationInfo->teleported = true;
        return;
    }
    // A change by animation gives only a target, so the body travels there instead of jumping. For
    // example, mask 18 (rotation from animation) leads to MoveGlobalRotation alone, while mask 2
    // sets the rotation as well.
    if (!fromAnimation)
    {
        if (setPosition)
            m_Actor->SetGlobalPosition(worldPosition);
        if (setRotation)
            m_Actor->SetGlobalRotation(worldRotation);
    }
    if (setPosition)
        m_Actor->MoveGlobalPosition(worldPosition);
    if (setRotation)
        m_Actor->MoveGlobalRotation(worldRotation);
    m_KinematicMoved = true;
}

// Turns the animator's movement into a velocity, so the kit still handles collisions on the way,
// and passes the rotation on. The applied flag keeps one record from being used twice.
void Rigidbody::ApplyRootMotion(AnimatorMoveRecord& record)
{
    if (m_Actor == nullptr || record.applied)
        return;
    const Quaternionf q = m_Actor->GetGlobalRotation();
    const Vector3f v = m_Actor->GetLinearVelocity();
    // Movement per frame becomes speed: 0.1 units at an inverse delta time of 50 give 5 units per
    // second.
    const Vector3f delta = record.positionDelta * GetTimeManager().GetInvDeltaTime();
    const Quaternionf toLocal = Inverse(q);
    const Vector3f local = RotateVectorByQuat(toLocal, delta);
    const Vector3f localVelocity = RotateVectorByQuat(toLocal, v);
    const float weight = record.gravityWeight;
    // In the body's own frame, x and z come from the animation and y is a blend. A weight of 1
    // keeps the body's own vertical speed and 0 takes the animation's; with weight 0.25, body
    // speed -4 and animation speed 2 the result is -1 + 1.5 = 0.5.
    const float localY = weight * localVelocity.y + (1.0f - weight) * local.y;
    if (!m_Actor->ReadBodyFlag(kKitBodyDisableGravity))
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            AddForce(-(1.0f - weight) * manager->GetGravity(), kKitForce);
    // Turned back with the same q that led into the local frame, so it must be the rotation from
    // before SetRotation below.
    const Vector3f velocity = RotateVectorByQuat(q, Vector3f(local.x, localY, local.z));
    // A velocity that is not finite is skipped, but the rotation is still handed on and the record
    // still counts as applied.
    if (IsFinite(velocity))
        m_Actor->SetLinearVelocity(velocity);
    SetRotation(record.rotation);
    record.applied = true;
}
