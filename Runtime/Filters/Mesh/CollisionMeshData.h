#pragma once
// A mesh's cache of one shared convex and one shared triangle kit mesh,
// cooked without a transform, and the cooking of private ones. Between the
// two load phases a slot holds the cooked stream instead of the kit mesh.

#include <cstdint>
#include <memory>

#include "Runtime/Filters/Mesh/PhysicsCookingKit.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;

class CollisionMeshData
{
public:
    CollisionMeshData() = default;
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;
    ~CollisionMeshData() { Cleanup(); }

    // Welded positions and a triangle list; false (logged where the mesh is at fault) when none.
    static bool ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& positions,
                                     dynamic_array<std::uint16_t>& indices);
    static bool CookToStream(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags,
                             MemoryStream& stream);
    // A private kit mesh, or null.
    static KitMesh* CreateNxMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags);

    KitMesh* GetSharedNxMesh(const Mesh& mesh) { return Shared(mesh, false); }
    KitMesh* GetSharedNxConvexMesh(const Mesh& mesh) { return Shared(mesh, true); }
    // Positions or indices changed: the shared meshes (if any) are stale.
    void SetDirty();
    bool IsDirty() const { return m_Dirty; }
    // From "m_MeshUsageFlags": 4 cooks the triangle mesh, 2 the convex one.
    void CookThreaded(const Mesh& mesh, int usageFlags);
    void FinishLoad(int mode);
    void Cleanup();

    bool HasStreams() const { return m_TriangleStream != nullptr || m_ConvexStream != nullptr; }
    KitMesh* GetCachedTriangleMesh() const { return m_Triangle; }
    KitMesh* GetCachedConvexMesh() const { return m_Convex; }

private:
    KitMesh* Shared(const Mesh& mesh, bool convex);

    KitMesh* m_Convex = nullptr;
    KitMesh* m_Triangle = nullptr;
    std::unique_ptr<MemoryStream> m_ConvexStream;
    std::unique_ptr<MemoryStream> m_TriangleStream;
    bool m_Dirty = false;
};
