/*
 * Builds a collider's shape from a mesh and keeps track of who owns the cooked data behind it.
 * Create takes either the kit mesh shared through the mesh's collision data or a private one
 * cooked with the scale, links the collider into the mesh's user list and has the shape made.
 * m_SharedMesh remembers which kind was taken, and the release paths depend on it. The kit mesh is
 * reached through the shape, so it must be read before the base Cleanup runs.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS_FULL(MeshCollider, kConcreteClass, &MeshCollider::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

void MeshCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete,
                            &MessageMethodNoParameter<MeshCollider, &MeshCollider::OnMeshDeleted>,
                            kNoMessageParameter);
}

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_SmoothSphereCollisions(false), m_Convex(false), m_MeshUserNode(this)
{
}

// Cleanup is called by its qualified name because virtual dispatch no longer reaches derived
// classes here. It must run while this class's members still exist.
MeshCollider::~MeshCollider()
{
    m_MeshUserNode.RemoveFromList();
    MeshCollider::Cleanup();
}

void MeshCollider::OnMeshDeleted() { Cleanup(); }

void MeshCollider::Reset()
{
    Super::Reset();
    if (GetGameObjectPtr() != nullptr && m_Mesh.GetInstanceID() == 0)
        if (MeshFilter* filter = FindComponent<MeshFilter>(GetGameObject()))
        {
            m_Mesh = filter->GetSharedMeshPPtr();
            if (m_Mesh.GetInstanceID() != 0 && IsActiveAndEnabled())
                Create(nullptr);
        }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Compares with the mesh the last Create saw, not with m_Mesh, so FinishLoad can pass m_Mesh
    // itself and still have a newly loaded reference noticed.
    if (mesh.GetInstanceID() == m_CachedMeshID)
        return;
    m_Mesh = mesh;
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void MeshCollider::Create(Rigidbody* ignoreRigidbody)
{
    // Cleanup reads m_SharedMesh to decide on the release, so the old shape must go before that
    // flag is rewritten below.
    if (m_Shape != nullptr)
        Cleanup();
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
    {
        m_CachedMeshID = 0;
        return;
    }
    // Recorded before the early exits, so assigning the same empty mesh again does not retry.
    m_CachedMeshID = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return;
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return;
    Matrix4x4f scale;
    const int flags = transform->GetWorldScaleMatrix(scale);
    const bool scaled = (flags & (kUniformScaleTransform | kNonUniformScaleTransform)) != 0;
    KitMesh* kitMesh = nullptr;
    if (!scaled)
    {
        m_SharedMesh = true;
        CollisionMeshData& data = mesh->GetCollisionMeshData();
        kitMesh = m_Convex ? data.GetSharedNxConvexMesh(*mesh) : data.GetSharedNxMesh(*mesh);
    }
    else
    {
        m_SharedMesh = false;
        kitMesh = CollisionMeshData::CreateNxMesh(*mesh, m_Convex, scale, flags);
    }
    if (kitMesh == nullptr)
        return;
    // The node can still be linked from an earlier Create that ended without a shape, since
    // Cleanup was then skipped.
    m_MeshUserNode.RemoveFromList();
    ListNode<Object>::InsertBefore(mesh->GetObjectUsers(), m_MeshUserNode);
    CreateShapeFromKitMesh(kitMesh, ignoreRigidbody);
    // A private mesh no shape took is let go at once.
    if (m_Shape == nullptr && !m_SharedMesh)
    {
        PhysicsCookingKit& kit = GetPhysicsSDK();
        m_Convex ? kit.ReleaseConvexMesh(*kitMesh) : kit.ReleaseTriangleMesh(*kitMesh);
    }
}

void MeshCollider::CreateShapeFromKitMesh(KitMesh* kitMesh, Rigidbody* ignoreRigidbody)
{
    KitShapeDesc desc;
    desc.type = m_Convex ? kKitShapeConvexMesh : kKitShapeTriangleMesh;
    desc.mesh = kitMesh;
    desc.smoothSphereCollisions = m_SmoothSphereCollisions;
    CreateShapeAndActor(desc, true, ignoreRigidbody);
}

void MeshCollider::Cleanup()
{
    m_MeshUserNode.RemoveFromList();
    if (m_Shape == nullptr)
        return;
    // The kind comes from the shape, not from m_Convex, which SetConvex or loading may have
    // changed since the mesh was cooked.
    const bool convex = m_Shape->GetType() == kKitShapeConvexMesh;
    KitMesh* kitMesh = m_Shape->GetMesh();
    Collider::Cleanup();
    if (!m_SharedMesh && kitMesh != nullptr)
    {
        PhysicsCookingKit& kit = GetPhysicsSDK();
        convex ? kit.ReleaseConvexMesh(*kitMesh) : kit.ReleaseTriangleMesh(*kitMesh);
    }
}

// The shape alone is made again, on the same kit mesh: no new cook.
void MeshCollider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    KitMesh* kitMesh = m_Shape->GetMesh();
    // The base version drops the shape but keeps the kit mesh; this class's own Cleanup would
    // release a private one before it could be used again.
    Collider::Cleanup();
    CreateShapeFromKitMesh(kitMesh, nullptr);
    if (m_Shape == nullptr && !m_SharedMesh && kitMesh != nullptr)
    {
        PhysicsCookingKit& kit = GetPhysicsSDK();
        m_Convex ? kit.ReleaseConvexMesh(*kitMesh) : kit.ReleaseTriangleMesh(*kitMesh);
    }
}

void MeshCollider::ScaleChanged() { Create(nullptr); }

void MeshCollider::TransformChanged(int mask)
{
    TransformChangedBase(mask);
    // A live shape is only posed anew. Without one, an active collider tries Create again, as an
    // earlier attempt may have stopped early.
    if (m_Shape != nullptr)
        RePose(mask, true);
    else if (IsActiveAndEnabled())
        Create(nullptr);
}

void MeshCollider::FinishLoad(int mode)
{
    // Loading writes the fields directly, so they are compared with what the live shape was built
    // from. A Create here also stores the mesh's ID, which lets SetSharedMesh below return without
    // cooking twice.
    if (m_Shape != nullptr && (m_Shape->GetType() == kKitShapeConvexMesh) != m_Convex)
        Create(nullptr);
    if (m_Shape != nullptr && m_Shape->GetSmoothSphereCollisions() != m_SmoothSphereCollisions)
        Create(nullptr);
    SetSharedMesh(m_Mesh);
    Super::FinishLoad(mode);
}
