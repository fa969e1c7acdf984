/*
 * Checks the GL calls, log messages and counters that vertex buffer objects produce on the
 * fixture's OpenGL ES 1.1 device. A test builds a MeshData, passes it to Make, which creates the
 * object and hands it vertices and indices, then draws and inspects gl, log and the device
 * statistics. The GL version, extension list and renderer take effect when a device is made, so a
 * test that changes them calls MakeDevice before Make. Calls are cleared between steps, so that a
 * count belongs to the step just before it.
 */
#include <vector>

#include "Runtime/GfxDevice/opengles/GLESVBO.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
// Four vertices in one stream: positions, and normals when asked.
struct MeshData
{
    // The data member points into bytes, so a copied MeshData would still refer to the first
    // object's memory. Pass it by reference.
    explicit MeshData(bool withNormals, std::uint8_t normalFormat = kChannelFormatFloat)
    {
        data = VertexBufferData();
        // A position is three floats, 12 bytes, and a normal another 12. Four vertices therefore
        // take 48 bytes, or 96 with normals.
        const int stride = withNormals ? 24 : 12;
        bytes.assign(size_t(stride) * 4, 0);
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        if (withNormals)
            data.channels[kShaderChannelNormal] = {0, 12, normalFormat, 3};
        // The first value has one bit per channel: 3 is position and normal, 1 is position alone.
        // It has to agree with the channels filled in above.
        data.streams[0] = {withNormals ? 3u : 1u, 0, 0, std::uint8_t(stride), 0};
        // Taken after assign has given the vector its size; resizing bytes later would leave this
        // pointer dangling.
        data.buffer = bytes.data();
        data.bufferSize = int(bytes.size());
        data.vertexCount = 4;
    }
    std::vector<std::uint8_t> bytes;
    VertexBufferData data;
};

// Two triangles sharing the edge from 0 to 2, so a draw of the whole mesh has 6 indices and counts
// 2 triangles.
const std::uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};

// A driver that offers the vertex-array entry points its extension list names.
const char kDriverWithVertexArrays[] = "OpenGL ES-CM 1.1 Reference 1.0";

// Adds to the device fixture the ownership of the VBOs a test makes. Objects from Make stay valid
// until TearDown, unless the test deletes them itself.
class GLESVBOTest : public GLESDeviceTest
{
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp, because the device decides about vertex-array
        // objects when it is made.
        gl.version = kDriverWithVertexArrays;
        GLESDeviceTest::SetUp();
    }
    void TearDown() override
    {
        // Deletion goes through the device, so it comes before the base TearDown.
        for (VBO* vbo : made)
            device->DeleteVBO(vbo);
        GLESDeviceTest::TearDown();
    }
    // Records the object before filling it, so TearDown finds it even if the test stops early. The
    // cast relies on the fixture's device creating GLESVBO objects.
    GLESVBO& Make(const MeshData& mesh, const std::uint16_t* indices = kQuad, int indexCount = 6)
    {
        GLESVBO* vbo = static_cast<GLESVBO*>(device->CreateVBO());
        made.push_back(vbo);
        vbo->UpdateVertexData(mesh.data);
        vbo->UpdateIndexData({indices, indexCount});
        return *vbo;
    }
    // Devices whose GL has no vertex-array objects set every draw's arrays themselves.
    void WithoutVertexArrays()
    {
        // Replacing the whole list drops the vertex-array extension. Tests call this before Make,
        // so that their VBOs belong to the new device.
        gl.extensions = "GL_OES_framebuffer_object";
        MakeDevice();
    }
    ChannelAssigns PositionsAndNormals() const
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        return channels;
    }

    // A test that deletes its VBOs early must also clear this list, or TearDown would delete them
    // twice.
    std::vector<VBO*> made;
};

TEST_F(GLESVBOTest, StaticVerticesGoIntoAGLBuffer)
{
    MeshData mesh(true);
    GLESVBO& vbo = Make(mesh);
    // The whole list is compared, so an extra call fails as well. The 96 bytes are 4 vertices of
    // 24. Make also passed indices, but they cause no GL call, in line with IsUsingSourceIndices
    // below.
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"glGenBuffers(1)",
                                                    "glBindBuffer(" + N(GL_ARRAY_BUFFER) + ", " +
                                                        std::to_string(vbo.GetVertexBufferName()) + ")",
                                                    "glBufferData(" + N(GL_ARRAY_BUFFER) + ", 96, ptr, " +
                                                        N(GL_STATIC_DRAW) + ")",
                                                    "glBindBuffer(" + N(GL_ARRAY_BUFFER) + ", 0)"}));
    EXPECT_EQ(device->GetStats().counters.vboUploads, 1);
    EXPECT_EQ(device->GetStats().counters.vboUploadBytes, 96);
    EXPECT_FALSE(vbo.IsVertexBufferLost());
    EXPECT_FALSE(vbo.IsUsingSourceVertices());
    EXPECT_TRUE(vbo.IsUsingSourceIndices());

    // A mapped stream goes up again when unmapped.
    vbo.SetVertexStreamMode(0, kStreamModeWritePersist);
    VertexStreamData stream;
    ASSERT_TRUE(vbo.MapVertexStream(stream, 0));
    // Cleared after mapping, so the one upload counted below comes from unmapping.
    gl.ClearCalls();
    vbo.UnmapVertexStream(0);
    EXPECT_EQ(gl.Count("glBufferData("), 1);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(0));
}

TEST_F(GLESVBOTest, AMeshWithoutNormalsDrawnByAPassReadingThemHasNoNormalArray)
{
    WithoutVertexArrays();
    MeshData lit(true), unlit(false);
    GLESVBO& withNormals = Make(lit);
    GLESVBO& withoutNormals = Make(unlit);
    withNormals.DrawVBO(PositionsAndNormals(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glEnableClientState(" + N(GL_NORMAL_ARRAY) + ")"), 1);
    EXPECT_EQ(gl.Calls("glNormalPointer("), std::vector<std::string>{"glNormalPointer(" + N(GL_FLOAT) + ", 24, ptr)"});
    gl.ClearCalls();
    // The first draw left the normal array enabled. Unless this one disables it, GL would go on
    // reading normals through the other mesh's pointer.
    withoutNormals.DrawVBO(PositionsAndNormals(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glDisableClientState(" + N(GL_NORMAL_ARRAY) + ")"), 1);
    EXPECT_EQ(gl.Count("glNormalPointer("), 0);
    EXPECT_EQ(gl.Calls("glDrawElements("), std::vector<std::string>{"glDrawElements(" + N(GL_TRIANGLES) + ", 6, " +
                                                                    N(GL_UNSIGNED_SHORT) + ", ptr)"});
    EXPECT_EQ(GetClientArrayMaskGLES(), ClientArrayBit(kVertexCompVertex));
    // Two draws of 6 indices, 2 triangles each.
    EXPECT_EQ(device->GetStats().counters.triangles, 4);
}

// The first draw records the arrays in an object, a repeat only binds and draws, and a draw with
// other sources records a second object.
TEST_F(GLESVBOTest, OneVertexArrayObjectPerSourceMask)
{
    MeshData lit(true);
    GLESVBO& vbo = Make(lit);
    vbo.DrawVBO(PositionsAndNormals(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glGenVertexArraysOES("), 1);
    EXPECT_EQ(gl.Count("glVertexPointer("), 1);
    // Recording into a new array object starts from nothing; the default
    // arrays are as they were afterwards.
    EXPECT_EQ(GetClientArrayMaskGLES(), 0u);

    gl.ClearCalls();
    vbo.DrawVBO(PositionsAndNormals(), 0, 6, kPrimitiveTriangles, 0, 4);
    // The array object was the last name generated, after the vertex buffer's, so
    // lastGeneratedName identifies it.
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"glBindVertexArrayOES(" +
                                                        std::to_string(gl.lastGeneratedName) + ")",
                                                    "glDrawElements(" + N(GL_TRIANGLES) + ", 6, " +
                                                        N(GL_UNSIGNED_SHORT) + ", ptr)",
                                                    "glBindVertexArrayOES(0)"}));

    ChannelAssigns positions;
    positions.Bind(kShaderChannelVertex, kVertexCompVertex);
    vbo.DrawVBO(positions, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(vbo.GetVertexArrayCount(), 2u);

    // New vertices make every recorded set-up stale.
    gl.ClearCalls();
    vbo.UpdateVertexData(lit.data);
    // Each object is deleted by a call of its own, hence two.
    EXPECT_EQ(gl.Count("glDeleteVertexArraysOES("), 2);
    EXPECT_EQ(vbo.GetVertexArrayCount(), 0u);
}

// Mesa's ES-CM contexts list the extension but dispatch none of its calls;
// a GL that makes no array name leaves nothing to cache.
TEST_F(GLESVBOTest, WithoutWorkingVertexArraysEveryDrawSetsItsArrays)
{
    gl.version = "OpenGL ES-CM 1.1 Mesa 22.3.6";
    MakeDevice();
    EXPECT_FALSE(GetDeviceCapabilities().hasGLESVertexArrayObject);
    MeshData lit(true);
    GLESVBO& listedOnly = Make(lit);
    // Drawn twice, so that neither a first draw nor a repeat tries to use an array object.
    for (int draw = 0; draw < 2; ++draw)
        listedOnly.DrawVBO(PositionsAndNormals(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glGenVertexArraysOES("), 0);
    EXPECT_EQ(gl.Count("glBindVertexArrayOES("), 0);

    gl.version = kDriverWithVertexArrays;
    MakeDevice();
    ASSERT_TRUE(GetDeviceCapabilities().hasGLESVertexArrayObject);
    // Kept so that the recorder's table can be put back before the local copy, whose address is
    // handed over below, goes out of scope.
    const GLESFunctions* recorder = &GLES();
    GLESFunctions makesNoName = *recorder;
    // Leaves the caller's name variable unwritten, which the VBO has to take as no object made.
    makesNoName.GenVertexArraysOES = [](GLsizei, GLuint*) {};
    SetGLESFunctions(&makesNoName);
    GLESVBO& failing = Make(lit);
    gl.ClearCalls();
    failing.DrawVBO(PositionsAndNormals(), 0, 6, kPrimitiveTriangles, 0, 4);
    SetGLESFunctions(recorder);
    EXPECT_EQ(gl.Count("glVertexPointer("), 1);
    EXPECT_EQ(gl.Count("glNormalPointer("), 1);
    EXPECT_EQ(gl.Count("glBindVertexArrayOES(0)"), 1) << "only the miss's switch to the default arrays";
    EXPECT_EQ(failing.GetVertexArrayCount(), 0u);
    // The arrays stay set up in the default state, where the next draw finds them.
    EXPECT_EQ(GetClientArrayMaskGLES(), ClientArrayBit(kVertexCompVertex) | ClientArrayBit(kVertexCompNormal));
}

TEST_F(GLESVBOTest, ADynamicStreamDrawsFromTheCopyExceptOnAdreno)
{
    MeshData mesh(true);
    GLESVBO& vbo = Make(mesh);
    const GLuint name = vbo.GetVertexBufferName();
    ASSERT_NE(name, 0u);
    vbo.SetVertexStreamMode(0, kStreamModeDynamic);
    gl.ClearCalls();
    // The calls were cleared after the mode change, so the delete seen here belongs to the update:
    // the GL buffer is dropped when new data arrives.
    vbo.UpdateVertexData(mesh.data);
    EXPECT_EQ(gl.Calls("glDeleteBuffers("), std::vector<std::string>{"glDeleteBuffers(1, ptr)"});
    EXPECT_EQ(gl.Count("glBufferData("), 0);
    EXPECT_EQ(vbo.GetVertexBufferName(), 0u);
    // No buffer name, yet not lost: the vertices now come from client memory.
    EXPECT_FALSE(vbo.IsVertexBufferLost());
    gl.ClearCalls();
    vbo.DrawVBO(PositionsAndNormals(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glGenVertexArraysOES("), 0) << "client memory is never recorded";
    EXPECT_EQ(gl.Count("glVertexPointer(3, " + N(GL_FLOAT) + ", 24, ptr)"), 1);
    EXPECT_EQ(gl.Count("glDrawElements("), 1);

    gl.renderer = "Adreno (TM) 320";
    // The old device's VBOs go before MakeDevice replaces it, and vbo must not be used after this.
    // The loop variable hides the member, hence this->made.
    for (VBO* made : this->made)
        device->DeleteVBO(made);
    this->made.clear();
    MakeDevice();
    GLESVBO& adreno = Make(mesh);
    adreno.SetVertexStreamMode(0, kStreamModeDynamic);
    adreno.UpdateVertexData(mesh.data);
    EXPECT_NE(adreno.GetVertexBufferName(), 0u);
}

// GL ES has no quads. One quad of 4 indices goes out as 6 indices, which count as 2 triangles.
TEST_F(GLESVBOTest, QuadsAreDrawnAsTriangles)
{
    WithoutVertexArrays();
    MeshData mesh(false);
    const std::uint16_t quad[4] = {0, 1, 2, 3};
    GLESVBO& vbo = Make(mesh, quad, 4);
    ChannelAssigns positions;
    positions.Bind(kShaderChannelVertex, kVertexCompVertex);
    vbo.DrawVBO(positions, 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(gl.Calls("glDrawElements("), std::vector<std::string>{"glDrawElements(" + N(GL_TRIANGLES) + ", 6, " +
                                                                    N(GL_UNSIGNED_SHORT) + ", ptr)"});
    EXPECT_EQ(device->GetStats().counters.triangles, 2);
}

TEST_F(GLESVBOTest, DrawsPastTheDataAreRefused)
{
    MeshData mesh(false);
    const std::uint16_t damaged[6] = {0, 1, 2, 0, 2, 9};
    GLESVBO& vbo = Make(mesh, damaged, 6);
    ChannelAssigns positions;
    positions.Bind(kShaderChannelVertex, kVertexCompVertex);
    // Reads only indices 0, 1 and 2. The bad index lies outside the drawn range, so the draw goes
    // ahead.
    vbo.DrawVBO(positions, 0, 3, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(gl.Count("glDrawElements("), 1) << "the first triangle stays within the vertices";
    vbo.DrawVBO(positions, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(log.Count("Vertex index 9 is past the 4 vertices of the draw; nothing is drawn"), 1);
    // The first number is a byte offset: 6 bytes of 2-byte indices start at index 3, and 3 + 6 = 9
    // exceeds the 6 there are.
    vbo.DrawVBO(positions, 6, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(log.Count("Draw of 6 indices from index 3 reaches past the mesh's 6 indices; nothing is drawn"), 1);
    // The numbers passed here leave room for index 9, so the refusal comes from the 4 vertices
    // that the mesh holds.
    vbo.DrawCustomIndexed(positions, damaged, 6, kPrimitiveTriangles, 0, 10, 10);
    EXPECT_EQ(log.Count("Vertex index 9 is past"), 2);
    EXPECT_EQ(gl.Count("glDrawElements("), 1);
}

TEST_F(GLESVBOTest, AChannelOfUnknownFormatIsLeftOut)
{
    WithoutVertexArrays();
    // 7 becomes the format of the normals alone. Positions stay floats, so the mesh is still
    // drawn, with one message and no normal pointer.
    MeshData mesh(true, 7);
    GLESVBO& vbo = Make(mesh);
    vbo.DrawVBO(PositionsAndNormals(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(log.Count("Vertex channel has invalid type for GLES"), 1);
    EXPECT_EQ(gl.Count("glNormalPointer("), 0);
    EXPECT_EQ(gl.Count("glDrawElements("), 1);
}

TEST_F(GLESVBOTest, ReloadMakesNewBuffersWithoutDeletingTheOld)
{
    MeshData mesh(true);
    GLESVBO& vbo = Make(mesh);
    const GLuint before = vbo.GetVertexBufferName();
    gl.ClearCalls();
    // A reload stands for a new context, where the old name means nothing and deleting it could
    // hit a newer buffer. ReleaseBuffers, below, does delete.
    device->ReloadResources();
    EXPECT_EQ(gl.Count("glGenBuffers("), 1);
    EXPECT_EQ(gl.Count("glDeleteBuffers("), 0);
    EXPECT_NE(vbo.GetVertexBufferName(), before);
    gl.ClearCalls();
    vbo.ReleaseBuffers();
    EXPECT_EQ(gl.Count("glDeleteBuffers("), 1);
    EXPECT_TRUE(vbo.IsVertexBufferLost());
}
} // namespace
