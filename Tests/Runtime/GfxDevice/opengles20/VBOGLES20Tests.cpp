// The OpenGL ES 2.0 vertex buffers on the recording function table: static
// and dynamic uploads, vertex-array objects, attribute enables, chunk sizes
// and draws, quads, and the draws refused for indices past the data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/Runtime/GfxDevice/opengles20/GLES20DeviceFixture.h"

namespace
{
// One stream: position (float x 3), then colour, uv (float x 2): stride 24.
struct SmallMesh
{
    // The mesh owns its bytes and data.buffer points into them, so the object must outlive each
    // upload call that reads data, and a copy would still point at the first object's bytes. All
    // vertices are zero, because the tests look at recorded calls and counters, not at pictures.
    explicit SmallMesh(int vertices) : bytes(size_t(vertices) * 24, 0)
    {
        // Clearing first leaves the channels and streams not set below at zero, so the mesh offers
        // just its three channels in stream 0.
        std::memset(&data, 0, sizeof(data));
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        // The offsets follow from the sizes: three floats take bytes 0 to 11, the four colour
        // bytes 12 to 15, and two floats 16 to 23, which gives the stride of 24. A change to one
        // has to be carried through to the others and to the byte counts the tests expect.
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
        data.channels[kShaderChannelTexCoord0] = {0, 16, kChannelFormatFloat, 2};
        data.streams[0].channelMask = kMask;
        data.streams[0].stride = 24;
        data.buffer = bytes.data();
        data.bufferSize = int(bytes.size());
        data.vertexCount = vertices;
    }
    static constexpr std::uint32_t kMask =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    std::vector<std::uint8_t> bytes;
    VertexBufferData data;
};

// Binds each listed channel to one fixed program input, so a test can tell from the attribute
// number in a recorded call which channel it came from.
ChannelAssigns DirectChannels(std::initializer_list<ShaderChannel> channels)
{
    // Indexed by ShaderChannel, so the entries must stay in the order of that enum. The last entry
    // is the tangent's, which has no input of its own here and takes texture-coordinate input 2.
    static const VertexComponent kOwnInput[kShaderChannelCount] = {
        kVertexCompVertex, kVertexCompNormal, kVertexCompColor, kVertexCompTexCoord0,
        VertexComponent(kVertexCompTexCoord0 + 1), VertexComponent(kVertexCompTexCoord0 + 2)};
    ChannelAssigns assigns;
    for (ShaderChannel channel : channels)
        assigns.Bind(channel, kOwnInput[channel]);
    return assigns;
}

// Tests take their buffers from NewVBO and never delete them. A test that needs an extension must
// add it and make the device again before its first NewVBO, since TearDown hands each buffer to
// whichever device is current at the end.
class GLES2VBOTest : public GLES20DeviceTest
{
protected:
    // The device's buffer, deleted through the device at the end.
    GLES2VBO& NewVBO()
    {
        // The vector holds pointers, so a reference returned earlier stays valid when a later call
        // makes the vector grow.
        vbos.push_back(static_cast<GLES2VBO*>(device->CreateVBO()));
        return *static_cast<GLES2VBO*>(vbos.back());
    }
    // The buffers go first, while the device that deletes them is still there; the base class is
    // torn down after that.
    void TearDown() override
    {
        for (VBO* vbo : vbos)
            device->DeleteVBO(vbo);
        GLES20DeviceTest::TearDown();
    }
    void EnableVertexArrays()
    {
        // The leading space keeps the name apart from the extensions already in the string. The
        // device has to be made again afterwards for the new string to count.
        gl.extensions += " GL_OES_vertex_array_object";
        MakeDevice();
    }
    std::vector<VBO*> vbos;
    // Two quads of four separate vertices each, so a mesh drawn with them needs eight vertices.
    const std::uint16_t quadIndices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Two triangles that share the edge between vertices 1 and 2, which suits a mesh of four
    // vertices.
    const std::uint16_t triangleIndices[6] = {0, 1, 2, 2, 1, 3};
};
} // namespace

// Four vertices of 24 bytes make 96. The first upload allocates with glBufferData, the second has
// the same size and goes through glBufferSubData, and eight vertices make 192 bytes, which no
// longer match, so the store is specified anew. In the recorded calls 34962 is GL_ARRAY_BUFFER and
// 35044 is GL_STATIC_DRAW.
TEST_F(GLES2VBOTest, StaticVerticesAreSpecifiedOnceAndThenRewrittenInPlaceWhileTheirSizeHolds)
{
    SmallMesh mesh(4), bigger(8);
    GLES2VBO& vbo = NewVBO();
    // Before its first upload a buffer has nothing to draw from and counts as lost.
    EXPECT_TRUE(vbo.IsVertexBufferLost());
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateVertexData(bigger.data);
    const std::vector<std::string> uploads = gl.Calls("glBuffer");
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[0], "glBufferData(34962, 96, ptr, 35044)");
    EXPECT_EQ(uploads[1], "glBufferSubData(34962, 0, 96, ptr)");
    EXPECT_EQ(uploads[2], "glBufferData(34962, 192, ptr, 35044)");
    // The three uploads share one buffer name; a change of size replaces the storage, not the
    // name.
    EXPECT_EQ(gl.Count("glGenBuffers"), 1);
    EXPECT_NE(vbo.GetVertexBufferName(), 0u);
    EXPECT_FALSE(vbo.IsVertexBufferLost());
    EXPECT_EQ(device->GetStats().counters.vboUploads, 3);
    EXPECT_EQ(device->GetStats().counters.vboUploadBytes, 96 + 96 + 192);
}

TEST_F(GLES2VBOTest, ADynamicStreamDeletesTheGLBufferAndDrawsFromTheCopyWithoutVertexArrays)
{
    EnableVertexArrays();
    SmallMesh mesh(4);
    GLES2VBO& vbo = NewVBO();
    vbo.UpdateVertexData(mesh.data);
    const GLuint name = vbo.GetVertexBufferName();
    vbo.SetVertexStreamMode(0, kStreamModeDynamic);
    vbo.SetIndicesDynamic(true);
    // Cleared after the mode changes, so the delete expected below is one made by the updates and
    // not by SetVertexStreamMode.
    gl.ClearCalls();
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateIndexData({triangleIndices, 6});
    EXPECT_EQ(gl.Calls("glDeleteBuffers"), std::vector<std::string>{"glDeleteBuffers(1, ptr)"});
    EXPECT_EQ(vbo.GetVertexBufferName(), 0u);
    EXPECT_NE(name, 0u);
    EXPECT_TRUE(vbo.IsUsingSourceVertices());
    EXPECT_TRUE(vbo.IsUsingSourceIndices());
    // A name of 0 does not mean lost here: the copy in client memory takes the place of the GL
    // buffer.
    EXPECT_FALSE(vbo.IsVertexBufferLost());

    const ChannelAssigns channels = DirectChannels({kShaderChannelVertex, kShaderChannelColor});
    for (int draw = 0; draw < 2; ++draw)
        vbo.DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glGenVertexArraysOES"), 0);
    // With no array buffer bound, GL reads attribute pointers as client memory addresses. Each of
    // the two draws makes this binding once.
    EXPECT_EQ(gl.Count("glBindBuffer(34962, 0)"), 2);
    EXPECT_EQ(gl.Count("glDrawElements(4, 6, 5123, ptr)"), 2);
    EXPECT_TRUE(vbo.GetIndexedVertexArrays().empty());
    EXPECT_TRUE(vbo.GetClientIndexVertexArrays().empty());
}

TEST_F(GLES2VBOTest, OneVertexArrayObjectPerChannelSourceMaskRecordsTheAttributesOnce)
{
    EnableVertexArrays();
    SmallMesh mesh(4);
    GLES2VBO& vbo = NewVBO();
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateIndexData({triangleIndices, 6});
    // The two assignments read different sets of mesh channels, so their source masks differ and
    // each needs an object of its own.
    const ChannelAssigns positions = DirectChannels({kShaderChannelVertex});
    const ChannelAssigns textured = DirectChannels({kShaderChannelVertex, kShaderChannelTexCoord0});
    gl.ClearCalls();
    vbo.DrawVBO(positions, 0, 6, kPrimitiveTriangles, 0, 4);
    vbo.DrawVBO(positions, 0, 6, kPrimitiveTriangles, 0, 4);
    vbo.DrawVBO(textured, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glGenVertexArraysOES"), 2);
    EXPECT_EQ(vbo.GetIndexedVertexArrays().size(), 2u);
    // The second draw found its object: only the first and third set pointers.
    EXPECT_EQ(gl.Count("glVertexAttribPointer(0,"), 2);
    // Attribute 3 is the first texture coordinate, which just the third draw reads.
    EXPECT_EQ(gl.Count("glVertexAttribPointer(3,"), 1);
    EXPECT_EQ(gl.Count("glDrawElements"), 3);
    // Outside a draw no object stays bound and the enables are those before it.
    EXPECT_EQ(gl.calls.back(), "glBindVertexArrayOES(0)");
    EXPECT_EQ(GetCurrentAttribMaskGLES20(), 0u);

    // New vertex data empties the caches and deletes their objects.
    gl.ClearCalls();
    // The size is unchanged, so this upload could rewrite the buffer in place, yet the recorded
    // objects are still dropped. A later draw has to record its attributes again.
    vbo.UpdateVertexData(mesh.data);
    EXPECT_EQ(gl.Count("glDeleteVertexArraysOES"), 2);
    EXPECT_TRUE(vbo.GetIndexedVertexArrays().empty());
}

// Runs without vertex-array objects, so the attribute enables carry over from one draw to the next
// and the second half can check that just the difference is sent.
TEST_F(GLES2VBOTest, AProgramInputWhoseChannelTheMeshLacksIsDisabled)
{
    SmallMesh mesh(4);
    GLES2VBO& vbo = NewVBO();
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateIndexData({triangleIndices, 6});
    // The tangent feeds texture-coordinate input 2 (attribute 5); the mesh has none.
    const ChannelAssigns withTangent = DirectChannels({kShaderChannelVertex, kShaderChannelTangent});
    gl.ClearCalls();
    vbo.DrawVBO(withTangent, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glEnableVertexAttribArray"), 1);
    EXPECT_EQ(gl.Count("glEnableVertexAttribArray(0)"), 1);
    EXPECT_EQ(gl.Count("glVertexAttribPointer(5,"), 0);
    // Bit n of the mask stands for attribute n, so position alone gives 1.
    EXPECT_EQ(GetCurrentAttribMaskGLES20(), 1u << kVertexCompVertex);

    // Enables change only where the next draw differs.
    const ChannelAssigns colored = DirectChannels({kShaderChannelVertex, kShaderChannelColor});
    gl.ClearCalls();
    vbo.DrawVBO(colored, 0, 6, kPrimitiveTriangles, 0, 4);
    // Position is still enabled from the draw before, so colour is the one attribute left to
    // switch on.
    EXPECT_EQ(gl.Calls("glEnableVertexAttribArray"), std::vector<std::string>{"glEnableVertexAttribArray(1)"});
    // A colour channel has dimension 1 in the mesh but reaches GL as four unsigned bytes (5121),
    // normalised, so that 255 reads as 1.0 in the program.
    EXPECT_EQ(gl.Count("glVertexAttribPointer(1, 4, 5121, 1, 24, ptr)"), 1);
    EXPECT_EQ(gl.Count("glDisableVertexAttribArray"), 0);
}

TEST_F(GLES2VBOTest, AChannelOfUnknownFormatIsReportedAndLeftUnbound)
{
    SmallMesh mesh(4);
    // Changed before the upload, so the buffer takes in the channel description with a format it
    // has no GL type for.
    mesh.data.channels[kShaderChannelTexCoord0].format = 9;
    GLES2VBO& vbo = NewVBO();
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateIndexData({triangleIndices, 6});
    const ChannelAssigns textured = DirectChannels({kShaderChannelVertex, kShaderChannelTexCoord0});
    gl.ClearCalls();
    vbo.DrawVBO(textured, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_TRUE(log.Contains("Vertex channel has invalid type for GLES"));
    EXPECT_EQ(gl.Count("glVertexAttribPointer(3,"), 0);
    // The bad channel costs the draw its texture coordinates but not the draw itself.
    EXPECT_EQ(gl.Count("glDrawElements"), 1);
}

// A quad becomes two triangles, so four indices turn into six: 8 / 4 * 6 = 12 indices, and 12 / 3
// = 4 triangles. ES 2.0 has no quad primitive, which is why the recorded mode is 4, GL_TRIANGLES.
TEST_F(GLES2VBOTest, QuadsOfEightIndicesDrawTwelveTriangleIndicesAndCountFourTriangles)
{
    SmallMesh mesh(8);
    GLES2VBO& vbo = NewVBO();
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateIndexData({quadIndices, 8});
    gl.ClearCalls();
    vbo.DrawVBO(DirectChannels({kShaderChannelVertex}), 0, 8, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(gl.Calls("glDrawElements"), std::vector<std::string>{"glDrawElements(4, 12, 5123, ptr)"});
    EXPECT_EQ(gl.Count("glBindBuffer(34963, 0)"), 1); // converted indices come from client memory
    EXPECT_EQ(device->GetStats().counters.triangles, 4);
    EXPECT_EQ(device->GetStats().counters.drawCalls, 1);
}

// Both vertices and indices are kept in client memory, where an index past the end would make GL
// read outside the copy. A refused draw logs its reason and makes no GL draw call.
TEST_F(GLES2VBOTest, ClientDrawsRefuseIndicesPastTheVerticesAndRangesPastTheIndices)
{
    SmallMesh mesh(4);
    const std::uint16_t damaged[6] = {0, 1, 2, 2, 1, 9};
    GLES2VBO& vbo = NewVBO();
    vbo.SetVertexStreamMode(0, kStreamModeDynamic);
    vbo.SetIndicesDynamic(true);
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateIndexData({damaged, 6});
    const ChannelAssigns channels = DirectChannels({kShaderChannelVertex});
    gl.ClearCalls();
    // The check covers the indices of this draw, not the whole list: the 9 in the last place does
    // not matter while three indices are drawn.
    vbo.DrawVBO(channels, 0, 3, kPrimitiveTriangles, 0, 4); // the first triangle is sound
    vbo.DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(log.Count("Vertex index 9 is past the 4 vertices"), 1);
    // Six indices that do not start at the beginning run past the end of a list of six.
    vbo.DrawVBO(channels, 6, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(log.Count("reaches past the mesh's 6 indices"), 1);
    // The caller's larger vertex numbers do not widen the limit; the message still names the 4
    // vertices the mesh really has.
    vbo.DrawCustomIndexed(channels, damaged, 6, kPrimitiveTriangles, 0, 10, 10);
    EXPECT_EQ(log.Count("Vertex index 9 is past the 4 vertices"), 2);
    // Of the four draws above, the first alone reached GL.
    EXPECT_EQ(gl.Count("glDrawElements"), 1);
}

TEST_F(GLES2VBOTest, StaticIndicesGoIntoAGLIndexBufferAndDrawsUseByteOffsets)
{
    SmallMesh mesh(8);
    GLES2VBO& vbo = NewVBO();
    vbo.UpdateVertexData(mesh.data);
    gl.ClearCalls();
    vbo.UpdateIndexData({triangleIndices, 6});
    // Six 16-bit indices take 12 bytes; 34963 is GL_ELEMENT_ARRAY_BUFFER.
    EXPECT_EQ(gl.Count("glBufferData(34963, 12, ptr, 35044)"), 1);
    EXPECT_FALSE(vbo.IsUsingSourceIndices());
    EXPECT_EQ(device->GetStats().counters.ibUploadBytes, 12);
    // The sum of both buffers: 8 vertices of 24 bytes and the 12 index bytes.
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 192 + 12);

    // A reload makes both buffers again from the kept data, without deleting the old names.
    gl.ClearCalls();
    device->ReloadResources();
    EXPECT_EQ(gl.Count("glBufferData(34962, 192, ptr, 35044)"), 1);
    EXPECT_EQ(gl.Count("glBufferData(34963, 12, ptr, 35044)"), 1);
    // A name from before the reload may be given out again, so deleting it could destroy a buffer
    // that was just made.
    EXPECT_EQ(gl.Count("glDeleteBuffers"), 0);
}

TEST_F(GLES2VBOTest, MappingAStaticBufferWritesIntoGLAndAFailedMapWritesNothing)
{
    // As with vertex arrays, the extension must be in the string before the device is made.
    gl.extensions += " GL_OES_mapbuffer";
    MakeDevice();
    SmallMesh mesh(4);
    GLES2VBO& vbo = NewVBO();
    vbo.UpdateVertexData(mesh.data);
    VertexStreamData stream;
    // No mapped memory has been set yet, so the map fails; the same call succeeds once it is.
    EXPECT_FALSE(vbo.MapVertexStream(stream, 0));
    std::vector<std::uint8_t> memory(256);
    gl.mappedMemory = memory.data();
    ASSERT_TRUE(vbo.MapVertexStream(stream, 0));
    // The caller gets the mapped pointer itself, with no copy in between, so writes through it go
    // straight into that memory until the unmap.
    EXPECT_EQ(stream.buffer, memory.data());
    EXPECT_EQ(stream.stride, 24);
    EXPECT_TRUE(vbo.IsVertexStreamMapped(0));
    gl.ClearCalls();
    vbo.UnmapVertexStream(0);
    EXPECT_EQ(gl.Count("glUnmapBufferOES"), 1);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(0));
}

// ---- Chunks ----------------------------------------------------------------------------------------------
TEST_F(GLES2VBOTest, ChunksAskForVertexRoomInWholeKilobytes)
{
    // 16 bytes times 100 vertices is 1600, rounded up to 2048. At stride 60, eight vertices need
    // 480 bytes and none need 0, yet both ask for 1024, so a request is never empty.
    EXPECT_EQ(DynamicGLES2VBO::GetChunkVertexBytes(16, 100), 2048u);
    EXPECT_EQ(DynamicGLES2VBO::GetChunkVertexBytes(60, 0), DynamicGLES2VBO::GetChunkVertexBytes(60, 8));
    EXPECT_EQ(DynamicGLES2VBO::GetChunkVertexBytes(60, 0), 1024u);

    DynamicGLES2VBO& chunk = static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO());
    // The starting capacity is not a whole number of kilobytes. Rounding applies to what a chunk
    // asks for, so the capacity changes when a request does not fit.
    EXPECT_EQ(chunk.GetVertexCapacity(), 8096u);
    EXPECT_EQ(chunk.GetIndexCapacity(), 4096u);
    void* vertices = nullptr;
    void* indices = nullptr;
    // Position and colour make a stride of 16, so 100 vertices ask for 2048 bytes.
    ASSERT_TRUE(chunk.GetChunk((1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 100, 0,
                               DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_EQ(chunk.GetVertexCapacity(), 8096u); // 2048 fit
    // No indices were asked for, so there is no index memory to hand out, even in an indexed mode.
    EXPECT_EQ(indices, nullptr);
    chunk.ReleaseChunk(0, 0);
    ASSERT_TRUE(chunk.GetChunk((1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 600, 3000,
                               DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_EQ(chunk.GetVertexCapacity(), 10240u); // 9600 rounded up, exactly
    // 3000 indices of two bytes are 6000 bytes, rounded up to 6 * 1024.
    EXPECT_EQ(chunk.GetIndexCapacity(), 6144u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vertices) % 32, 0u);
    chunk.ReleaseChunk(0, 0);
}

// Covers both ways to be empty: a strip with no vertices, and an indexed chunk that has ten
// vertices but no indices. DrawChunk may be called on either and leaves the draw counter alone.
TEST_F(GLES2VBOTest, AnEmptyChunkDrawsNothing)
{
    DynamicVBO& chunk = device->GetDynamicVBO();
    const ChannelAssigns channels = DirectChannels({kShaderChannelVertex});
    void* vertices = nullptr;
    void* indices = nullptr;
    chunk.GetChunk(1u << kShaderChannelVertex, 10, 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices);
    chunk.ReleaseChunk(0, 0);
    chunk.DrawChunk(channels);
    chunk.GetChunk(1u << kShaderChannelVertex, 10, 10, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices);
    chunk.ReleaseChunk(10, 0);
    chunk.DrawChunk(channels);
    // The name matches glDrawArrays as well as glDrawElements.
    EXPECT_EQ(gl.Count("glDraw"), 0);
    EXPECT_EQ(device->GetStats().counters.drawCalls, 0);
}

TEST_F(GLES2VBOTest, AQuadChunkOfEightVerticesDrawsTwelveIndicesFromTheSharedList)
{
    DynamicGLES2VBO& chunk = static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO());
    const ChannelAssigns channels = DirectChannels({kShaderChannelVertex, kShaderChannelColor});
    void* vertices = nullptr;
    void* indices = nullptr;
    chunk.GetChunk((1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 8, 0, DynamicVBO::kDrawQuads, &vertices,
                   &indices);
    chunk.ReleaseChunk(8, 0);
    chunk.DrawChunk(channels);
    EXPECT_EQ(gl.Calls("glDrawElements"), std::vector<std::string>{"glDrawElements(4, 12, 5123, ptr)"});
    // The shared list is made at full length whatever the chunk's size: 65520 vertices are 16380
    // quads, or 98280 indices, which take 196560 bytes at two bytes each.
    EXPECT_EQ(gl.Count("glBufferData(34963, 196560, ptr, 35044)"), 1);
    EXPECT_NE(chunk.GetQuadIndexBuffer(), 0u);
    // Stride 16 is the chunk's own layout of position and colour, with no room for channels it was
    // not asked for.
    EXPECT_EQ(gl.Count("glVertexAttribPointer(1, 4, 5121, 1, 16, ptr)"), 1);
    EXPECT_EQ(device->GetStats().counters.triangles, 4);
    EXPECT_EQ(device->GetStats().counters.vertices, 8);
    EXPECT_TRUE(device->GetState().hasVertexColor);

    // The list is made once; a reload forgets its name and makes it again.
    chunk.DrawChunk(channels);
    // The index list accounts for the one generated name; the vertices of both draws come from
    // client memory.
    EXPECT_EQ(gl.Count("glGenBuffers"), 1);
    device->ReloadResources();
    EXPECT_EQ(chunk.GetQuadIndexBuffer(), 0u);
}

// Indices of 16 bits cannot number all 65920 vertices, so the chunk is cut at the 65520 the shared
// list covers. The first piece has 65520 / 4 * 6 = 98280 indices and the remaining 400 vertices
// give 600.
TEST_F(GLES2VBOTest, QuadChunksPastTheSharedListAreDrawnInPieces)
{
    DynamicVBO& chunk = device->GetDynamicVBO();
    const ChannelAssigns channels = DirectChannels({kShaderChannelVertex});
    const unsigned vertices = 65520 + 400;
    void* memory = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(chunk.GetChunk(1u << kShaderChannelVertex, vertices, 0, DynamicVBO::kDrawQuads, &memory, &indices));
    chunk.ReleaseChunk(vertices, 0);
    chunk.DrawChunk(channels);
    const std::vector<std::string> draws = gl.Calls("glDrawElements");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], "glDrawElements(4, 98280, 5123, ptr)");
    EXPECT_EQ(draws[1], "glDrawElements(4, 600, 5123, ptr)");
    // Two triangles for each four vertices, summed over both pieces: (98280 + 600) / 3 = 32960.
    EXPECT_EQ(device->GetStats().counters.triangles, int(vertices / 2));
}

TEST_F(GLES2VBOTest, IndexedChunksDrawFromClientMemoryAndRefuseIndicesPastTheirVertices)
{
    DynamicVBO& chunk = device->GetDynamicVBO();
    const ChannelAssigns channels = DirectChannels({kShaderChannelVertex});
    void* memory = nullptr;
    void* indices = nullptr;
    chunk.GetChunk(1u << kShaderChannelVertex, 4, 6, DynamicVBO::kDrawIndexedTriangles, &memory, &indices);
    const std::uint16_t written[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(indices, written, sizeof(written));
    chunk.ReleaseChunk(4, 6);
    chunk.DrawChunk(channels);
    EXPECT_EQ(gl.Count("glBindBuffer(34963, 0)"), 1);
    EXPECT_EQ(gl.Calls("glDrawElements"), std::vector<std::string>{"glDrawElements(4, 6, 5123, ptr)"});

    chunk.GetChunk(1u << kShaderChannelVertex, 4, 6, DynamicVBO::kDrawIndexedTriangles, &memory, &indices);
    // The smallest index that is out of range: with four vertices, 3 is the last one allowed.
    static_cast<std::uint16_t*>(indices)[5] = 4;
    chunk.ReleaseChunk(4, 6);
    chunk.DrawChunk(channels);
    EXPECT_EQ(log.Count("Vertex index 4 is past the 4 vertices"), 1);
    // Still the draw of the first chunk; the refused one added none.
    EXPECT_EQ(gl.Count("glDrawElements"), 1);

    // Counts released past the memory handed out draw nothing.
    chunk.GetChunk(1u << kShaderChannelVertex, 4, 6, DynamicVBO::kDrawTriangleStrip, &memory, &indices);
    // The chunk was given room for 4 vertices, and the count passed on release is what the draw
    // would use, so it is checked against the memory.
    chunk.ReleaseChunk(100000, 0);
    chunk.DrawChunk(channels);
    EXPECT_EQ(log.Count("Chunk of 100000 vertices and 0 indices is larger than its memory"), 1);
    EXPECT_EQ(gl.Count("glDrawArrays"), 0);
}

TEST_F(GLES2VBOTest, DynamicBufferMemoryServesBothTargetsAndNoOther)
{
    EXPECT_NE(GetDynamicBufferMemoryGLES20(GL_ARRAY_BUFFER, 20000), nullptr);
    EXPECT_NE(GetDynamicBufferMemoryGLES20(GL_ELEMENT_ARRAY_BUFFER, 100), nullptr);
    EXPECT_EQ(GetDynamicBufferMemoryGLES20(GL_TEXTURE_2D, 100), nullptr);
    // The chunk shares this memory, so its capacity shows the growth. It is exactly the 20000
    // bytes asked for, as the rounding to kilobytes belongs to chunk requests, and the later index
    // request left it alone.
    EXPECT_EQ(static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO()).GetVertexCapacity(), 20000u);
    EXPECT_EQ(CommitDynamicBufferGLES20(20000), 0u);
}

// With generated coordinates the attribute setup depends on texture state as well as on the
// channels, which a vertex-array object found by its source mask alone would not reflect. Such a
// draw therefore sets its pointers directly, although the extension is there.
TEST_F(GLES2VBOTest, UnitsGeneratingCoordinatesFromPositionsReadThePositionChannelWithoutVertexArrays)
{
    EnableVertexArrays();
    SmallMesh mesh(4);
    GLES2VBO& vbo = NewVBO();
    vbo.UpdateVertexData(mesh.data);
    vbo.UpdateIndexData({triangleIndices, 6});
    device->SetTexture(kShaderFragment, 0, 0, 1, kTexDim2D, 0.0f);
    device->SetTextureTransform(0, kTexDim2D, 2, true, nullptr); // object-space linear: needs positions
    // Stops the test here if the texture state did not take effect, since the expectations below
    // would then check an ordinary draw.
    ASSERT_TRUE(device->IsPositionRequiredForTexGen());
    gl.ClearCalls();
    vbo.DrawVBO(DirectChannels({kShaderChannelVertex, kShaderChannelColor}), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glGenVertexArraysOES"), 0);
    EXPECT_EQ(gl.Count("glEnableVertexAttribArray(3)"), 1);
    // Attribute 3 reads three floats (5126) as positions do; the mesh's own texture coordinates
    // would show two components.
    EXPECT_EQ(gl.Count("glVertexAttribPointer(3, 3, 5126, 0, 24, ptr)"), 1);
    // Attributes 0, 1 and 3 are on, though the channel assignment named just position and colour.
    EXPECT_EQ(GetCurrentAttribMaskGLES20(), (1u << kVertexCompVertex) | (1u << kVertexCompColor) |
                                                (1u << kVertexCompTexCoord0));
}
