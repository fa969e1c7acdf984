#pragma once
// BoxCollider: a kit box of the collider's size times the transform's
// scale, at its centre, turned with the transform.

#include "Runtime/Dynamics/Collider.h"

class BoxCollider : public Collider
{
    DECLARE_OBJECT_CLASS(BoxCollider, kBoxColliderClassID, Collider)
public:
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);
    ~BoxCollider() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void Reset() override;
    // Fits the box to the object's bounds.
    void ResetWithContext() override;

    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool ComputeLocalPose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                          Vector3f& position, Quaternionf& rotation) override;
    void TransformChanged(int mask) override;
    void UpdateStaticPose() override;
    bool CreateCCDSkeleton(float shrink, CCDSkeleton& skeleton) override;

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center);
    void SetSize(const Vector3f& size);
    // Per axis |size x lossy world scale| / 2.
    Vector3f GetScaledHalfExtents() const;

private:
    Vector3f m_Center;
    Vector3f m_Size;
};

DECLARE_CLASS_ENTRY(BoxCollider)

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("m_Size", m_Size);
    transfer.Transfer("m_Center", m_Center);
}
