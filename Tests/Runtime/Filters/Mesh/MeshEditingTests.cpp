// The mesh's editing and query operations: the setters' size checks and
// messages, default values of added vertices, index ranges moved in place,
// triangles read by topology, clearing, bounds, normals, copies through a
// matrix and the per-bone bounds.
#include "MeshTestSupport.h"

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using MeshEditing = MeshFixture;

// Channel masks hold one bit per shader channel; the plain 0x01 in the tests is the bit of the
// positions.
const std::uint32_t kColorBit = 1u << kShaderChannelColor;
const std::uint32_t kUvBit = 1u << kShaderChannelTexCoord0;
const std::uint32_t kUv2Bit = 1u << kShaderChannelTexCoord1;
const std::uint32_t kNormalBit = 1u << kShaderChannelNormal;

const char kTooLarge[] = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";
const char kTooSmall[] = "Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                         "referenced by the triangles array.";
const char kNotTriples[] =
    "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.";

// x runs from offset to offset + count - 1, so the centre of the bounds on x is offset + (count -
// 1) / 2. The offset leaves y and z alone.
std::vector<Vector3f> Positions(std::uint32_t count, float offset = 0.0f)
{
    std::vector<Vector3f> positions(count);
    for (std::uint32_t v = 0; v < count; ++v)
        positions[v] = Vector3f(float(v) + offset, 1.0f, -float(v));
    return positions;
}

std::vector<std::uint32_t> Values(const dynamic_array<std::uint32_t>& list)
{
    return std::vector<std::uint32_t>(list.begin(), list.end());
}

// Reads the 16-bit indices as stored, without turning them into triangles by topology. The submesh
// must exist and the index bytes must still be in memory, since nothing is checked here.
std::vector<std::uint16_t> IndicesOf(const Mesh& mesh, int subMesh)
{
    const SubMesh& record = mesh.GetSubMeshes()[subMesh];
    const std::uint16_t* begin = mesh.GetSubMeshBuffer16(subMesh);
    return std::vector<std::uint16_t>(begin, begin + record.indexCount);
}

// Links a component that records its messages into the mesh's list of users. The node belongs to
// the caller, who has to take it out of the list before it goes out of scope.
Component& MakeUser(Mesh& mesh, ListNode<Object>& node, const char* name)
{
    GameObject& gameObject = CreateGameObject(name, "VisibilityRecorder", nullptr);
    Component& user = *FindComponentOfClass(gameObject, kVisibilityRecorderID);
    node.SetData(&user);
    ListNode<Object>::InsertBefore(mesh.GetObjectUsers(), node);
    return user;
}
} // namespace

// ---- Positions -------------------------------------------------------------------------------------
TEST_F(MeshEditing, AtMost65000VerticesAreAccepted)
{
    Mesh& mesh = MakeMesh();
    LogCapture log;
    const std::vector<Vector3f> positions = Positions(65001);
    mesh.SetVertices(positions.data(), 65001);
    EXPECT_TRUE(log.Contains(kTooLarge));
    // The refused call stores nothing, not even the first 65000 positions.
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    mesh.SetVertices(positions.data(), 65000);
    // Still one message, so the count at the limit was accepted without a warning.
    EXPECT_EQ(log.Count(kTooLarge), 1);
    ASSERT_EQ(mesh.GetVertexCount(), 65000u);
    std::vector<Vector3f> back(65000);
    mesh.GetVertices(back.data());
    EXPECT_EQ(back[64999], positions[64999]);
}

TEST_F(MeshEditing, FewerVerticesThanTheTrianglesUseAreRefused)
{
    Mesh& mesh = MakeMesh();
    // The highest index in use is 80, so the mesh needs at least 81 vertices: 50 are refused,
    // while 90 are accepted although that is fewer than the present 100.
    Fill(mesh, 100, 0x01, {{0, 80, 10}});
    LogCapture log;
    const std::vector<Vector3f> positions = Positions(90, 0.5f);
    mesh.SetVertices(positions.data(), 50);
    EXPECT_TRUE(log.Contains(kTooSmall));
    EXPECT_EQ(mesh.GetVertexCount(), 100u);
    mesh.SetVertices(positions.data(), 90);
    EXPECT_EQ(log.Count(kTooSmall), 1);
    EXPECT_EQ(mesh.GetVertexCount(), 90u);
    // A new count recalculates the bounds: x from 0.5 to 89.5.
    EXPECT_EQ(mesh.GetLocalAABB().m_Center.x, 45.0f);
    EXPECT_EQ(mesh.GetLocalAABB().m_Extent.x, 44.5f);
}

// The defaults for added vertices depend on the mesh already having some. Growing from 4 to 6
// gives white colours here; the next test grows from none and gets zeros.
TEST_F(MeshEditing, GrownVerticesGetWhiteColoursZeroUvAndUv2CopiedFromUv)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 4, 0x01 | kColorBit | kUvBit | kUv2Bit, {{0, 1, 2}});
    const std::vector<Vector3f> positions = Positions(6);
    mesh.SetVertices(positions.data(), 6);
    ASSERT_EQ(mesh.GetVertexCount(), 6u);
    std::vector<ColorRGBA8> colors(6);
    mesh.GetColors32(colors.data());
    std::vector<Vector2f> uv(6), uv2(6);
    mesh.GetUv(0, uv.data());
    mesh.GetUv(1, uv2.data());
    // Only the two added vertices, 4 and 5, are looked at.
    for (int v = 4; v < 6; ++v)
    {
        EXPECT_EQ(colors[v].GetUInt32(), 0xFFFFFFFFu) << v;
        EXPECT_EQ(uv[v], Vector2f(0, 0)) << v;
        EXPECT_EQ(uv2[v], uv[v]) << v;
    }
    // The old vertices keep what they had.
    EXPECT_NE(colors[0].GetUInt32(), 0xFFFFFFFFu);
}

TEST_F(MeshEditing, VerticesAddedToAnEmptyMeshHaveZeroedChannels)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01 | kNormalBit | kColorBit, {{0, 1, 2}});
    // Drops the vertices but keeps the channels, so the growth below starts from a count of zero.
    mesh.Clear(true);
    ASSERT_EQ(mesh.GetAvailableChannels(), 0x01u | kNormalBit | kColorBit);
    const std::vector<Vector3f> positions = Positions(5);
    mesh.SetVertices(positions.data(), 5);
    auto normals = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
    std::vector<ColorRGBA8> colors(5);
    mesh.GetColors32(colors.data());
    for (int v = 0; v < 5; ++v)
    {
        // With no earlier vertices the new block is plain zeros, and the colours are transparent
        // black instead of white.
        EXPECT_EQ(normals[v], Vector3f(0, 0, 0)) << v;
        EXPECT_EQ(colors[v].GetUInt32(), 0u) << v;
    }
}

TEST_F(MeshEditing, MovingPositionsWithoutANewCountKeepsTheBounds)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = Positions(4);
    mesh.SetVertices(positions.data(), 4);
    const AABB before = mesh.GetLocalAABB();
    const std::vector<Vector3f> moved = Positions(4, 10.0f);
    // The count stays at 4, so SetVertices leaves the bounds alone; whoever moves vertices this
    // way has to call RecalculateBounds.
    mesh.SetVertices(moved.data(), 4);
    EXPECT_EQ(mesh.GetLocalAABB(), before);
    mesh.RecalculateBounds();
    // The moved x values run from 10 to 13.
    EXPECT_EQ(mesh.GetLocalAABB().m_Center.x, 11.5f);
}

// ---- Channel setters ---------------------------------------------------------------------------------
TEST_F(MeshEditing, ColoursConvertByClampingAndRounding)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.5 * 255 = 127.5 rounds up to 128, 1.5 is clamped to 255, and NaN and negative zero become
    // 0.
    EXPECT_EQ(ConvertColorToRGBA32(ColorRGBAf(0.5f, 1.5f, nan, -0.0f)), ColorRGBA8(128, 255, 0, 0));
    // 1e-40 is a denormal float and must come out as 0 like any other tiny value.
    EXPECT_EQ(ConvertColorToRGBA32(ColorRGBAf(-3.0f, 1.0f, 1e-40f, 0.0f)), ColorRGBA8(0, 255, 0, 0));

    Mesh& mesh = MakeMesh();
    Fill(mesh, 2, 0x01, {{}});
    const ColorRGBAf colors[2] = {ColorRGBAf(0.5f, 1.5f, nan, 1.0f), ColorRGBAf(0, 0, 0, 0)};
    mesh.SetColors(colors, 2);
    ColorRGBAf back[2];
    mesh.GetColors(back);
    // Colours are kept in 8 bits per component, so 0.5 comes back as 128 / 255, about 0.502.
    EXPECT_EQ(back[0], ColorRGBAf(128 / 255.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(MeshEditing, AChannelOfTheWrongLengthIsRefusedAndAnEmptyOneRemoved)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
    mesh.SetNormals(normals, 3);
    ASSERT_TRUE(mesh.GetVertexData().HasChannel(kShaderChannelNormal));
    LogCapture log;
    // The mesh has three vertices, and the rows try arrays both shorter and longer than that. The
    // lambdas capture nothing, which lets them convert to plain function pointers. Both colour
    // setters report under the same word.
    const struct
    {
        const char* word;
        void (*set)(Mesh&);
    } wrongLengths[] = {
        {"normals", [](Mesh& m) { const Vector3f v[2] = {}; m.SetNormals(v, 2); }},
        {"tangents", [](Mesh& m) { const Vector4f v[4] = {}; m.SetTangents(v, 4); }},
        {"uv", [](Mesh& m) { const Vector2f v[1] = {}; m.SetUv(0, v, 1); }},
        {"uv2", [](Mesh& m) { const Vector2f v[1] = {}; m.SetUv(1, v, 1); }},
        {"colors", [](Mesh& m) { const ColorRGBAf v[1] = {}; m.SetColors(v, 1); }},
        {"colors", [](Mesh& m) { const ColorRGBA8 v[5] = {}; m.SetColors32(v, 5); }},
    };
    for (const auto& c : wrongLengths)
    {
        // Without clearing, the second row for colours would pass on the message left by the
        // first.
        log.Clear();
        c.set(mesh);
        EXPECT_TRUE(log.Contains(std::string("Mesh.") + c.word +
                                 " is out of bounds. The supplied array needs to be the same size as the "
                                 "Mesh.vertices array."))
            << c.word;
    }
    // A refused call neither adds its channel nor takes away one that is there.
    EXPECT_EQ(mesh.GetAvailableChannels(), 0x01u | kNormalBit);
    auto kept = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
    EXPECT_EQ(kept[2], Vector3f(1, 0, 0));

    // A length of zero is not a wrong length but the way to remove a channel.
    mesh.SetNormals(nullptr, 0);
    EXPECT_EQ(mesh.GetAvailableChannels(), 0x01u);
}

TEST_F(MeshEditing, EveryChangeIsReportedAndMeshesWithStreamCompressionAreLeftAlone)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    mesh.GetSharedVBO(0x01);
    // Once the shared buffer has been asked for the vertices count as clean, so a flag seen set
    // later comes from the calls that follow.
    ASSERT_FALSE(mesh.AreVerticesDirty());
    const Vector2f uv[3] = {};
    mesh.SetUv(0, uv, 3);
    EXPECT_TRUE(mesh.AreVerticesDirty());
    // A change to a vertex channel marks the vertices alone; the indices get their own flag from
    // SetIndices.
    EXPECT_FALSE(mesh.AreIndicesDirty());
    const std::uint32_t triangle[3] = {2, 1, 0};
    mesh.SetIndices(triangle, 3, 0, kMeshTriangles);
    EXPECT_TRUE(mesh.AreIndicesDirty());

    // From here on the edits are ignored: no second uv set, no normals and no change from 3 to 7
    // vertices. The first uv set was stored before compression was switched on and stays.
    mesh.SetStreamCompression(1);
    mesh.SetUv(1, uv, 3);
    mesh.RecalculateNormals();
    const std::vector<Vector3f> positions = Positions(7);
    mesh.SetVertices(positions.data(), 7);
    EXPECT_EQ(mesh.GetAvailableChannels(), 0x01u | kUvBit);
    EXPECT_EQ(mesh.GetVertexCount(), 3u);
}

// ---- Skin and bounds ---------------------------------------------------------------------------------
TEST_F(MeshEditing, BoneWeightsOfTheWrongLengthAreRefusedButStillEmptyTheCaches)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    std::vector<BoneInfluence> skin(3);
    // One vertex alone refers to bone 2 and the others stay on bone 0, so the highest bone index
    // is 2.
    skin[1].weight[0] = 1.0f;
    skin[1].boneIndex[0] = 2;
    EXPECT_TRUE(mesh.SetBoneWeights(skin.data(), 3));
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 2);
    ASSERT_NE(mesh.GetSkinInfluence(2), nullptr);
    // Skin data lays the vertices out in the skinned streams.
    EXPECT_TRUE(mesh.GetVertexData().ConformsToStreamsLayout(kStreamsLayoutSkinned));

    LogCapture log;
    // A marker: if the refused call stored any of its data, bone 7 would show up in the skin or in
    // the highest index.
    skin[0].boneIndex[0] = 7;
    // Two influences for three vertices.
    EXPECT_FALSE(mesh.SetBoneWeights(skin.data(), 2));
    EXPECT_TRUE(log.Contains("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                             "Mesh.vertices array."));
    EXPECT_EQ(mesh.GetSkin()[0].boneIndex[0], 0);
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 2);

    // Null with a count of zero removes the skin and counts as success. The vertices then go back
    // to the layout with a single stream.
    EXPECT_TRUE(mesh.SetBoneWeights(nullptr, 0));
    EXPECT_TRUE(mesh.GetSkin().empty());
    EXPECT_TRUE(mesh.GetVertexData().ConformsToStreamsLayout(kStreamsLayoutSingle));
}

TEST_F(MeshEditing, ANewVertexCountResizesTheSkinAndEmptiesBothSkinCaches)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    std::vector<BoneInfluence> skin(3);
    for (BoneInfluence& influence : skin)
        influence.weight[0] = influence.weight[1] = 0.5f;
    ASSERT_TRUE(mesh.SetBoneWeights(skin.data(), 3));
    // Both reduced forms, for two bones and for one, are built now at length 3, so that they exist
    // when the vertex count changes.
    ASSERT_NE(mesh.GetSkinInfluence(2), nullptr);
    ASSERT_NE(mesh.GetSkinInfluence(1), nullptr);
    const std::vector<Vector3f> positions = Positions(5);
    mesh.SetVertices(positions.data(), 5);
    ASSERT_EQ(mesh.GetSkin().size(), 5u);
    // The entries added to the skin carry no weight.
    EXPECT_EQ(mesh.GetSkin()[4].weight[0], 0.0f);
    // Rebuilt at the new length, not handed out short.
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluence(2));
    // Entry 4 lies past the end of the array built earlier for three vertices, so this read relies
    // on the cache having been rebuilt for five.
    EXPECT_EQ(two[4].weight[0], 0.0f);
    EXPECT_EQ(two[0].weight[0], 0.5f);
}

// The bounds of a bone enclose, in the bone's space, the vertices it influences. Influences with a
// zero weight or with a bone index outside the bind poses are passed over.
TEST_F(MeshEditing, BoneBoundsSkipInfluencesOnBonesWithoutABindPose)
{
    Mesh& mesh = MakeMesh();
    const Vector3f positions[3] = {Vector3f(1, 0, 0), Vector3f(-1, 2, 0), Vector3f(50, 50, 50)};
    mesh.SetVertices(positions, 3);
    Matrix4x4f poses[2];
    // Bone 1 shifts its vertices by 10 along z, which tells its box from that of bone 0.
    poses[1].SetTranslate(Vector3f(0, 0, 10));
    mesh.SetBindposes(poses, 2);
    std::vector<BoneInfluence> skin(3);
    skin[0] = BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}};
    skin[1] = BoneInfluence{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    // Bones 2, -1 and 99 have no bind pose and the last influence on bone 0 has no weight, so the
    // position (50, 50, 50) may not widen either box.
    skin[2] = BoneInfluence{{0.4f, 0.3f, 0.3f, 0}, {2, -1, 99, 0}};
    ASSERT_TRUE(mesh.SetBoneWeights(skin.data(), 3));
    const auto& bounds = mesh.GetCachedBonesBounds();
    ASSERT_EQ(bounds.size(), 2u);
    // Bone 0 covers vertices 0 and 1, at (1, 0, 0) and (-1, 2, 0).
    EXPECT_EQ(bounds[0].m_Min, Vector3f(-1, 0, 0));
    EXPECT_EQ(bounds[0].m_Max, Vector3f(1, 2, 0));
    // Bone 1 has vertex 1 alone, so its box is a single point. The weight of 0.5 decides that the
    // vertex counts and does not scale its position.
    EXPECT_EQ(bounds[1].m_Min, Vector3f(-1, 2, 10));
    EXPECT_EQ(bounds[1].m_Max, Vector3f(-1, 2, 10));
    // New positions empty the cache.
    const Vector3f moved[3] = {Vector3f(3, 0, 0), Vector3f(-1, 2, 0), Vector3f(50, 50, 50)};
    // The vertex count is unchanged, which would keep the mesh's own bounds, but the bone boxes
    // are still worked out anew.
    mesh.SetVertices(moved, 3);
    EXPECT_EQ(mesh.GetCachedBonesBounds()[0].m_Max.x, 3.0f);
}

TEST_F(MeshEditing, SetBoundsTellsTheUsers)
{
    Mesh& mesh = MakeMesh();
    ListNode<Object> node(nullptr);
    MakeUser(mesh, node, "User");
    // Creating the user may have logged messages of its own; the comparison below is with the
    // whole log.
    TestLog().clear();
    mesh.SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    EXPECT_EQ(mesh.GetLocalAABB(), AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    EXPECT_EQ(TestLog(), std::vector<std::string>({"message OnDidModifyMeshBounds User"}));
    // The node is a local variable, so it leaves the mesh's list before it goes out of scope.
    node.RemoveFromList();
}

// ---- Indices and submeshes -----------------------------------------------------------------------------
TEST_F(MeshEditing, GrowingASubMeshMovesTheNextOneAndKeepsItsIndices)
{
    Mesh& mesh = MakeMesh();
    // Submesh 0 takes 6 indices of 2 bytes, so submesh 1 starts at byte 12.
    Fill(mesh, 8, 0x01, {{0, 1, 2, 2, 1, 3}, {4, 5, 6}});
    const std::uint32_t grown[12] = {0, 1, 2, 2, 1, 3, 3, 1, 4, 4, 1, 7};
    ASSERT_TRUE(mesh.SetIndices(grown, 12, 0, kMeshTriangles));
    // Twelve indices of 2 bytes now lie in front. The bytes of submesh 1 move along with its
    // start, or it would read indices of its neighbour.
    EXPECT_EQ(mesh.GetSubMeshes()[1].firstByte, 24u);
    EXPECT_EQ(IndicesOf(mesh, 1), (std::vector<std::uint16_t>{4, 5, 6}));
    const SubMesh& first = mesh.GetSubMeshes()[0];
    EXPECT_EQ(first.firstVertex, 0u);
    EXPECT_EQ(first.vertexCount, 8u);
    // Positions (v, 2v, 3v): the submesh uses vertices 0 to 7.
    EXPECT_EQ(first.localAABB.m_Center, Vector3f(3.5f, 7.0f, 10.5f));

    // Shrinking moves it back.
    const std::uint16_t shrunk[3] = {5, 6, 7};
    // This call passes 16-bit indices, where the one above passed 32-bit ones; both are stored as
    // 16-bit.
    ASSERT_TRUE(mesh.SetIndices(shrunk, 3, 0, kMeshTriangles));
    EXPECT_EQ(mesh.GetSubMeshes()[1].firstByte, 6u);
    EXPECT_EQ(IndicesOf(mesh, 1), (std::vector<std::uint16_t>{4, 5, 6}));
    // The vertex range runs from the lowest index to the highest: 5 to 7 makes three vertices.
    EXPECT_EQ(mesh.GetSubMeshes()[0].firstVertex, 5u);
    EXPECT_EQ(mesh.GetSubMeshes()[0].vertexCount, 3u);
    // Three indices for each of the two submeshes; shrinking leaves no gap and no unused tail.
    EXPECT_EQ(mesh.GetIndexBuffer().size(), 12u);
}

TEST_F(MeshEditing, IndicesAreCheckedBeforeAnythingChanges)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 8, 0x01, {{0, 1, 2}});
    const std::uint32_t seven[7] = {0, 1, 2, 3, 4, 5, 6};
    LogCapture log;
    // Each row has one fault: no array, a submesh past the only one, and a count that does not
    // divide by three.
    const struct
    {
        const std::uint32_t* indices;
        std::uint32_t count, subMesh;
        int topology;
        const char* message;
    } refused[] = {
        {nullptr, 3, 0, kMeshTriangles, "failed setting triangles. triangles is NULL"},
        {seven, 3, 1, kMeshTriangles, "Failed setting triangles. Submesh index is out of bounds."},
        {seven, 7, 0, kMeshTriangles, kNotTriples},
    };
    for (const auto& c : refused)
    {
        log.Clear();
        EXPECT_FALSE(mesh.SetIndices(c.indices, c.count, c.subMesh, c.topology)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // Index 8 is the first one past the eight vertices.
    const std::uint32_t outside[3] = {0, 1, 8};
    EXPECT_FALSE(mesh.SetIndices(outside, 3, 0, kMeshTriangles));
    EXPECT_TRUE(log.Contains("Failed setting triangles. Some indices are referencing out of bounds vertices."));
    // After four refusals the indices from the start are still in place.
    EXPECT_EQ(IndicesOf(mesh, 0), (std::vector<std::uint16_t>{0, 1, 2}));

    // The same seven indices pass as a strip, because the rule of three applies to triangle lists
    // and not to strips.
    EXPECT_TRUE(mesh.SetIndices(seven, 7, 0, kMeshTriangleStrip));
    EXPECT_EQ(mesh.GetSubMeshes()[0].topology, kMeshTriangleStrip);
    EXPECT_EQ(mesh.GetSubMeshes()[0].indexCount, 7u);
}

TEST_F(MeshEditing, TrianglesAreReadByTopology)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 6, 0x01, {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 1, 2, 3}, {4, 5}});
    // The topology is changed directly in the submesh records, so the stored indices stay the same
    // and only the way they are read differs.
    mesh.GetSubMeshes()[0].topology = kMeshQuads;
    mesh.GetSubMeshes()[1].topology = kMeshTriangleStrip;
    mesh.GetSubMeshes()[2].topology = kMeshTriangleStrip;
    mesh.GetSubMeshes()[3].topology = kMeshLines;
    dynamic_array<std::uint32_t> list;
    mesh.GetTriangles(list, 0);
    // A quad splits along the diagonal from its first corner to its third.
    EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    mesh.GetTriangles(list, 1);
    // Every second triangle of a strip has two corners swapped to keep the winding: 1, 2, 3 is
    // given as 2, 1, 3.
    EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
    mesh.GetTriangles(list, 2);
    // The repeated index makes the triangles 0, 1, 1 and 1, 1, 2 degenerate, and they are dropped.
    // They still count for the alternation, so the third keeps its order.
    EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{1, 2, 3}));
    mesh.GetTriangles(list, 3);
    // Lines have no triangles to form, and their indices are handed out as stored.
    EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{4, 5}));
    mesh.GetAllTriangles(list);
    EXPECT_EQ(list.size(), 6u + 6u + 3u + 2u);
    mesh.GetIndices(list, 0);
    // GetIndices ignores the topology and returns the four corners of the quad.
    EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    mesh.GetStrips(list, 2);
    EXPECT_EQ(Values(list), (std::vector<std::uint32_t>{0, 1, 1, 2, 3}));
    mesh.GetStrips(list, 0);
    // Asking for strips from a submesh that is not a strip gives an empty list.
    EXPECT_TRUE(list.empty());

    LogCapture log;
    // A leftover entry, to show that a failed call also empties the list it was given.
    list.push_back(1);
    mesh.GetTriangles(list, 4);
    EXPECT_TRUE(list.empty());
    mesh.GetStrips(list, 4);
    // GetStrips reports a bad submesh with the same text as GetTriangles, hence two.
    EXPECT_EQ(log.Count("Failed getting triangles. Submesh index is out of bounds."), 2);
    mesh.GetIndices(list, 9);
    EXPECT_TRUE(log.Contains("Failed getting indices. Submesh index is out of bounds."));
}

TEST_F(MeshEditing, SubMeshCountCutsOrAppendsAtTheEndOfTheIndices)
{
    Mesh& mesh = MakeMesh();
    // The parentheses matter: 36 indices that all have the value 3, which is 72 bytes.
    Fill(mesh, 36, 0x01, {std::vector<std::uint16_t>(36, 3)});
    mesh.SetSubMeshCount(3);
    ASSERT_EQ(mesh.GetSubMeshCount(), 3);
    for (int s = 1; s < 3; ++s)
    {
        // Both new submeshes are empty and start at the end of the index data.
        EXPECT_EQ(mesh.GetSubMeshes()[s].firstByte, 72u);
        EXPECT_EQ(mesh.GetSubMeshes()[s].indexCount, 0u);
        EXPECT_EQ(mesh.GetSubMeshes()[s].localAABB, AABB::zero);
    }
    const std::uint32_t triangle[3] = {4, 5, 6};
    ASSERT_TRUE(mesh.SetIndices(triangle, 3, 1, kMeshTriangles));
    // Submesh 2 is empty but is moved all the same, by 3 indices of 2 bytes, so that later indices
    // for it land behind those of submesh 1.
    EXPECT_EQ(mesh.GetSubMeshes()[2].firstByte, 78u);
    mesh.SetSubMeshCount(1);
    // Cutting the count also cuts the index bytes of the submeshes that go.
    EXPECT_EQ(mesh.GetIndexBuffer().size(), 72u);
    mesh.SetSubMeshCount(0);
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());
    EXPECT_EQ(mesh.GetSubMeshCount(), 0);
}

// ---- Whole-mesh operations -------------------------------------------------------------------------------
TEST_F(MeshEditing, ClearKeepsTheChannelsOnlyWhenAsked)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01 | kNormalBit, {{0, 1, 2}, {2, 1, 0}});
    // A box that the three vertices would not give, so a recalculation by Clear would show.
    mesh.SetLocalAABB(AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1)));
    mesh.Clear(true);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.GetAvailableChannels(), 0x01u | kNormalBit);
    // Of the two submeshes one is left, without indices; a cleared mesh still accepts indices for
    // submesh 0.
    EXPECT_EQ(mesh.GetSubMeshCount(), 1);
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());
    // The bounds are left as they were.
    EXPECT_EQ(mesh.GetLocalAABB(), AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1)));

    Fill(mesh, 3, 0x01 | kNormalBit, {{0, 1, 2}});
    mesh.Clear(false);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.GetAvailableChannels(), 0u);
    // Without channels there is nothing to store, and the vertex memory is released too.
    EXPECT_EQ(mesh.GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(mesh.GetSubMeshCount(), 1);
    EXPECT_EQ(mesh.GetSubMeshes()[0].indexCount, 0u);
}

TEST_F(MeshEditing, BoundsIgnoreNaNAndEmptySubMeshesSitAtTheOrigin)
{
    Mesh& mesh = MakeMesh();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN in the first vertex must not spread into the box. The other two span x 2 to 4, y 0
    // to 4 and z -2 to 2, which gives the centre (3, 2, 0) and the extent (1, 2, 2).
    const Vector3f positions[3] = {Vector3f(nan, 0, 0), Vector3f(2, 4, -2), Vector3f(4, 0, 2)};
    mesh.SetVertices(positions, 3);
    mesh.SetSubMeshCount(2);
    // Submesh 1 uses vertex 1 three times, so its box is that one point with no extent, while
    // submesh 0 has no indices at all.
    const std::uint32_t one[3] = {1, 1, 1};
    mesh.SetIndices(one, 3, 1, kMeshPoints);
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetLocalAABB(), AABB(Vector3f(3, 2, 0), Vector3f(1, 2, 2)));
    EXPECT_EQ(mesh.GetSubMeshes()[0].localAABB, AABB::zero);
    EXPECT_EQ(mesh.GetSubMeshes()[1].localAABB, AABB(Vector3f(2, 4, -2), Vector3f(0, 0, 0)));

    mesh.Clear(true);
    // Needed after Clear, which leaves the bounds as they were; with no vertices they become the
    // zero box.
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetLocalAABB(), AABB::zero);
}

TEST_F(MeshEditing, RecalculatedNormalsAddTheChannelAndLeaveUnusedVerticesZero)
{
    Mesh& mesh = MakeMesh();
    // The first three points lie in the plane z = 0, and (1, 0, 0) x (0, 1, 0) gives (0, 0, 1). No
    // triangle uses the fourth.
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(5, 5, 5)};
    mesh.SetVertices(positions, 4);
    const std::uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetIndices(triangle, 3, 0, kMeshTriangles));
    mesh.RecalculateNormals();
    ASSERT_TRUE(mesh.GetVertexData().HasChannel(kShaderChannelNormal));
    auto normals = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(normals[v], Vector3f(0, 0, 1)) << v;
    // A vertex without triangles has a zero sum, and normalising it must give zero and not NaN.
    EXPECT_EQ(normals[3], Vector3f(0, 0, 0));
}

TEST_F(MeshEditing, NormalsOfAMeshWithoutPositionsAreLeftAsTheyAre)
{
    Mesh& mesh = MakeMesh();
    // The mesh has a normal channel and triangles but no positions to work out a face from.
    Fill(mesh, 3, kNormalBit, {{0, 1, 2}});
    auto normals = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
    // A marker value that a recalculation would overwrite.
    normals[1] = Vector3f(0, 1, 0);
    mesh.RecalculateNormals();
    EXPECT_EQ(MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal)[1], Vector3f(0, 1, 0));
}

TEST_F(MeshEditing, ACopyThroughAMatrixTransformsPositionsNormalsAndTangents)
{
    Mesh& source = MakeMesh("Source");
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    source.SetVertices(positions, 3);
    // The slanted first normal tells the inverse transpose from the matrix itself, which would
    // turn it towards (2, 1, 0). The zero one checks that normalising does not divide by zero.
    const Vector3f normals[3] = {Vector3f(1, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0)};
    source.SetNormals(normals, 3);
    const Vector4f tangents[3] = {Vector4f(1, 0, 0, -1), Vector4f(0, 1, 0, 1), Vector4f(0, 0, 1, 1)};
    source.SetTangents(tangents, 3);
    const Vector2f uv[3] = {Vector2f(0.25f, 0.5f), Vector2f(1, 1), Vector2f(0, 1)};
    source.SetUv(0, uv, 3);
    const std::uint32_t triangle[3] = {0, 1, 2};
    source.SetIndices(triangle, 3, 0, kMeshTriangles);
    // Has nothing to do with the positions, so that copied bounds can be told from recalculated
    // ones.
    source.SetLocalAABB(AABB(Vector3f(9, 9, 9), Vector3f(1, 1, 1)));

    Mesh& copy = MakeMesh("Copy");
    Matrix4x4f matrix;
    matrix.SetTRS(Vector3f(0, 0, 5), Quaternionf(0, 0, 0, 1), Vector3f(2, 1, 1));
    copy.CopyTransformed(source, matrix);
    std::vector<Vector3f> moved(3);
    copy.GetVertices(moved.data());
    // (1, 0, 0) is scaled to (2, 0, 0) and then moved by 5 along z.
    EXPECT_EQ(moved[1], Vector3f(2, 0, 5));
    auto n = MakeStrideIterator<Vector3f>(copy.GetVertexData(), kShaderChannelNormal);
    // (1, 1, 0) through the inverse transpose (0.5, 1, 0), normalised.
    EXPECT_NEAR(n[0].x, 0.5f / std::sqrt(1.25f), 1e-6f);
    EXPECT_NEAR(n[0].y, 1.0f / std::sqrt(1.25f), 1e-6f);
    EXPECT_EQ(n[2], Vector3f(0, 0, 0));
    auto t = MakeStrideIterator<Vector4f>(copy.GetVertexData(), kShaderChannelTangent);
    // The tangent is stretched to length 2 and normalised again; its w, the sign of the bitangent,
    // is passed through.
    EXPECT_EQ(t[0], Vector4f(1, 0, 0, -1));
    std::vector<Vector2f> uvCopy(3);
    copy.GetUv(0, uvCopy.data());
    EXPECT_EQ(uvCopy[0], Vector2f(0.25f, 0.5f));
    EXPECT_EQ(IndicesOf(copy, 0), (std::vector<std::uint16_t>{0, 1, 2}));
    // The box is taken over as it stands, without the matrix. Bounds that fit the moved vertices
    // need a RecalculateBounds on the copy.
    EXPECT_EQ(copy.GetLocalAABB(), source.GetLocalAABB());
}

// A flat picture scaled to nothing along z (as a layout quad is) has a
// singular matrix: its normals still turn onto the plane's normal, so the
// face is lit as it would be unflattened; directions in the flattened plane
// collapse.
TEST_F(MeshEditing, ACopyThroughAFlattenedMatrixKeepsTheNormalOfItsPlane)
{
    Mesh& source = MakeMesh("Flat Source");
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, -1, 0), Vector3f(0, -1, 0)};
    source.SetVertices(positions, 4);
    // Two normals face the front, the third is tilted out of the facing direction and the fourth
    // lies in the plane itself.
    const Vector3f normals[4] = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0.6f, 0, -0.8f), Vector3f(1, 0, 0)};
    source.SetNormals(normals, 4);
    const std::uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    source.SetIndices(triangles, 6, 0, kMeshTriangles);

    // As the z scale nears zero, its inverse outgrows those of x and y, so a normal with any z
    // part ends up along z: (0.6, 0, -0.8) becomes (0, 0, -1). The uneven x and y factors must not
    // alter that.
    const struct
    {
        Vector3f scale;
        Vector3f front;  // of (0, 0, -1)
        Vector3f tilted; // of (0.6, 0, -0.8)
    } cases[] = {
        {Vector3f(15, 10, 0), Vector3f(0, 0, -1), Vector3f(0, 0, -1)},
        {Vector3f(2, 2, 0), Vector3f(0, 0, -1), Vector3f(0, 0, -1)},
        {Vector3f(0.5f, 3, 0), Vector3f(0, 0, -1), Vector3f(0, 0, -1)},
        // For comparison, an invertible scale: the inverse transpose.
        {Vector3f(2, 1, 1), Vector3f(0, 0, -1), Vector3f(0.6f / 2, 0, -0.8f) / Magnitude(Vector3f(0.3f, 0, -0.8f))},
    };
    for (const auto& row : cases)
    {
        Mesh& copy = MakeMesh("Flat Copy");
        Matrix4x4f matrix;
        matrix.SetTRS(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), row.scale);
        copy.CopyTransformed(source, matrix);
        auto n = MakeStrideIterator<Vector3f>(copy.GetVertexData(), kShaderChannelNormal);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(n[0][axis], row.front[axis], 1e-6f) << "scale " << row.scale.x << " " << row.scale.y << " "
                                                            << row.scale.z;
            EXPECT_NEAR(n[2][axis], row.tilted[axis], 1e-6f) << "scale " << row.scale.x << " " << row.scale.y << " "
                                                             << row.scale.z;
        }
        // The last row has an inverse, and there the fourth normal stays a unit vector, so the
        // check is for the flattened rows.
        if (row.scale.z == 0.0f)
            EXPECT_EQ(n[3], Vector3f(0, 0, 0)) << "a direction in the flattened plane";
        std::vector<Vector3f> moved(4);
        copy.GetVertices(moved.data());
        // The positions go through the plain matrix: the corner (1, -1, 0) shows both factors.
        EXPECT_EQ(moved[2], Vector3f(row.scale.x, -row.scale.y, 0));
    }
}

TEST_F(MeshEditing, IndicesGoneToTheDeviceAreNotEditedInPlace)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 4, 0x01, {{0, 1, 2}, {1, 2, 3}});
    // As after loading a mesh that is not readable: the submeshes stay, the bytes are freed.
    Mesh::IndexBuffer().swap(mesh.GetIndexBuffer());
    LogCapture log;
    // A valid triangle for an existing submesh, so the freed index bytes are the one reason left
    // for refusing it.
    const std::uint32_t triangle[3] = {0, 1, 3};
    EXPECT_FALSE(mesh.SetIndices(triangle, 3, 1, kMeshTriangles));
    EXPECT_TRUE(log.Contains("Failed setting triangles. The mesh's indices are not readable."));
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());
    dynamic_array<std::uint32_t> list;
    // The submesh records still claim three indices each; the list has to come out empty instead
    // of being read from bytes that are gone.
    mesh.GetAllTriangles(list);
    EXPECT_TRUE(list.empty());
    // Both recalculations must cope with submeshes whose indices cannot be read; the box of such a
    // submesh becomes the zero box.
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetSubMeshes()[1].localAABB, AABB::zero);
}
