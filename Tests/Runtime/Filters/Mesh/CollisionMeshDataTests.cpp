// Collision data handed to the physics kit, through a kit that records what
// it is asked to cook: extraction, welding, the single-triangle rule, the
// load phases and staleness.
#include "MeshTestSupport.h"

#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/TestSupport/LogCapture.h"

class KitMesh
{
public:
    bool convex = false;
};

namespace
{
struct CookedMesh
{
    bool convex = false;
    std::vector<Vector3f> points;
    std::vector<std::uint16_t> triangles;
    std::uint32_t flags = 0;
};

// Everything is copied out of the descriptions, because their pointers lead into buffers that
// belong to the caller and need not outlive the cook.
class RecordingKit : public PhysicsCookingKit
{
public:
    bool CookConvexMesh(const KitConvexMeshDesc& desc, MemoryStream& stream) override
    {
        CookedMesh cooked;
        cooked.convex = true;
        const Vector3f* points = static_cast<const Vector3f*>(desc.points);
        cooked.points.assign(points, points + desc.numVertices);
        cooked.flags = desc.flags;
        // Recorded before the result is returned, so a cook that fails through `succeed` still
        // counts as an attempt.
        cooks.push_back(cooked);
        stream.storeByte('C');
        return succeed;
    }
    bool CookTriangleMesh(const KitTriangleMeshDesc& desc, MemoryStream& stream) override
    {
        CookedMesh cooked;
        const Vector3f* points = static_cast<const Vector3f*>(desc.points);
        cooked.points.assign(points, points + desc.numVertices);
        const std::uint16_t* triangles = static_cast<const std::uint16_t*>(desc.triangles);
        // `numTriangles` counts triangles and not indices, so three indices are read for each.
        cooked.triangles.assign(triangles, triangles + 3 * desc.numTriangles);
        cooked.flags = desc.flags;
        // Three 16-bit indices of two bytes each make the stride of 6.
        EXPECT_EQ(desc.triangleStrideBytes, 6u);
        EXPECT_EQ(desc.heightFieldVerticalAxis, 255u);
        EXPECT_EQ(desc.convexEdgeThreshold, 0.001f);
        cooks.push_back(cooked);
        stream.storeByte('T');
        return succeed;
    }
    KitMesh* CreateConvexMesh(MemoryStream& stream) override { return Create(stream, true); }
    KitMesh* CreateTriangleMesh(MemoryStream& stream) override { return Create(stream, false); }
    void ReleaseTriangleMesh(KitMesh& mesh) override { Release(mesh); }
    void ReleaseConvexMesh(KitMesh& mesh) override { Release(mesh); }

    KitMesh* Create(MemoryStream& stream, bool convex)
    {
        // One cook writes one byte, so any other position means that the stream was never cooked
        // into or was used twice.
        EXPECT_EQ(stream.GetWritePosition(), 1u);
        // Held by pointer, so that growth of the vector leaves the addresses already handed out
        // valid.
        meshes.emplace_back(new KitMesh());
        meshes.back()->convex = convex;
        return meshes.back().get();
    }
    void Release(KitMesh& mesh)
    {
        // Nothing is deleted here. A mesh released twice shows up as a count that is too high.
        ++released;
        (void)mesh;
    }

    bool succeed = true;
    std::vector<CookedMesh> cooks;
    std::vector<std::unique_ptr<KitMesh>> meshes;
    int released = 0;
};

class CollisionData : public MeshFixture
{
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        SetPhysicsSDK(&kit);
    }
    void TearDown() override
    {
        // The base teardown runs while the kit is still installed, so a cooked mesh released
        // during it can reach the kit. The pointer is cleared afterwards because `kit` dies with
        // the fixture.
        MeshFixture::TearDown();
        SetPhysicsSDK(nullptr);
    }
    RecordingKit kit;
};

// 24 vertices on the corners of a unit cube (three per corner, as split normals give) and its 12 triangles.
void FillSplitCube(Mesh& mesh)
{
    std::vector<Vector3f> positions;
    std::vector<std::uint16_t> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {0.0f, 1.0f})
        {
            // Six faces of four vertices each: `base` takes the values 0, 4, 8 up to 20, and the
            // highest index is 23.
            const std::uint16_t base = std::uint16_t(positions.size());
            for (float a : {0.0f, 1.0f})
                for (float b : {0.0f, 1.0f})
                {
                    Vector3f p;
                    p[axis] = side;
                    // The two free axes wrap round: for axis 2, `a` goes to component 0 and `b` to
                    // component 1.
                    p[(axis + 1) % 3] = a;
                    p[(axis + 2) % 3] = b;
                    positions.push_back(p);
                }
            // The corners were added in the order (0,0), (0,1), (1,0), (1,1), so both triangles
            // share the diagonal from `base` to `base + 3`.
            indices.insert(indices.end(), {base, std::uint16_t(base + 1), std::uint16_t(base + 3), base,
                                           std::uint16_t(base + 3), std::uint16_t(base + 2)});
        }
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetIndices(indices.data(), std::uint32_t(indices.size()), 0, kMeshTriangles);
}
} // namespace

TEST_F(CollisionData, OneTriangleIsSentTwiceAndACubeWeldsToItsCorners)
{
    Mesh& triangle = MakeMesh();
    Fill(triangle, 3, 0x01, {{0, 1, 2}});
    ASSERT_NE(triangle.GetSharedNxMesh(), nullptr);
    ASSERT_EQ(kit.cooks.size(), 1u);
    // The one triangle appears twice in the index list, so the kit is told of two triangles and
    // six indices.
    EXPECT_EQ(kit.cooks[0].triangles, std::vector<std::uint16_t>({0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(kit.cooks[0].flags, std::uint32_t(kKitMesh16BitIndices));
    // Cached: no second cook.
    EXPECT_EQ(triangle.GetSharedNxMesh(), kit.meshes[0].get());
    EXPECT_EQ(kit.cooks.size(), 1u);

    Mesh& cube = MakeMesh();
    FillSplitCube(cube);
    ASSERT_NE(cube.GetSharedNxConvexMesh(), nullptr);
    EXPECT_TRUE(kit.meshes.back()->convex);
    // Each corner occurs three times among the 24 vertices, and welding leaves 24 / 3 = 8.
    EXPECT_EQ(kit.cooks.back().points.size(), 8u);
    EXPECT_EQ(kit.cooks.back().flags, std::uint32_t(kKitConvexComputeHull));
    // The convex mesh cached above does not serve this request: the triangle mesh gets a cook of
    // its own.
    cube.GetSharedNxMesh();
    EXPECT_EQ(kit.cooks.back().points.size(), 8u);
    // Welding renumbers indices but drops no triangle: 12 x 3 = 36. Indices went up to 23 before
    // and have to stay below 8 now, or they would point past the welded points.
    EXPECT_EQ(kit.cooks.back().triangles.size(), 36u);
    for (std::uint16_t index : kit.cooks.back().triangles)
        EXPECT_LT(index, 8u);
}

TEST_F(CollisionData, StripsBecomeTrianglesAndOtherTopologiesAreRefused)
{
    Mesh& strip = MakeMesh();
    Fill(strip, 5, 0x01, {{0, 1, 2, 3, 4}}, kMeshTriangleStrip);
    dynamic_array<Vector3f> positions;
    dynamic_array<std::uint16_t> indices;
    ASSERT_TRUE(CollisionMeshData::ExtractCollisionData(strip, positions, indices));
    // A strip of five indices holds 5 - 2 = 3 triangles, which makes nine indices.
    EXPECT_EQ(indices.size(), 9u);

    Mesh& lines = MakeMesh();
    Fill(lines, 4, 0x01, {{0, 1, 2}, {2, 3}});
    // One submesh of lines is enough to refuse the whole mesh, though the first submesh is a
    // proper triangle.
    lines.GetSubMeshes()[1].topology = kMeshLines;
    LogCapture log;
    EXPECT_EQ(lines.GetSharedNxMesh(), nullptr);
    EXPECT_EQ(log.Count("Failed to extract collision data: non-triangle mesh."), 1);

    Mesh& empty = MakeMesh();
    // An empty mesh gives null without a message: the one logged line below is still that of the
    // line mesh.
    EXPECT_EQ(empty.GetSharedNxMesh(), nullptr);
    EXPECT_TRUE(kit.cooks.empty());
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(CollisionData, AFailedCookCachesNothingAndIsRetried)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    kit.succeed = false;
    EXPECT_EQ(mesh.GetSharedNxMesh(), nullptr);
    kit.succeed = true;
    EXPECT_NE(mesh.GetSharedNxMesh(), nullptr);
    // The failed attempt is the first record, and the second shows that the failure was not
    // remembered.
    EXPECT_EQ(kit.cooks.size(), 2u);
}

TEST_F(CollisionData, AFlippedPrivateMeshIsTransformedWithoutTranslation)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    Matrix4x4f matrix;
    // Element 0 scales x by -2, which mirrors the mesh and calls for flipped normals. Element 12
    // is the x translation: if it were applied, the point checked below would have x = 98 instead
    // of -2.
    matrix.m_Data[0] = -2.0f;
    matrix.m_Data[12] = 100.0f;
    ASSERT_NE(CollisionMeshData::CreateNxMesh(mesh, false, matrix, 4), nullptr);
    EXPECT_EQ(kit.cooks[0].flags, std::uint32_t(kKitMesh16BitIndices | kKitMeshFlipNormals));
    EXPECT_EQ(kit.cooks[0].points[1], Vector3f(-2, 2, 3));
}

TEST_F(CollisionData, UsageFlagsCookOnTheLoadingThreadAndEditsLeaveTheOldMeshStale)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(mesh, bytes));
    // "m_MeshUsageFlags" is the last field.
    const std::int32_t flags = 6;
    // 6 has two bits set, and the load below answers with two cooks, one triangle mesh and one
    // convex mesh.
    std::memcpy(bytes.data() + bytes.size() - 4, &flags, 4);
    Mesh& read = MakeMesh("Read");
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    ASSERT_EQ(read.GetMeshUsageFlags(), 6);
    read.FinishLoadThreaded();
    EXPECT_EQ(kit.cooks.size(), 2u);
    EXPECT_TRUE(read.GetCollisionMeshData().HasStreams());
    // The second phase turns the waiting streams into kit meshes and drops them. The cook count
    // stays at 2.
    read.FinishLoad(3);
    CollisionMeshData& data = read.GetCollisionMeshData();
    EXPECT_FALSE(data.HasStreams());
    ASSERT_NE(data.GetCachedTriangleMesh(), nullptr);
    ASSERT_NE(data.GetCachedConvexMesh(), nullptr);
    EXPECT_FALSE(data.IsDirty());
    EXPECT_EQ(kit.cooks.size(), 2u);

    KitMesh* old = read.GetSharedNxMesh();
    const Vector3f moved[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    read.SetVertices(moved, 3);
    // An edit only marks the data dirty. The getter goes on returning the old mesh, so pointers
    // held elsewhere stay good.
    EXPECT_EQ(read.GetSharedNxMesh(), old);
    EXPECT_TRUE(data.IsDirty());
    DestroyEngineObject(&read);
    EXPECT_EQ(kit.released, 2);
}

// Damaged data can awake a mesh collider before its mesh: the collider cooks
// the shared mesh first, and the mesh's own load then keeps that one (the
// collider's shape points into it) instead of putting a second in its place.
TEST_F(CollisionData, AMeshCookedBeforeItsLoadFinishedIsKeptAndReleasedOnce)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(mesh, bytes));
    const std::int32_t flags = 6;
    std::memcpy(bytes.data() + bytes.size() - 4, &flags, 4);
    Mesh& read = MakeMesh("Read");
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    read.FinishLoadThreaded();
    // Asked for between the two load phases, while the cooked streams are still waiting.
    KitMesh* early = read.GetSharedNxMesh();
    ASSERT_NE(early, nullptr);
    read.FinishLoad(3);
    CollisionMeshData& data = read.GetCollisionMeshData();
    EXPECT_FALSE(data.HasStreams());
    EXPECT_EQ(data.GetCachedTriangleMesh(), early);
    ASSERT_NE(data.GetCachedConvexMesh(), nullptr);
    // The early triangle mesh and the streamed convex one: nothing more was made.
    EXPECT_EQ(kit.meshes.size(), 2u);
    DestroyEngineObject(&read);
    // One release for the early triangle mesh and one for the convex mesh. A replaced triangle
    // mesh would upset this count or the one above.
    EXPECT_EQ(kit.released, 2);
}

TEST_F(CollisionData, WithoutAKitNothingIsCooked)
{
    // Undoes the installation made by SetUp, so both the direct request and the threaded load
    // phase run without a kit.
    SetPhysicsSDK(nullptr);
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    EXPECT_EQ(mesh.GetSharedNxMesh(), nullptr);
    mesh.FinishLoadThreaded();
    EXPECT_FALSE(mesh.GetCollisionMeshData().HasStreams());
}
