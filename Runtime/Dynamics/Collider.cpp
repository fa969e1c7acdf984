// Sections: class and messages; where the shape goes; poses; state kept in
// step with the kit.
#include "Runtime/Dynamics/Collider.h"

#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/KitRotation.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Class and messages ------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS_FULL(Collider, kAbstractClass, &Collider::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Collider)

namespace
{
const char* const kIllegalParameters =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
const char* const kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
const char* const kInfinityOrNan = "Invalid parameter because it was infinity or nan.";
} // namespace

void Collider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnLayersChanged, &MessageMethodNoParameter<Collider, &Collider::OnLayersChanged>,
                            kNoMessageParameter);
    RegisterMessageCallback(kClassID, kForceRecreateCollider,
                            &MessageMethodNoParameter<Collider, &Collider::ForceRecreate>, kNoMessageParameter);
    // The call through the member pointer is virtual, so a box or capsule receives the message in
    // its own override.
    RegisterMessageCallback(kClassID, kOnTransformChanged,
                            &MessageMethod<Collider, int, &Collider::TransformChanged>, kIntMessageParameter);
}

// Without a physics manager the answer is true.
bool RaycastsHitTriggers()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager == nullptr || manager->GetRaycastsHitTriggers();
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

Collider::~Collider()
{
    // The derived parts are already gone at this point. Releasing the shape here keeps the kit
    // from holding user data that points to a destroyed collider.
    Collider::Cleanup();
}

void Collider::OnLayersChanged()
{
    if (m_Shape != nullptr && GetGameObjectPtr() != nullptr)
        m_Shape->SetGroup(int(GetGameObject().GetLayer()));
}

// Unlike ReCreate, this also builds a shape where none existed, provided the collider is active
// and enabled.
void Collider::ForceRecreate()
{
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void Collider::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    if (IsActiveAndEnabled())
    {
        if (m_Shape != nullptr)
        {
            SetMaterial(m_Material);
            // The value equals the stored one, so SetIsTrigger rebuilds only if the live shape's
            // own flags disagree with it.
            SetIsTrigger(m_IsTrigger);
        }
        EnsureShape();
    }
    else
        Cleanup();
}

void Collider::Deactivate(int kind)
{
    Super::Deactivate(kind);
    Cleanup();
}

// Applies to static shapes only; a shape on an actor is left alone. Bit 1 outranks bit 2, so a
// mask of 3 gives report group 2, a mask of 2 gives 1, and neither bit gives 0.
void Collider::SupportedMessagesDidChange(std::uint32_t mask)
{
    if (m_Shape == nullptr || m_Shape->GetActor() != nullptr)
        return;
    m_Shape->SetReportGroup((mask & 1) != 0 ? 2 : ((mask & 2) != 0 ? 1 : 0));
}

bool Collider::IsActiveAndEnabled() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return m_Enabled && gameObject != nullptr && gameObject->IsActive();
}

Transform* Collider::GetTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? FindComponent<Transform>(*gameObject) : nullptr;
}

// ---- Where the shape goes -------------------------------------------------------------------------
Rigidbody* Collider::GetRigidbody() const
{
    if (m_Shape == nullptr || m_Shape->GetActor() == nullptr)
        return nullptr;
    return static_cast<Rigidbody*>(m_Shape->GetActor()->GetUserData());
}

// The nearest body wins: the collider's own object first, then each parent upwards, passing over
// inactive objects and the ignored body. With bodies on both parent and grandparent the parent's
// is returned, or the grandparent's if the parent's is ignored. Null means the shape will be
// static.
Rigidbody* Collider::FindAttachedRigidbody(Rigidbody* ignore) const
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    if (gameObject->IsActive())
        if (Rigidbody* body = FindComponent<Rigidbody>(*gameObject))
            if (body != ignore)
                return body;
    Transform* transform = FindComponent<Transform>(*gameObject);
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        GameObject* above = parent->GetGameObjectPtr();
        if (above == nullptr)
            continue;
        if (Rigidbody* body = FindComponent<Rigidbody>(*above))
            if (above->IsActive() && body != ignore)
                return body;
    }
    return nullptr;
}

// Places a filled-in descriptor either as a static shape or on the attached body's actor. An
// existing shape must be released first, because m_Shape is overwritten. On any failure m_Shape
// stays null, so a later EnsureShape can try again.
void Collider::CreateShapeAndActor(KitShapeDesc& desc, bool applyMaterial, Rigidbody* ignoreRigidbody)
{
    KitScene* scene = GetDynamicsScene();
    Transform* transform = GetTransform();
    if (scene == nullptr || transform == nullptr)
        return;
    // Drops the hull of the previous shape; a new one is filled in below only for a body with a
    // collision detection mode other than 0.
    m_CCDSkeleton = CCDSkeleton();
    if (m_IsTrigger)
    {
        desc.trigger = true;
        desc.raycastable = RaycastsHitTriggers();
    }
    Rigidbody* body = FindAttachedRigidbody(ignoreRigidbody);
    desc.userData = this;
    if (applyMaterial)
        (void)GetMaterialIndex(); // every material is the scene's default
    desc.group = int(GetGameObject().GetLayer());
    // Checked before the static and body branches part, so damaged dimensions reach neither.
    if (!IsValidKitShapeDesc(desc))
    {
        ErrorStringObject(kIllegalParameters, GetInstanceID());
        return;
    }
    if (body == nullptr)
    {
        // Created at the origin, then moved by the virtual UpdateStaticPose, which knows the
        // subclass's centre and direction.
        m_Shape = scene->CreateStaticShape(desc, Vector3f::zero, Quaternionf::identity());
        if (m_Shape == nullptr)
        {
            ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        UpdateStaticPose();
        // A new static shape has not yet been given its report group, so the object's current
        // message mask is applied at once.
        SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
        return;
    }
    // The kit steps continuous collision by its own sweep; the hull is kept
    // for the record of what the shape was made with.
    if (body->GetCollisionDetectionMode() != 0)
        CreateCCDSkeleton(0.5f, m_CCDSkeleton);
    // The body is asked for its actor before the shape, since the shape is created on that actor.
    body->Create(true);
    KitActor* actor = body->GetActor();
    if (actor == nullptr || !body->IsInMainScene())
    {
        ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
        return;
    }
    Transform* bodyTransform = body->GetGameObjectPtr() != nullptr
                                   ? FindComponent<Transform>(body->GetGameObject())
                                   : nullptr;
    Vector3f position;
    Quaternionf rotation;
    // Without a valid pose no shape is made; ComputeRelativePose has already reported a bad one.
    if (bodyTransform == nullptr || !ComputeLocalPose(*transform, *bodyTransform, position, rotation))
        return;
    desc.localPosition = position;
    desc.localRotation = rotation;
    m_Shape = actor->CreateShape(desc);
    // A trigger leaves the body's mass alone. A solid shape passes the actor its own current mass
    // to spread over the shapes, now including this one.
    if (!m_IsTrigger)
        actor->UpdateMassFromShapes(actor->GetMass());
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    KitShape* shape = m_Shape;
    // Cleared before the release, so code reached from it no longer finds the shape. An actor's
    // shape goes back to the actor, a static one to the scene; with no scene only the pointer is
    // dropped.
    m_Shape = nullptr;
    if (KitActor* actor = shape->GetActor())
        actor->ReleaseShape(shape);
    else if (KitScene* scene = GetDynamicsScene())
        scene->ReleaseStaticShape(shape);
    m_CCDSkeleton = CCDSkeleton();
}

// Drops the pointer without releasing anything in the kit, so the caller must account for the
// shape itself.
void Collider::ForgetShape()
{
    m_Shape = nullptr;
    m_CCDSkeleton = CCDSkeleton();
}

void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

// Can still return null: for an inactive or disabled collider, or when Create fails.
KitShape* Collider::EnsureShape()
{
    if (m_Shape == nullptr && IsActiveAndEnabled())
        Create(nullptr);
    return m_Shape;
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Stored first, because EnsureShape reads it through IsActiveAndEnabled. When disabling,
    // Cleanup removes the shape and EnsureShape then does nothing.
    m_Enabled = enabled;
    Cleanup();
    EnsureShape();
}

// The base has no hull to offer; shapes that have one override this.
bool Collider::CreateCCDSkeleton(float, CCDSkeleton&) { return false; }

// ---- Poses -------------------------------------------------------------------------------------------
bool Collider::ComputeRelativePose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                                   const Vector3f& localPoint, Vector3f& position, Quaternionf& rotation)
{
    Vector3f bodyPosition;
    Quaternionf bodyRotation;
    rigidbodyTransform.GetPositionAndRotation(bodyPosition, bodyRotation);
    const Quaternionf colliderRotation = colliderTransform.GetRotation();
    // Both ends are tested too: the inverse of a zero rotation is zero, and a
    // product with it would pass as finite.
    if (!IsKitRotation(bodyRotation) || !IsKitRotation(colliderRotation))
    {
        ErrorString(kInfinityOrNan);
        return false;
    }
    const Vector3f point = colliderTransform.TransformPoint(localPoint);
    const Quaternionf toBody = Inverse(bodyRotation);
    const Quaternionf relative = toBody * colliderRotation;
    // Only the body's position and rotation are undone, not its scale, so the offset stays in
    // world units. A body at (2, 0, 0) turned 90 degrees about y and a point at (5, 0, 0) give (0,
    // 0, 3).
    const Vector3f offset = RotateVectorByQuat(toBody, point - bodyPosition);
    if (!IsFinite(offset) || !IsKitRotation(relative))
    {
        ErrorString(kInfinityOrNan);
        return false;
    }
    // The outputs are written only on success, so a caller's values survive a refused pose.
    position = offset;
    rotation = relative;
    return true;
}

bool Collider::ComputeLocalPose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                                Vector3f& position, Quaternionf& rotation)
{
    // A collider on the body's own object has no offset, so the general computation is skipped.
    // Box and capsule override this, as their centre may lie off the origin.
    if (&colliderTransform == &rigidbodyTransform)
    {
        position = Vector3f::zero;
        rotation = Quaternionf::identity();
        return true;
    }
    return ComputeRelativePose(colliderTransform, rigidbodyTransform, Vector3f::zero, position, rotation);
}

void Collider::SetStaticPoseAt(const Vector3f& localPoint)
{
    Transform* transform = GetTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    SetStaticPose(transform->TransformPoint(localPoint), transform->GetRotation());
}

// Needs a live shape, which the callers check. A refused pose leaves the shape where it was.
void Collider::SetStaticPose(const Vector3f& position, const Quaternionf& rotation)
{
    if (!IsFinite(position) || !IsKitRotation(rotation))
    {
        ErrorString(kInfinityOrNan);
        return;
    }
    m_Shape->SetGlobalPose(position, rotation);
}

void Collider::UpdateStaticPose() { SetStaticPoseAt(Vector3f::zero); }

void Collider::TransformChangedBase(int mask)
{
    // With bit 32 set, the body found in the hierarchy is compared with the one the shape hangs
    // on; if they differ, the shape is rebuilt to change owner. Static counts as null on both
    // sides, so a shape that stays static is kept.
    if (m_Shape != nullptr && (mask & 32) != 0 && FindAttachedRigidbody(nullptr) != GetRigidbody())
        ReCreate();
}

void Collider::RePose(int mask, bool scaleBitUpdatesMass)
{
    // Also covers a rebuild in TransformChangedBase that ended without a shape.
    if (m_Shape == nullptr)
        return;
    const std::uint32_t bits = std::uint32_t(mask);
    if (Rigidbody* body = GetRigidbody())
    {
        Transform* transform = GetTransform();
        Transform* bodyTransform =
            body->GetGameObjectPtr() != nullptr ? FindComponent<Transform>(body->GetGameObject()) : nullptr;
        Vector3f position;
        Quaternionf rotation;
        if (transform != nullptr && bodyTransform != nullptr &&
            ComputeLocalPose(*transform, *bodyTransform, position, rotation))
            m_Shape->SetLocalPose(position, rotation);
        // A collider on the body's own object keeps its local pose when the object moves, so its
        // mass update waits for the scale bit or a forced refresh. On another object the local
        // pose may have changed, and the mass is updated each time.
        if (body->GetGameObjectPtr() != GetGameObjectPtr() || (scaleBitUpdatesMass && (bits & 8) != 0) ||
            (bits & kForceRefresh) != 0)
            UpdateAttachedMass();
    }
    else
        UpdateStaticPose();
    // Comes last because ScaleChanged may replace m_Shape, and the new shape takes its pose from
    // Create.
    if ((bits & 8) != 0)
        ScaleChanged();
}

void Collider::TransformChanged(int mask)
{
    TransformChangedBase(mask);
    RePose(mask, true);
}

AABB Collider::GetBounds()
{
    if (m_Shape != nullptr)
    {
        Vector3f low, high;
        m_Shape->GetWorldBounds(low, high);
        return AABB((low + high) * 0.5f, (high - low) * 0.5f);
    }
    // Without a shape the bounds are an empty box at the transform's position, or at the origin if
    // there is no transform.
    Transform* transform = GetTransform();
    return AABB(transform != nullptr ? transform->GetPosition() : Vector3f::zero, Vector3f::zero);
}

// ---- State kept in step with the kit ------------------------------------------------------------------
std::uint16_t Collider::GetMaterialIndex() const
{
    // No material class exists: every collider uses the scene's default.
    return 0;
}

void Collider::SetMaterial(PPtr<Object> material) { m_Material = material; }

// The kit cannot change a shape's trigger flags in place: the shape is made
// again with them, which also spreads the body's mass anew.
void Collider::SetIsTrigger(bool trigger)
{
    const bool changed = trigger != m_IsTrigger;
    // Stored before Create, which reads it when filling in the descriptor.
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    // Solid shapes can be hit by raycasts whatever the setting; triggers follow the manager.
    // Comparing the live shape's flags as well catches a setting that changed while the trigger
    // value did not.
    const bool raycastable = !trigger || RaycastsHitTriggers();
    if (changed || m_Shape->IsTrigger() != trigger || m_Shape->IsRaycastable() != raycastable)
        Create(nullptr);
    UpdateAttachedMass();
}

void Collider::UpdateAttachedMass()
{
    // Does nothing for a static shape or when a rebuild failed, so setters may call it
    // unconditionally after Create.
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassFromShapes();
}
