#pragma once
// CapsuleCollider: a kit capsule along the collider's direction axis, its
// radius from the x and z scale and its height from the y scale (whatever
// the direction), at its centre.

#include "Runtime/Dynamics/Collider.h"

class CapsuleCollider : public Collider
{
    DECLARE_OBJECT_CLASS(CapsuleCollider, kCapsuleColliderClassID, Collider)
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);
    ~CapsuleCollider() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void Reset() override;
    // Fits the capsule to the object's bounds (direction unchanged).
    void ResetWithContext() override;

    AABB GetBounds() override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool ComputeLocalPose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                          Vector3f& position, Quaternionf& rotation) override;
    void TransformChanged(int mask) override;
    void UpdateStaticPose() override;
    bool CreateCCDSkeleton(float shrink, CCDSkeleton& skeleton) override;

    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    int GetDirection() const { return m_Direction; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int direction) { m_Direction = direction; }
    void SetCenter(const Vector3f& center);
    // The kit's radius, and its height between the caps' centres.
    float GetScaledRadius() const;
    float GetScaledHeight() const;
    // The turn that lays the kit's y-axis capsule along the direction.
    static Quaternionf DirectionRotation(int direction);

private:
    float m_Radius;
    float m_Height;
    std::int32_t m_Direction;
    Vector3f m_Center;
};

DECLARE_CLASS_ENTRY(CapsuleCollider)

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Radius", m_Radius);
    transfer.Transfer("m_Height", m_Height);
    transfer.Transfer("m_Direction", m_Direction);
    transfer.Transfer("m_Center", m_Center);
}
