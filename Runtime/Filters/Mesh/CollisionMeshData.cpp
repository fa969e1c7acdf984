/*
 * Turns a mesh's triangles into kit meshes for physics in two steps, cooking into a stream and
 * creating from it. ExtractCollisionData feeds CookToStream, which serves both private meshes and
 * the two cached slots. The slots fill either on first request through Shared, or over a load,
 * where CookThreaded leaves streams that FinishLoad turns into meshes. The kit itself sits in one
 * file-wide slot, and without an installed kit nothing is cooked.
 */
#include "Runtime/Filters/Mesh/CollisionMeshData.h"

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/Destripify.h"
#include "Runtime/Geometry/VertexWelding.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<PhysicsCookingKit, NullPhysicsCookingKit> gPhysicsSDK;
} // namespace

void SetPhysicsSDK(PhysicsCookingKit* kit) { gPhysicsSDK.Set(kit); }
PhysicsCookingKit& GetPhysicsSDK() { return gPhysicsSDK.Get(); }
bool IsPhysicsSDKInstalled() { return gPhysicsSDK.IsInstalled(); }

bool CollisionMeshData::ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& positions,
                                             dynamic_array<std::uint16_t>& indices)
{
    const std::uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    // A vertex count can remain when the vertex data is gone, so the pointer needs its own test.
    // An empty mesh fails above without a log.
    if (mesh.GetVertexData().GetDataPtr() == nullptr)
    {
        ErrorStringObject("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                          mesh.GetInstanceID());
        return false;
    }
    positions.resize_uninitialized(vertexCount);
    mesh.GetVertices(positions.data());
    indices.clear();
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& subMesh = mesh.GetSubMeshes()[s];
        const std::uint16_t* source = mesh.GetSubMeshBuffer16(s);
        if (subMesh.topology == kMeshTriangles)
        {
            if (source != nullptr)
                indices.insert(indices.end(), source, source + subMesh.indexCount);
        }
        else if (subMesh.topology == kMeshTriangleStrip)
        {
            if (source == nullptr)
                continue;
            // The strip's triangles go behind those already gathered, so the list first grows by
            // the exact count. A strip of 5 indices without degenerate triangles has 3 triangles
            // and adds 9 indices.
            const std::size_t at = indices.size();
            indices.resize_uninitialized(at + 3 * CountTrianglesInStrip(source, subMesh.indexCount));
            Destripify(source, subMesh.indexCount, indices.data() + at);
        }
        else
        {
            ErrorString("Failed to extract collision data: non-triangle mesh.");
            return false;
        }
    }
    // Welding merges vertices, so from here on positions.size() counts, not the mesh's vertex
    // count.
    dynamic_array<std::uint16_t> remap;
    WeldVertices(positions, indices, remap);
    return true;
}

bool CollisionMeshData::CookToStream(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags,
                                     MemoryStream& stream)
{
    PhysicsCookingKit& kit = GetPhysicsSDK();
    dynamic_array<Vector3f> positions;
    dynamic_array<std::uint16_t> indices;
    if (!IsPhysicsSDKInstalled() || !ExtractCollisionData(mesh, positions, indices))
        return false;
    // With flags 0 the matrix is not read at all, which is why the shared meshes can pass a
    // default one.
    if (transformFlags != 0)
        TransformDirections(matrix, positions.data(), positions.data(), positions.size());
    // The kit does not take a single triangle: it gets the triangle twice.
    if (indices.size() == 3)
        for (int i = 0; i < 3; ++i)
            indices.push_back(indices[i]);
    if (convex)
    {
        // A convex mesh is cooked from points alone: the kit computes the hull and the indices go
        // unused. The description points into the local arrays, so they must live until the cook
        // call returns.
        KitConvexMeshDesc desc;
        desc.numVertices = std::uint32_t(positions.size());
        desc.points = positions.data();
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.flags = kKitConvexComputeHull;
        return kit.CookConvexMesh(desc, stream);
    }
    KitTriangleMeshDesc desc;
    desc.numVertices = std::uint32_t(positions.size());
    desc.numTriangles = std::uint32_t(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(std::uint16_t);
    desc.points = positions.data();
    desc.triangles = indices.data();
    desc.flags = kKitMesh16BitIndices | ((transformFlags & 4) != 0 ? kKitMeshFlipNormals : 0);
    return kit.CookTriangleMesh(desc, stream);
}

KitMesh* CollisionMeshData::CreateNxMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int transformFlags)
{
    MemoryStream stream;
    if (!CookToStream(mesh, convex, matrix, transformFlags, stream))
        return nullptr;
    PhysicsCookingKit& kit = GetPhysicsSDK();
    return convex ? kit.CreateConvexMesh(stream) : kit.CreateTriangleMesh(stream);
}

KitMesh* CollisionMeshData::Shared(const Mesh& mesh, bool convex)
{
    // A reference to the slot, so the assignment below stores the new mesh. A failed cook leaves
    // the slot null and the next request tries again; a filled slot is returned whatever IsDirty
    // says.
    KitMesh*& slot = convex ? m_Convex : m_Triangle;
    if (slot == nullptr)
        slot = CreateNxMesh(mesh, convex, Matrix4x4f(), 0);
    return slot;
}

void CollisionMeshData::SetDirty()
{
    if (m_Convex != nullptr || m_Triangle != nullptr || HasStreams())
        m_Dirty = true;
}

void CollisionMeshData::CookThreaded(const Mesh& mesh, int usageFlags)
{
    // Without a kit nothing is cooked (and no stream kept).
    if (!IsPhysicsSDKInstalled())
        return;
    // The bits are tested separately, so 6 cooks both kinds.
    if ((usageFlags & 4) != 0)
    {
        m_TriangleStream.reset(new MemoryStream());
        CookToStream(mesh, false, Matrix4x4f(), 0, *m_TriangleStream);
    }
    if ((usageFlags & 2) != 0)
    {
        m_ConvexStream.reset(new MemoryStream());
        CookToStream(mesh, true, Matrix4x4f(), 0, *m_ConvexStream);
    }
}

void CollisionMeshData::FinishLoad(int mode)
{
    // Has to run before the streams are released below, since it tests for them. Given streams and
    // a kit, mode 3 creates the meshes without marking them, mode 2 creates and marks them, and
    // mode 0 marks them and keeps the streams.
    if (HasStreams() && (mode & 1) == 0)
        m_Dirty = true;
    if ((mode & 2) == 0 || !IsPhysicsSDKInstalled())
        return;
    // A collider that asked for the mesh before its load finished (an order
    // damaged data can give) already holds one cooked from the same data:
    // it is kept, as the collider's shape points into it.
    PhysicsCookingKit& kit = GetPhysicsSDK();
    if (m_TriangleStream != nullptr)
    {
        if (m_Triangle == nullptr)
            m_Triangle = kit.CreateTriangleMesh(*m_TriangleStream);
        m_TriangleStream.reset();
    }
    if (m_ConvexStream != nullptr)
    {
        if (m_Convex == nullptr)
            m_Convex = kit.CreateConvexMesh(*m_ConvexStream);
        m_ConvexStream.reset();
    }
}

// The destructor calls this too, so the pointers are nulled to keep a second call from releasing a
// mesh twice.
void CollisionMeshData::Cleanup()
{
    PhysicsCookingKit& kit = GetPhysicsSDK();
    if (m_Triangle != nullptr)
        kit.ReleaseTriangleMesh(*m_Triangle);
    if (m_Convex != nullptr)
        kit.ReleaseConvexMesh(*m_Convex);
    m_Triangle = nullptr;
    m_Convex = nullptr;
    m_TriangleStream.reset();
    m_ConvexStream.reset();
}
