// The mesh's change tracking and device buffer, on a buffer that counts its uploads.
#include "MeshTestSupport.h"

#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Filters/Mesh/ChannelMasks.h"

namespace
{
using MeshBuffer = MeshFixture;
} // namespace

TEST_F(MeshBuffer, TheFirstRequestUploadsBothAndAnUnchangedOneNothing)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 4, 0x03, {{0, 1, 2, 0, 2, 3}});
    VBO* vbo = mesh.GetSharedVBO(0x03);
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(VBOOf(mesh)->vertexUploads, 1);
    EXPECT_EQ(VBOOf(mesh)->indexUploads, 1);
    EXPECT_EQ(mesh.GetSharedVBO(0x03), vbo);
    // Mask 0 asks for no channel beyond those already in the buffer, so it is met without an
    // upload.
    EXPECT_EQ(mesh.GetSharedVBO(0), vbo);
    EXPECT_EQ(VBOOf(mesh)->vertexUploads, 1);
    EXPECT_EQ(VBOOf(mesh)->indexUploads, 1);
    EXPECT_EQ(device.created, 1);
}

TEST_F(MeshBuffer, AChannelChangeUploadsVerticesOnlyAndAnIndexChangeIndicesOnly)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 4, 0x03, {{0, 1, 2}});
    mesh.GetSharedVBO(0x03);
    // The first argument names the changed channels and the second says whether indices changed.
    // The normal is in the buffer, so its change costs one vertex upload and leaves the index
    // count alone.
    mesh.SetChannelsDirty(kNormal, false);
    mesh.GetSharedVBO(0x03);
    EXPECT_EQ(VBOOf(mesh)->vertexUploads, 2);
    EXPECT_EQ(VBOOf(mesh)->indexUploads, 1);
    mesh.SetChannelsDirty(0, true);
    mesh.GetSharedVBO(0x03);
    EXPECT_EQ(VBOOf(mesh)->vertexUploads, 2);
    EXPECT_EQ(VBOOf(mesh)->indexUploads, 2);
}

TEST_F(MeshBuffer, AMissingUv2ReadsTheUvWithoutTheMeshGainingOne)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01 | kUV, {{0, 1, 2}});
    mesh.GetSharedVBO(0x01 | kUV2);
    const VertexBufferData& sent = VBOOf(mesh)->lastVertices;
    // Equal offsets mean that uv2 reads the same bytes as uv; no second set of coordinates is
    // made. The alias exists in the description sent to the buffer, while the mesh's own channels
    // stay unchanged.
    EXPECT_EQ(sent.channels[kShaderChannelTexCoord1].offset, sent.channels[kShaderChannelTexCoord0].offset);
    EXPECT_EQ(sent.channels[kShaderChannelTexCoord1].dimension, 2);
    EXPECT_NE(sent.streams[0].channelMask & kUV2, 0u);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kShaderChannelTexCoord1));
    // A missing uv is never filled.
    Mesh& plain = MakeMesh("Plain");
    Fill(plain, 3, 0x01, {{0, 1, 2}});
    // With no uv to borrow from, uv2 cannot be aliased either, and both reach the buffer with
    // dimension 0.
    plain.GetSharedVBO(0x01 | kUV | kUV2);
    EXPECT_EQ(VBOOf(plain)->lastVertices.channels[kShaderChannelTexCoord0].dimension, 0);
    EXPECT_EQ(VBOOf(plain)->lastVertices.channels[kShaderChannelTexCoord1].dimension, 0);
}

TEST_F(MeshBuffer, AskingForColourGivesAReadableMeshWhiteColours)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    mesh.GetSharedVBO(0x01);
    // Colour is not in the buffer yet, so this wider request causes a second upload. Unlike the
    // uv2 alias, the channel is really added to the mesh, with all four bytes of each colour at
    // 255.
    mesh.GetSharedVBO(0x01 | kColor);
    ASSERT_TRUE(mesh.GetVertexData().HasChannel(kShaderChannelColor));
    auto colors = MakeStrideIterator<ColorRGBA8>(mesh.GetVertexData(), kShaderChannelColor);
    for (std::uint32_t v = 0; v < 3; ++v)
        EXPECT_EQ(colors[v].GetUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(VBOOf(mesh)->vertexUploads, 2);
    EXPECT_EQ(mesh.GetChannelsInVBO(), 0x01u | kColor);
}

TEST_F(MeshBuffer, EveryReportReachesTheUsers)
{
    Mesh& mesh = MakeMesh();
    GameObject& gameObject = CreateGameObject("User", "VisibilityRecorder", nullptr);
    ListNode<Object> node(FindComponentOfClass(gameObject, kVisibilityRecorderID));
    ListNode<Object>::InsertBefore(mesh.GetObjectUsers(), node);
    TestLog().clear();
    // No channel and no index is named as changed, and the users are told all the same.
    mesh.SetChannelsDirty(0, false);
    EXPECT_EQ(TestLog(), std::vector<std::string>({"message OnDidModifyMesh User"}));
    // The node is a local while the mesh is not destroyed here, so it has to leave the mesh's list
    // before its scope ends.
    node.RemoveFromList();
}

TEST_F(MeshBuffer, EmptiedIndicesDropTheBufferAndNewOnesUploadEverythingAgain)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x03, {{0, 1, 2}});
    mesh.GetSharedVBO(0x03);
    mesh.GetIndexBuffer().clear();
    // Clearing the index bytes directly bypasses change tracking, so the change is reported by
    // hand.
    mesh.SetChannelsDirty(0, true);
    EXPECT_EQ(mesh.GetSharedVBO(0x03), nullptr);
    EXPECT_EQ(device.deleted, 1);
    EXPECT_EQ(mesh.GetChannelsInVBO(), 0u);
    Fill(mesh, 3, 0x03, {{2, 1, 0}});
    mesh.SetChannelsDirty(0, true);
    ASSERT_NE(mesh.GetSharedVBO(0x01), nullptr);
    // The old buffer was deleted, so these counters belong to a new one that started at 0. One
    // upload of each kind means it was filled completely, though only the indices were reported as
    // changed.
    EXPECT_EQ(VBOOf(mesh)->vertexUploads, 1);
    EXPECT_EQ(VBOOf(mesh)->indexUploads, 1);
    EXPECT_EQ(VBOOf(mesh)->indices, std::vector<std::uint16_t>({2, 1, 0}));
}

TEST_F(MeshBuffer, ALostDynamicBufferIsRefilledAsDynamic)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    // Marked before the first request, so the buffer is set up as dynamic for both its vertices
    // and its indices.
    mesh.MarkDynamic();
    mesh.GetSharedVBO(0x01);
    EXPECT_EQ(mesh.GetVBO()->GetVertexStreamMode(0), kStreamModeDynamic);
    EXPECT_TRUE(mesh.GetVBO()->AreIndicesDynamic());
    // Nothing in the mesh is dirty here. The loss alone makes the next request send the vertices
    // again, while the indices are not resent.
    VBOOf(mesh)->lost = true;
    mesh.GetSharedVBO(0x01);
    EXPECT_EQ(VBOOf(mesh)->vertexUploads, 2);
    EXPECT_EQ(VBOOf(mesh)->indexUploads, 1);
}

TEST_F(MeshBuffer, ANonReadableMeshWithoutItsBytesRedescribesItsBuffer)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01 | kUV, {{0, 1, 2}});
    mesh.SetIsReadable(false);
    mesh.SetKeepVertices(true); // no white colours added at load
    mesh.FinishLoad(0);
    // From here the mesh is put by hand into the state under test: not readable, vertex bytes
    // gone, and a buffer that holds no colour.
    mesh.SetKeepVertices(false);
    mesh.GetVertexData().Deallocate();
    CountingVBO& vbo = *VBOOf(mesh);
    // The address is kept as well as the contents, so that a reallocated copy with equal bytes
    // would still be noticed.
    const std::uint8_t* copy = vbo.GetVertexData();
    std::vector<std::uint8_t> before(copy, copy + vbo.GetVertexDataSize());
    const int uploads = vbo.vertexUploads;

    mesh.SetChannelsDirty(0x01, false); // not consulted on this path
    EXPECT_EQ(mesh.GetSharedVBO(0x01), &vbo);
    EXPECT_EQ(vbo.vertexUploads, uploads);
    mesh.GetSharedVBO(0x01 | kUV2 | kColor);
    EXPECT_EQ(vbo.vertexUploads, uploads + 1);
    // A null buffer means that only a new layout was sent: the upload counter rises but no vertex
    // bytes travel.
    EXPECT_EQ(vbo.lastVertices.buffer, nullptr);
    // The copy is neither moved nor rewritten; uv2 joins it, colour (not in it) does not.
    EXPECT_EQ(vbo.GetVertexData(), copy);
    EXPECT_EQ(std::vector<std::uint8_t>(copy, copy + vbo.GetVertexDataSize()), before);
    EXPECT_TRUE(vbo.GetChannels()[kShaderChannelTexCoord1].IsValid());
    EXPECT_FALSE(vbo.GetChannels()[kShaderChannelColor].IsValid());
    int stride = 0;
    EXPECT_EQ(vbo.GetChannelPointer(kShaderChannelTexCoord1, stride),
              vbo.GetChannelPointer(kShaderChannelTexCoord0, stride));
}

TEST_F(MeshBuffer, UploadToAnotherBufferNeedsIndices)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, 0x01, {{0, 1, 2}});
    // This buffer is a local that the device neither created nor linked. The mesh fills it without
    // taking it as its own, which is why GetVBO is still null at the end.
    CountingVBO other;
    EXPECT_TRUE(mesh.UploadToVBO(0x01, other));
    EXPECT_EQ(other.vertexUploads, 1);
    EXPECT_EQ(other.indexUploads, 1);
    mesh.GetIndexBuffer().clear();
    // Without indices the upload is refused, although the vertices are still there.
    EXPECT_FALSE(mesh.UploadToVBO(0x01, other));
    EXPECT_EQ(mesh.GetVBO(), nullptr);
}
