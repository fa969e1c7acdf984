#pragma once
// Collider: the base of the box, sphere, capsule and mesh colliders. A
// collider owns one kit shape, on the actor of the nearest active rigidbody
// (its own game object's, else the nearest ancestor's) or, without one, as
// a static shape of the main scene. The base decides where the shape goes,
// keeps trigger, material, layer and enabled state in step with the kit,
// follows transform changes and re-creates the shape when the rigidbody it
// belongs to changes.
//
// Sections: the small hull for continuous collision; the class; transfer.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/PhysicsKit.h"
#include "Runtime/Math/AABB.h"

class Rigidbody;
class Transform;

// ---- The small hull for continuous collision ----------------------------------------
// A closed triangle mesh in the shape's own frame: three 32-bit indices a triangle.
struct CCDSkeleton
{
    std::vector<Vector3f> vertices;
    std::vector<std::uint32_t> triangles;
};

// ---- The class ----------------------------------------------------------------------------
class Collider : public Component
{
    DECLARE_OBJECT_CLASS(Collider, kColliderClassID, Component)
public:
    // TransformChanged's bit for a refresh a setter forces.
    enum : std::uint32_t { kForceRefresh = 0x80000000u };

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void SupportedMessagesDidChange(std::uint32_t mask) override;
    void Deactivate(int kind) override;

    virtual void SetEnabled(bool enabled);
    virtual AABB GetBounds();
    // Builds the class's shape description and calls CreateShapeAndActor.
    virtual void Create(Rigidbody* ignoreRigidbody) = 0;
    // Pushes the scaled dimensions into the shape.
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    virtual bool ComputeLocalPose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                                  Vector3f& position, Quaternionf& rotation);
    virtual void TransformChanged(int mask);
    virtual void UpdateStaticPose();
    // False: the class has no hull (the base, the mesh collider).
    virtual bool CreateCCDSkeleton(float shrink, CCDSkeleton& skeleton);

    bool GetEnabled() const { return m_Enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    PPtr<Object> GetMaterial() const { return m_Material; }
    KitShape* GetShape() const { return m_Shape; }
    // The continuous-collision hull the shape was made with (empty without).
    const CCDSkeleton& GetCCDSkeleton() const { return m_CCDSkeleton; }

    Rigidbody* GetRigidbody() const;
    Rigidbody* FindAttachedRigidbody(Rigidbody* ignore) const;
    std::uint16_t GetMaterialIndex() const;
    void SetMaterial(PPtr<Object> material);
    void SetIsTrigger(bool trigger);
    KitShape* EnsureShape();
    void UpdateAttachedMass();
    // The kit released the shape with its actor (the rigidbody let go of it).
    void ForgetShape();

    void OnLayersChanged();
    void ForceRecreate();

    static void InitializeClass();

protected:
    bool IsActiveAndEnabled() const;
    Transform* GetTransform() const;
    void CreateShapeAndActor(KitShapeDesc& desc, bool applyMaterial, Rigidbody* ignoreRigidbody);
    bool ComputeRelativePose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                             const Vector3f& localPoint, Vector3f& position, Quaternionf& rotation);
    void SetStaticPoseAt(const Vector3f& localPoint);
    // The shape's pose in the world, refused (logged) when not finite or of a zero rotation.
    void SetStaticPose(const Vector3f& position, const Quaternionf& rotation);
    // The part of TransformChanged every class shares: a new parent under
    // another rigidbody re-creates the shape there.
    void TransformChangedBase(int mask);
    // The shared part of the subclasses' TransformChanged once a shape exists.
    void RePose(int mask, bool scaleBitUpdatesMass);

    PPtr<Object> m_Material;
    KitShape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    CCDSkeleton m_CCDSkeleton;
};

DECLARE_CLASS_ENTRY(Collider)

// The physics manager's "m_RaycastsHitTriggers" (true without a manager).
bool RaycastsHitTriggers();

// ---- Transfer ------------------------------------------------------------------------------
template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Material", m_Material);
    transfer.Transfer("m_IsTrigger", m_IsTrigger);
    transfer.Transfer("m_Enabled", m_Enabled);
    transfer.Align();
}
