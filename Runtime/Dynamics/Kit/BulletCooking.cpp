// The kit's mesh cooking: a convex description cooks to the points of its
// hull (Bullet's hull computer), a triangle description to its vertices and
// triangles; either is read back into a KitMesh that shapes are built over.
// Cooked form: a tag, counts, then the floats (and, for triangles, 32-bit
// indices), little-endian as the stream writes them.
#include "Runtime/Dynamics/Kit/BulletCooking.h"

#include <cmath>
#include <cstring>

#include <LinearMath/btConvexHullComputer.h>

#include "Runtime/Dynamics/Kit/BulletKitObjects.h"

namespace
{
const std::uint32_t kConvexTag = 0x58564343;   // "CCVX"
const std::uint32_t kTriangleTag = 0x48534D43; // "CMSH"
// A cooked mesh larger than this is taken for damage.
const std::uint32_t kMaxCookedVertices = 1u << 20;

// Copies one point out of the caller's strided array; the result is false when a coordinate is NaN
// or infinite, so one bad point fails a whole cook. With a stride of 16, point 3 is read from byte
// 48. memcpy is used because the stride need not keep the floats aligned.
bool ReadPoint(const KitConvexMeshDesc& desc, std::uint32_t index, float out[3])
{
    const std::uint8_t* at = static_cast<const std::uint8_t*>(desc.points) + std::size_t(index) * desc.pointStrideBytes;
    std::memcpy(out, at, 3 * sizeof(float));
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// Holds no state of its own: each Cook method writes exactly the layout its Create counterpart
// reads, so the two must be changed together.
class BulletCookingKit : public PhysicsCookingKit
{
public:
    bool CookConvexMesh(const KitConvexMeshDesc& desc, MemoryStream& stream) override
    {
        // Fewer than four points cannot enclose a volume, and a stride under 12 bytes would make
        // neighbouring points overlap.
        if (desc.points == nullptr || desc.numVertices < 4 || desc.pointStrideBytes < 3 * sizeof(float))
            return false;
        std::vector<float> points(std::size_t(desc.numVertices) * 3);
        for (std::uint32_t i = 0; i < desc.numVertices; ++i)
            if (!ReadPoint(desc, i, &points[std::size_t(i) * 3]))
                return false;
        btConvexHullComputer hull;
        // Points inside the hull are dropped: eight cube corners plus the centre cook to eight
        // vertices. The result is counted again because valid input can still collapse, for
        // instance when points coincide, and CreateConvexMesh refuses fewer than four. The stream
        // has not been written to yet.
        if (hull.compute(points.data(), 3 * sizeof(float), int(desc.numVertices), 0.0f, 0.0f) < 0.0f ||
            hull.vertices.size() < 4)
            return false;
        // Eight hull vertices take 8 + 8 * 12 = 104 bytes.
        stream.storeDword(kConvexTag).storeDword(std::uint32_t(hull.vertices.size()));
        for (int i = 0; i < hull.vertices.size(); ++i)
            stream.storeFloat(hull.vertices[i].x()).storeFloat(hull.vertices[i].y()).storeFloat(hull.vertices[i].z());
        return true;
    }

    bool CookTriangleMesh(const KitTriangleMeshDesc& desc, MemoryStream& stream) override
    {
        if (desc.points == nullptr || desc.triangles == nullptr || desc.numTriangles == 0 ||
            desc.pointStrideBytes < 3 * sizeof(float))
            return false;
        const bool shortIndices = (desc.flags & kKitMesh16BitIndices) != 0;
        const std::uint32_t indexSize = shortIndices ? 2 : 4;
        // A triangle needs 6 bytes with 16-bit indices and 12 with 32-bit ones.
        if (desc.triangleStrideBytes < 3 * indexSize)
            return false;
        // Only a carrier for ReadPoint, which looks at the pointer and the stride; the vertex
        // count stays unset.
        KitConvexMeshDesc pointsOnly;
        pointsOnly.points = desc.points;
        pointsOnly.pointStrideBytes = desc.pointStrideBytes;
        // Indices are widened to 32 bits and checked in full before the header is written, so a
        // bad index leaves the stream untouched.
        std::vector<std::uint32_t> indices;
        for (std::uint32_t t = 0; t < desc.numTriangles; ++t)
        {
            const std::uint8_t* at =
                static_cast<const std::uint8_t*>(desc.triangles) + std::size_t(t) * desc.triangleStrideBytes;
            std::uint32_t corner[3];
            for (int c = 0; c < 3; ++c)
            {
                std::uint16_t small = 0;
                if (shortIndices)
                    std::memcpy(&small, at + c * 2, 2), corner[c] = small;
                else
                    std::memcpy(&corner[c], at + c * 4, 4);
                // Also turns away a description with no vertices, since no index is below zero.
                if (corner[c] >= desc.numVertices)
                    return false;
            }
            // Swapping two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1). The flag
            // itself is not stored, as the cooked indices already carry its effect.
            if ((desc.flags & kKitMeshFlipNormals) != 0)
                std::swap(corner[1], corner[2]);
            indices.insert(indices.end(), corner, corner + 3);
        }
        stream.storeDword(kTriangleTag).storeDword(desc.numVertices).storeDword(desc.numTriangles);
        for (std::uint32_t i = 0; i < desc.numVertices; ++i)
        {
            float p[3];
            if (!ReadPoint(pointsOnly, i, p))
                return false;
            stream.storeFloat(p[0]).storeFloat(p[1]).storeFloat(p[2]);
        }
        for (std::uint32_t index : indices)
            stream.storeDword(index);
        return true;
    }

    KitMesh* CreateConvexMesh(MemoryStream& stream) override
    {
        if (stream.readDword() != kConvexTag)
            return nullptr;
        const std::uint32_t count = stream.readDword();
        // The count is checked against the bytes left before anything is allocated, so a damaged
        // count cannot cause a huge resize. The 64-bit product cannot wrap.
        if (count < 4 || count > kMaxCookedVertices || !Fits(stream, std::uint64_t(count) * 12))
            return nullptr;
        KitMesh* mesh = new KitMesh();
        mesh->convex = true;
        if (!ReadPoints(stream, count, *mesh))
        {
            delete mesh;
            return nullptr;
        }
        return mesh;
    }

    KitMesh* CreateTriangleMesh(MemoryStream& stream) override
    {
        if (stream.readDword() != kTriangleTag)
            return nullptr;
        const std::uint32_t vertices = stream.readDword();
        const std::uint32_t triangles = stream.readDword();
        if (vertices == 0 || triangles == 0 || vertices > kMaxCookedVertices || triangles > kMaxCookedVertices ||
            !Fits(stream, std::uint64_t(vertices) * 12 + std::uint64_t(triangles) * 12))
            return nullptr;
        KitMesh* mesh = new KitMesh();
        // A failure is only noted here; reading goes on and the mesh is deleted in one place
        // below.
        bool sound = ReadPoints(stream, vertices, *mesh);
        mesh->indices.resize(std::size_t(triangles) * 3);
        for (int& index : mesh->indices)
        {
            const std::uint32_t value = stream.readDword();
            // Compared while unsigned: 0xFFFFFFFF is refused here, whereas as an int it would be
            // -1.
            sound = sound && value < vertices;
            index = int(value);
        }
        if (!sound)
        {
            delete mesh;
            return nullptr;
        }
        // Bullet keeps pointers into both vectors rather than copies, so this comes after their
        // last resize, and neither may be resized while the array is in use.
        mesh->triangles.reset(new btTriangleIndexVertexArray(int(triangles), mesh->indices.data(), 3 * sizeof(int),
                                                             int(vertices), mesh->points.data(),
                                                             3 * sizeof(btScalar)));
        return mesh;
    }

    // The mesh owns the arrays its shapes are built over, so those shapes must be gone first.
    void ReleaseTriangleMesh(KitMesh& mesh) override { delete &mesh; }
    void ReleaseConvexMesh(KitMesh& mesh) override { delete &mesh; }

private:
    // After an 8-byte convex header at position 0, eight vertices need an end of at least 104.
    static bool Fits(const MemoryStream& stream, std::uint64_t bytes)
    {
        const std::uint64_t end = stream.OwnsBuffer() ? stream.GetWritePosition() : stream.GetCapacity();
        return stream.GetReadPosition() + bytes <= end;
    }

    // Reads all the floats even after a non-finite one, which leaves the stream at the start of
    // the indices for CreateTriangleMesh.
    static bool ReadPoints(MemoryStream& stream, std::uint32_t count, KitMesh& mesh)
    {
        mesh.points.resize(std::size_t(count) * 3);
        bool finite = true;
        for (btScalar& value : mesh.points)
        {
            value = stream.readFloat();
            finite = finite && std::isfinite(value);
        }
        return finite;
    }
};
} // namespace

PhysicsCookingKit& GetBulletCookingKit()
{
    // Built on the first call and shared by every caller.
    static BulletCookingKit kit;
    return kit;
}
