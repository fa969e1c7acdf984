#pragma once
// MeshCollider: a collision shape made from a mesh, a convex hull or the
// exact triangles. Unscaled, it uses the cooked kit mesh the mesh keeps and
// shares with every collider of that mesh; on a scaled transform it cooks
// its own copy with the scale applied, and owns it.

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Utilities/LinkedList.h"

class Mesh;

class MeshCollider : public Collider
{
    DECLARE_OBJECT_CLASS(MeshCollider, kMeshColliderClassID, Collider)
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void Reset() override;

    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void ReCreate() override;
    void TransformChanged(int mask) override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex) { m_Convex = convex; }
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth) { m_SmoothSphereCollisions = smooth; }
    // The kit mesh the shape was made from, and whether the mesh shares it.
    KitMesh* GetKitMesh() const { return m_Shape != nullptr ? m_Shape->GetMesh() : nullptr; }
    bool UsesSharedMesh() const { return m_SharedMesh; }

    void OnMeshDeleted();
    static void InitializeClass();

private:
    void CreateShapeFromKitMesh(KitMesh* kitMesh, Rigidbody* ignoreRigidbody);

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_SharedMesh = false;
    PPtr<Mesh> m_Mesh;
    std::int32_t m_CachedMeshID = 0;
    ListNode<Object> m_MeshUserNode;
};

DECLARE_CLASS_ENTRY(MeshCollider)

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("m_SmoothSphereCollisions", m_SmoothSphereCollisions);
    transfer.Transfer("m_Convex", m_Convex);
    transfer.Align();
    transfer.Transfer("m_Mesh", m_Mesh);
}
