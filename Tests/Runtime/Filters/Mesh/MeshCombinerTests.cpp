// Mesh combining: winding under mirroring transforms, normals under scales,
// channels a source lacks, separate submeshes and the refusals.
#include "MeshTestSupport.h"

#include <cmath>

#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using MeshCombining = MeshFixture;

// Only the diagonal is filled, so a factor of 0 gives a matrix without an inverse and a negative
// one a mirroring matrix. The tests use both.
Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f m{};
    std::fill(std::begin(m.m_Data), std::end(m.m_Data), 0.0f);
    m.m_Data[0] = x;
    m.m_Data[5] = y;
    m.m_Data[10] = z;
    m.m_Data[15] = 1.0f;
    return m;
}

// A unit cube with split normals: 24 vertices, 12 triangles.
void FillCube(Mesh& mesh, bool colors)
{
    std::vector<Vector3f> positions, normals;
    std::vector<std::uint16_t> indices;
    // Faces come in the order -x, +x, -y, +y, -z, +z with four vertices each. The tests index by
    // this: vertices 0 to 3 have the normal (-1, 0, 0), 4 to 7 the normal (1, 0, 0).
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
        {
            Vector3f n(0, 0, 0), u(0, 0, 0), v(0, 0, 0);
            n[axis] = side;
            u[(axis + 1) % 3] = 1.0f;
            // v takes the sign of the side, so u x v equals n on both faces of an axis and one
            // index pattern winds them alike. On the -x face u = (0, 1, 0) and v = (0, 0, -1) give
            // (-1, 0, 0).
            v[(axis + 2) % 3] = side;
            const std::uint16_t base = std::uint16_t(positions.size());
            for (float a : {-0.5f, 0.5f})
                for (float b : {-0.5f, 0.5f})
                {
                    positions.push_back(n * 0.5f + u * a + v * b);
                    normals.push_back(n);
                }
            // The two triangles share the diagonal from the first corner to the fourth.
            indices.insert(indices.end(), {base, std::uint16_t(base + 1), std::uint16_t(base + 3), base,
                                           std::uint16_t(base + 3), std::uint16_t(base + 2)});
        }
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetNormals(normals.data(), normals.size());
    if (colors)
    {
        // Not white, so that a source's own colours can be told from filled-in ones.
        std::vector<ColorRGBA8> c(positions.size(), ColorRGBA8(10, 20, 30, 40));
        mesh.SetColors32(c.data(), c.size());
    }
    // Comes after the positions, since SetIndices refuses indices beyond the vertex count.
    mesh.SetIndices(indices.data(), std::uint32_t(indices.size()), 0, kMeshTriangles);
}

CombineInstance Instance(Mesh* mesh, const Matrix4x4f& transform, int subMesh = 0)
{
    CombineInstance instance;
    instance.mesh = mesh;
    instance.subMeshIndex = subMesh;
    instance.transform = transform;
    return instance;
}

std::vector<std::uint32_t> Triangles(const Mesh& mesh, int subMesh)
{
    dynamic_array<std::uint32_t> out;
    mesh.GetTriangles(out, std::uint32_t(subMesh));
    return std::vector<std::uint32_t>(out.begin(), out.end());
}
} // namespace

// The second instance has a negative determinant, which would turn its triangles inside out if
// their indices were copied in order.
TEST_F(MeshCombining, AMirroredCubeComesOutWithItsTrianglesReversed)
{
    Mesh& cube = MakeMesh("Cube");
    FillCube(cube, false);
    Mesh& combined = MakeMesh("Combined");
    const CombineInstance instances[] = {Instance(&cube, Scale(1, 1, 1)), Instance(&cube, Scale(-1, 1, 1))};
    CombineMeshes(instances, 2, combined, true, true);
    EXPECT_STREQ(combined.GetName(), "Combined");
    ASSERT_EQ(combined.GetVertexCount(), 48u);
    const std::vector<std::uint32_t> source = Triangles(cube, 0);
    const std::vector<std::uint32_t> all = Triangles(combined, 0);
    ASSERT_EQ(all.size(), 72u);
    for (std::size_t i = 0; i < 36; ++i)
    {
        // The mirrored half is the whole source list read backwards, which flips each triangle and
        // also their order. The last source index is 20 + 2 = 22, so all[36] is 22 + 24 = 46.
        EXPECT_EQ(all[i], source[i]);
        EXPECT_EQ(all[36 + i], source[35 - i] + 24);
    }
    // The cube is centred on the origin, so its mirror image fills the same box.
    EXPECT_EQ(combined.GetLocalAABB().m_Extent, Vector3f(0.5f, 0.5f, 0.5f));
}

TEST_F(MeshCombining, NormalsAreUnitUnderANonUniformScaleAndOnlyRotatedUnderAUniformOne)
{
    Mesh& cube = MakeMesh("Cube");
    FillCube(cube, false);
    // A rotation of 90 degrees about z, scaled by 2.
    Matrix4x4f rotatedTwice = Scale(0, 0, 2);
    // The matrix is stored by columns: x goes to (0, 2, 0) and y to (-2, 0, 0).
    rotatedTwice.m_Data[1] = 2.0f;
    rotatedTwice.m_Data[4] = -2.0f;
    // The zero y factor leaves this matrix without an inverse.
    const Matrix4x4f singular = Scale(3, 0, 1);
    const CombineInstance instances[] = {Instance(&cube, Scale(1, 4, 0.5f)), Instance(&cube, rotatedTwice),
                                         Instance(&cube, singular)};
    Mesh& combined = MakeMesh("Combined");
    CombineMeshes(instances, 3, combined, false, true);
    ASSERT_EQ(combined.GetVertexCount(), 72u);
    // Each instance adds 24 vertices: 0 to 23 are scaled unevenly, 24 to 47 rotated, 48 to 71
    // flattened.
    auto normals = MakeStrideIterator<Vector3f>(combined.GetVertexData(), kShaderChannelNormal);
    // The inverse transpose of the first scale is (1, 0.25, 2) on the diagonal, so without
    // normalising the y and z faces would have lengths 0.25 and 2.
    for (std::uint32_t v = 0; v < 24; ++v)
        EXPECT_NEAR(Magnitude(normals[v]), 1.0f, 1e-5f) << v;
    // The first face's normal (-1, 0, 0) turns to (0, -1, 0) and keeps its length.
    EXPECT_NEAR(normals[24].x, 0.0f, 1e-6f);
    EXPECT_NEAR(normals[24].y, -1.0f, 1e-6f);
    // Without an inverse the upper 3x3 is used (not a zero matrix): the x faces keep unit normals.
    for (std::uint32_t v = 48; v < 56; ++v)
        EXPECT_EQ(normals[v], Vector3f(v < 52 ? -1.0f : 1.0f, 0, 0)) << v;
    // With the first flag false the instances are not merged, and each keeps a submesh of its own.
    ASSERT_EQ(combined.GetSubMeshCount(), 3);
}

TEST_F(MeshCombining, AMeshWithoutColoursGetsWhiteAndNullInstancesWarn)
{
    Mesh& plain = MakeMesh("Plain");
    FillCube(plain, false);
    Mesh& colored = MakeMesh("Colored");
    FillCube(colored, true);
    const CombineInstance instances[] = {Instance(&plain, Scale(1, 1, 1)), Instance(nullptr, Scale(1, 1, 1)),
                                         Instance(&colored, Scale(1, 1, 1))};
    Mesh& combined = MakeMesh("Combined");
    LogCapture log;
    CombineMeshes(instances, 3, combined, false, false);
    EXPECT_EQ(log.Count("Combine mesh instance 1 is null."), 1);
    // The null instance adds no vertices: 24 + 0 + 24.
    ASSERT_EQ(combined.GetVertexCount(), 48u);
    std::vector<ColorRGBA8> colors(48);
    combined.GetColors32(colors.data());
    EXPECT_EQ(colors[0], ColorRGBA8(255, 255, 255, 255));
    EXPECT_EQ(colors[47], ColorRGBA8(10, 20, 30, 40));
    ASSERT_EQ(combined.GetSubMeshCount(), 3);
    // A null instance still takes its place as an empty submesh, so submesh numbers go on matching
    // instance numbers.
    EXPECT_EQ(combined.GetSubMeshes()[1].indexCount, 0u);
    // The offset is the number of vertices placed before this source, here the 24 of the plain
    // cube.
    EXPECT_EQ(Triangles(combined, 2)[0], Triangles(colored, 0)[0] + 24);
}

TEST_F(MeshCombining, RefusalsLeaveTheDestinationUntouched)
{
    Mesh& cube = MakeMesh("Cube");
    FillCube(cube, false);
    Mesh& big = MakeMesh("Big");
    Fill(big, 40000, 0x01, {{0, 1, 2}});
    // Each row breaks one rule only. Two copies of the big mesh make 80000 vertices, while either
    // copy alone would fit.
    const struct
    {
        const char* message;
        bool readableDestination;
        bool readableSource;
        Mesh* second;
    } cases[] = {
        {"Cannot combine into mesh that does not allow access: Target", false, true, &cube},
        {"Cannot combine mesh that does not allow access: Cube", true, false, &cube},
        {"Cannot combine 80000 vertices into mesh Target: a mesh holds at most 65000 vertices", true, true, &big},
    };
    for (const auto& c : cases)
    {
        Mesh& target = MakeMesh("Target");
        Fill(target, 3, 0x01, {{0, 1, 2}});
        target.SetIsReadable(c.readableDestination);
        // The cube is shared by the rows, so its flag is set every time; the last row makes it
        // readable again.
        cube.SetIsReadable(c.readableSource);
        const CombineInstance instances[] = {Instance(c.second == &big ? &big : &cube, Scale(1, 1, 1)),
                                             Instance(c.second, Scale(1, 1, 1))};
        LogCapture log;
        CombineMeshes(instances, 2, target, true, true);
        // In the second row both instances use the unreadable cube, yet one message is logged:
        // combining stops at the first refusal.
        EXPECT_EQ(log.Count(c.message), 1) << c.message;
        EXPECT_EQ(target.GetVertexCount(), 3u);
        EXPECT_EQ(Triangles(target, 0), std::vector<std::uint32_t>({0, 1, 2}));
    }
}

TEST_F(MeshCombining, NoInstancesGiveAnEmptyMeshAndAStripCombinesAsTriangles)
{
    Mesh& combined = MakeMesh("Combined");
    // Filled beforehand, so that the emptying by the next call shows.
    Fill(combined, 3, 0x01, {{0, 1, 2}});
    CombineMeshes(nullptr, 0, combined, true, true);
    EXPECT_EQ(combined.GetVertexCount(), 0u);
    ASSERT_EQ(combined.GetSubMeshCount(), 1);
    EXPECT_EQ(combined.GetSubMeshes()[0].indexCount, 0u);

    Mesh& strip = MakeMesh("Strip");
    Fill(strip, 5, 0x01, {{0, 1, 2, 3, 4}}, kMeshTriangleStrip);
    const CombineInstance instances[] = {Instance(&strip, Scale(1, 1, 1))};
    CombineMeshes(instances, 1, combined, true, false);
    EXPECT_EQ(combined.GetSubMeshes()[0].topology, kMeshTriangles);
    // GetTriangles unrolls the strip 0, 1, 2, 3, 4 into three triangles, and the combined mesh
    // holds that same list.
    EXPECT_EQ(Triangles(combined, 0), Triangles(strip, 0));
}
