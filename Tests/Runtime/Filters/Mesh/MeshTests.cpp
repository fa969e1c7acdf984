// The mesh asset: construction, primitive counts, the stored form, loading
// (with its checks of damaged data) and destruction.
#include "MeshTestSupport.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Filters/Mesh/ChannelMasks.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using MeshAsset = MeshFixture;

// Creates a game object with a recorder component and returns the component. The object's name is
// what ends the recorder's lines in TestLog, so tests can tell users apart.
Component& MakeUser(const char* name)
{
    GameObject& gameObject = CreateGameObject(name, "VisibilityRecorder", nullptr);
    return *FindComponentOfClass(gameObject, kVisibilityRecorderID);
}
} // namespace

TEST_F(MeshAsset, ANewMeshHasOneEmptySubMeshAndIsReadable)
{
    Mesh& mesh = MakeMesh();
    EXPECT_EQ(mesh.GetSubMeshCount(), 1);
    EXPECT_EQ(mesh.GetSubMeshes()[0].indexCount, 0u);
    EXPECT_TRUE(mesh.GetIsReadable());
    // Both dirty flags start set, although nothing has been reported as changed yet.
    EXPECT_TRUE(mesh.AreVerticesDirty());
    EXPECT_TRUE(mesh.AreIndicesDirty());
    // With no indices and no skin there is nothing to point at, so both getters return null rather
    // than an empty array.
    EXPECT_EQ(mesh.GetSubMeshBuffer16(0), nullptr);
    EXPECT_EQ(mesh.GetSkinInfluence(4), nullptr);
}

TEST_F(MeshAsset, PrimitivesAreCountedByTopology)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 10, 0x01, {std::vector<std::uint16_t>(10, 0), std::vector<std::uint16_t>(9, 0)});
    mesh.GetSubMeshes()[0].topology = kMeshTriangleStrip;
    // A strip of 10 indices makes 10 - 2 = 8 triangles, and the second submesh adds 9 / 3 = 3.
    EXPECT_EQ(mesh.GetPrimitiveCount(), 11);
    // The first submesh has 10 indices and the second always adds 3 triangles. Two whole quads
    // count as 4 triangles with 2 indices left over, lines give 10 / 2 = 5, a line strip 10 - 1 =
    // 9 and points 10. The unknown topology 9 adds nothing.
    const struct
    {
        int topology;
        int expected;
    } cases[] = {{kMeshQuads, 4 + 3}, {kMeshLines, 5 + 3}, {kMeshLineStrip, 9 + 3}, {kMeshPoints, 10 + 3}, {9, 3}};
    for (const auto& c : cases)
    {
        mesh.GetSubMeshes()[0].topology = c.topology;
        EXPECT_EQ(mesh.GetPrimitiveCount(), c.expected) << c.topology;
    }
}

TEST_F(MeshAsset, WriterToReaderRoundTripsByteForByte)
{
    Mesh& written = MakeMesh("Written");
    Fill(written, 6, kVNU | 0x04, {{0, 1, 2}, {3, 4, 5, 3, 5, 4}});
    written.GetSkin().resize(6);
    written.GetSkin()[2].weight[0] = 0.75f;
    written.GetSkin()[2].boneIndex[1] = 3;
    // Same count and mask as before, but now with a skin in place. The check on stream 1 after
    // reading expects mask 0x0C, so those two channels are stored apart from the rest.
    written.ResizeVertices(6, kVNU | 0x04);
    written.GetBindPoses().resize(2);
    written.GetBindPoses()[1].m_Data[4] = 9.0f;
    written.SetLocalAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    written.SetKeepIndices(true);
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(written, bytes));

    Mesh& read = MakeMesh("Read");
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_EQ(std::string(read.GetName()), "Written");
    EXPECT_EQ(read.GetSubMeshCount(), 2);
    // The first submesh holds 3 indices of 2 bytes, so the second starts at byte 6.
    EXPECT_EQ(read.GetSubMeshes()[1].firstByte, 6u);
    EXPECT_EQ(read.GetSkin()[2].weight[0], 0.75f);
    EXPECT_EQ(read.GetVertexData().GetStream(1).channelMask, 0x0Cu);
    EXPECT_TRUE(read.GetKeepIndices());
    // Writing the mesh that was read catches fields not checked by hand above: a value lost or
    // altered on the way in changes the bytes or their number.
    ByteVector again;
    ASSERT_TRUE(WriteObjectToVector(read, again));
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_EQ(std::memcmp(again.data(), bytes.data(), bytes.size()), 0);

    // The type tree describes the stored form. Names, their order and the versions are pinned
    // here, so renaming, moving or adding a stored field fails this test.
    TypeTree tree;
    BuildTypeTreeForObject(written, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    EXPECT_EQ(names, std::vector<std::string>({"m_Name", "m_SubMeshes", "m_MeshCompression", "m_StreamCompression",
                                               "m_IsReadable", "m_KeepVertices", "m_KeepIndices", "m_IndexBuffer",
                                               "m_Skin", "m_BindPose", "m_VertexData", "m_CompressedMesh",
                                               "m_LocalAABB", "m_MeshUsageFlags"}));
    EXPECT_EQ(tree.m_Version, 8);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_VertexData.m_DataSize")->m_Type, "TypelessData");
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_SubMeshes.Array.data")->m_Version, 2);
}

TEST_F(MeshAsset, ANonReadableMeshKeepsOnlyWhatItIsToldToKeep)
{
    const struct
    {
        bool keepVertices;
        bool keepIndices;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases)
    {
        Mesh& mesh = MakeMesh();
        Fill(mesh, 4, kVNU, {{0, 1, 2, 0, 2, 3}});
        // Readability and the keep flags are set before FinishLoad, because that call creates the
        // buffer and then releases whatever the flags do not protect.
        mesh.SetIsReadable(false);
        mesh.SetKeepVertices(c.keepVertices);
        mesh.SetKeepIndices(c.keepIndices);
        mesh.FinishLoad(0);
        ASSERT_NE(mesh.GetVBO(), nullptr);
        EXPECT_EQ(mesh.GetVertexData().GetDataPtr() != nullptr, c.keepVertices);
        EXPECT_EQ(!mesh.GetIndexBuffer().empty(), c.keepIndices);
        // The layout stays; white colours went into the buffer while the bytes were there.
        EXPECT_EQ(mesh.GetVertexCount(), 4u);
        // Bit 0x04 is colour, which Fill did not supply. It turns up in the buffer when the
        // vertices are dropped, and stays absent when they are kept.
        EXPECT_EQ(mesh.GetChannelsInVBO() & 0x04u, c.keepVertices ? 0u : 0x04u);
        // The buffer has all 6 indices in every case, including those where the mesh's own index
        // bytes are gone.
        EXPECT_EQ(VBOOf(mesh)->indices.size(), 6u);
    }
}

TEST_F(MeshAsset, AMeshDrawnFromItsOwnBytesKeepsThem)
{
    // Set before FinishLoad so that the buffer it creates reports drawing from the mesh's
    // vertices. Freeing them would leave that buffer without data. The matching flag for indices
    // stays false, so the index bytes are still released.
    device.sourceVertices = true;
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    mesh.SetIsReadable(false);
    mesh.FinishLoad(0);
    EXPECT_NE(mesh.GetVertexData().GetDataPtr(), nullptr);
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());
}

TEST_F(MeshAsset, ASkinnedMeshGetsNoBufferAndKeepsItsDataInFloats)
{
    // Half floats are made available and compression is requested, so a float normal at the end
    // shows that the skin is what prevented the conversion.
    GetDeviceCapabilities().hasHalfFloatVertices = true;
    Mesh& mesh = MakeMesh();
    mesh.SetStreamCompression(1);
    Fill(mesh, 3, 0x23, {{0, 1, 2}});
    mesh.GetSkin().resize(3);
    mesh.SetIsReadable(false);
    mesh.FinishLoad(0);
    // The capabilities are shared state, so the flag is put back before other code can see it.
    GetDeviceCapabilities().hasHalfFloatVertices = false;
    EXPECT_EQ(mesh.GetVBO(), nullptr);
    EXPECT_EQ(device.created, 0);
    EXPECT_NE(mesh.GetVertexData().GetDataPtr(), nullptr);
    // Vertices and indices both stay although the mesh is not readable and no keep flag is set:
    // with no device buffer, these are the sole copy.
    EXPECT_FALSE(mesh.GetIndexBuffer().empty());
    EXPECT_EQ(mesh.GetVertexData().GetChannel(kShaderChannelNormal).format, kChannelFormatFloat);
    EXPECT_EQ(mesh.GetVertexData().GetStream(0).channelMask, 0x23u);
}

TEST_F(MeshAsset, HalfStoredChannelsWidenOnADeviceWithoutHalfVertices)
{
    Mesh& mesh = MakeMesh();
    mesh.SetStreamCompression(1);
    mesh.ResizeVertices(2, 0x03, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutHalf));
    std::uint16_t* normal = reinterpret_cast<std::uint16_t*>(mesh.GetVertexData().GetChannelDataPtr(1));
    // 0x3C00 is 1.0 as a 16-bit float. After loading, the same component has to read 1.0f from a
    // channel that is now 32 bits wide.
    normal[0] = 0x3C00;
    mesh.FinishLoad(0);
    const ChannelInfo& channel = mesh.GetVertexData().GetChannel(kShaderChannelNormal);
    EXPECT_EQ(channel.format, kChannelFormatFloat);
    EXPECT_EQ(channel.dimension, 3);
    EXPECT_EQ(*reinterpret_cast<const float*>(mesh.GetVertexData().GetChannelDataPtr(1)), 1.0f);
}

TEST_F(MeshAsset, DamagedSubMeshesAreEmptiedAndAWrongSkinDropped)
{
    Mesh& mesh = MakeMesh("Broken");
    Fill(mesh, 4, 0x01, {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {0, 1, 2}});
    // Four submeshes of 3 indices take 24 bytes. This one starts at byte 6 and now claims 80
    // bytes, ending at 86.
    mesh.GetSubMeshes()[1].indexCount = 40; // past the indices
    // Indices are 2 bytes wide, so an odd offset would start in the middle of one.
    mesh.GetSubMeshes()[2].firstByte = 13;  // odd
    // Submesh 3 starts at index 9, so element 10 is its second index. With 4 vertices the highest
    // valid index is 3.
    reinterpret_cast<std::uint16_t*>(mesh.GetIndexBuffer().data())[10] = 4; // submesh 3 past the vertices
    mesh.GetSkin().resize(3);
    LogCapture log;
    mesh.FinishLoad(0);
    EXPECT_EQ(log.Count("reaches outside its indices or vertices"), 3);
    EXPECT_EQ(log.Count("has 3 bone weights for 4 vertices"), 1);
    EXPECT_EQ(mesh.GetSubMeshes()[0].indexCount, 3u);
    // An emptied submesh must also end up with an even offset, so the 13 set above may not
    // survive.
    for (int s = 1; s < 4; ++s)
    {
        EXPECT_EQ(mesh.GetSubMeshes()[s].indexCount, 0u);
        EXPECT_EQ(mesh.GetSubMeshes()[s].firstByte % 2, 0u);
    }
    EXPECT_TRUE(mesh.GetSkin().empty());
    // One damaged submesh does not spoil the mesh: submesh 0 is intact and still gets a buffer.
    EXPECT_NE(mesh.GetVBO(), nullptr);
}

TEST_F(MeshAsset, CorruptedStoredVerticesLoadWithoutVerticesAndAreNamed)
{
    Mesh& written = MakeMesh("Shape");
    Fill(written, 3, 0x01, {{0, 1, 2}});
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(written, bytes));
    // The vertex count sits after the index buffer, skin and bind poses: find it by its value.
    const std::uint32_t mask = 0x01, count = 3;
    // Zero means not found. The loop has no early exit, so the last place where the mask is
    // directly followed by the count wins.
    std::size_t at = 0;
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 4)
        if (std::memcmp(bytes.data() + i, &mask, 4) == 0 && std::memcmp(bytes.data() + i + 4, &count, 4) == 0)
            at = i + 4;
    ASSERT_NE(at, 0u);
    // The stored count now claims 100 vertices while the data behind it still belongs to 3.
    const std::uint32_t larger = 100;
    std::memcpy(bytes.data() + at, &larger, 4);
    Mesh& read = MakeMesh("Read");
    // The result is deliberately left unchecked, since this test looks at what FinishLoad does
    // with the mesh afterwards.
    ReadObjectFromVector(read, bytes);
    LogCapture log;
    read.FinishLoad(0);
    // The message uses the name from the stored bytes, not the "Read" given to the mesh before
    // reading.
    EXPECT_EQ(log.Count("Mesh 'Shape' has corrupted vertex data"), 1);
    EXPECT_EQ(read.GetVertexCount(), 0u);
    // With no vertices left, each index is out of range, so the submesh is emptied too.
    EXPECT_EQ(read.GetSubMeshes()[0].indexCount, 0u);
}

TEST_F(MeshAsset, DestructionTellsEachUserOnceAndEachIntermediateRenderer)
{
    struct Intermediate : MeshIntermediateUser
    {
        // Clearing the pointer is the visible sign that the callback ran.
        void OnMeshDeleted() override { mesh = nullptr; }
        Mesh* mesh = nullptr;
        ListNode<MeshIntermediateUser> node{this};
    } intermediate;
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    // Creates a device buffer, so that destruction has one to delete; the last check counts it.
    mesh.GetSharedVBO(0);
    Component& a = MakeUser("A");
    Component& b = MakeUser("B");
    ListNode<Object> nodeA(&a), nodeB(&b);
    // Inserting before the list's own node appends at the end, so A is told before B.
    ListNode<Object>::InsertBefore(mesh.GetObjectUsers(), nodeA);
    ListNode<Object>::InsertBefore(mesh.GetObjectUsers(), nodeB);
    intermediate.mesh = &mesh;
    mesh.GetIntermediateUsers().push_back(intermediate.node);
    TestLog().clear();
    DestroyEngineObject(&mesh);
    EXPECT_EQ(TestLog(), std::vector<std::string>({"message OnDidModifyMeshDelete A", "message OnDidModifyMeshDelete B"}));
    EXPECT_EQ(intermediate.mesh, nullptr);
    // The nodes belong to this test and outlive the mesh, so they must no longer be linked into
    // its lists.
    EXPECT_FALSE(nodeA.IsInList());
    EXPECT_FALSE(intermediate.node.IsInList());
    EXPECT_EQ(device.deleted, 1);
}

TEST_F(MeshAsset, SkinCachesFollowTheSkin)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 2, 0x01, {{0, 1, 0}});
    mesh.GetSkin().resize(2);
    // The weights add up to 4 rather than 1. Cut to two bones they are scaled by their sum: 3 / (3
    // + 1) = 0.75.
    mesh.GetSkin()[1] = BoneInfluence{{3.0f, 1.0f, 0.0f, 0.0f}, {4, 7, 9, 2}};
    // Bone 9 has weight 0 and still counts, so the maximum covers all four indices.
    EXPECT_EQ(mesh.GetMaxBoneIndex(), 9);
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluence(2));
    EXPECT_EQ(two[1].weight[0], 0.75f);
    EXPECT_EQ(two[1].boneIndex[1], 7);
    EXPECT_EQ(static_cast<const std::int32_t*>(mesh.GetSkinInfluence(1))[1], 4);
    // Influences come as 1, 2 or 4 bones per vertex; 3 has no form of its own and gives null.
    EXPECT_EQ(mesh.GetSkinInfluence(3), nullptr);
    // Growing to 5 vertices extends the skin as well. The one-bone array has to be built again,
    // with bone 0 for the new vertices, so it is fetched anew instead of reusing an earlier
    // pointer.
    mesh.ResizeVertices(5, 0x01);
    EXPECT_EQ(mesh.GetSkin().size(), 5u);
    EXPECT_EQ(static_cast<const std::int32_t*>(mesh.GetSkinInfluence(1))[4], 0);
}
