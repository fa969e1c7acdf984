#pragma once
// SphereCollider: a kit sphere of the collider's radius times the largest
// axis of the transform's scale, at its centre.

#include "Runtime/Dynamics/Collider.h"

class SphereCollider : public Collider
{
    DECLARE_OBJECT_CLASS(SphereCollider, kSphereColliderClassID, Collider)
public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode);
    ~SphereCollider() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void Reset() override;
    // Fits the sphere to the object's bounds.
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
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    void SetCenter(const Vector3f& center);
    // max(1e-5, |radius x the largest |scale| axis|).
    float GetScaledRadius() const;

private:
    float m_Radius;
    Vector3f m_Center;
};

DECLARE_CLASS_ENTRY(SphereCollider)

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("m_Radius", m_Radius);
    transfer.Transfer("m_Center", m_Center);
}
