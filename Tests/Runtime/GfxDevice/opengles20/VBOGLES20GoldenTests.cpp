// Frames of the OpenGL ES 2.0 vertex buffers, chunks and batches on the
// headless display, compared with the golden PNG files under Golden/.
#include "Tests/Runtime/GfxDevice/opengles20/HeadlessGLES20Fixture.h"

#include <utility>

#include "Runtime/Shaders/ChannelAssigns.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"

namespace
{
using namespace headless_gles20;

class VBOGoldenTest : public HeadlessGLES20Test
{
protected:
    // The dark blue frame, then no depth test, no blending, no culling;
    // identity matrices (positions are clip coordinates).
    void ClearToPlainStates()
    {
        const float background[4] = {0.05f, 0.05f, 0.1f, 1.0f};
        ClearFrame(background);
        SetPlainStates();
    }
    // Compiles a program text and makes it the current one.
    Prismoda::SubProgram* UseProgram(const char* text)
    {
        Prismoda::SubProgram* subprogram = new Prismoda::SubProgram();
        Prismoda::ShaderErrors errors;
        subprogram->SetGpuProgram(device->CreateGpuProgram(subprogram, text, errors));
        EXPECT_NE(subprogram->GetGpuProgram(), nullptr);
        if (subprogram->GetGpuProgram() == nullptr)
            return subprogram;
        EXPECT_TRUE(subprogram->GetGpuProgram()->IsSupported()) << log.Console();
        GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        device->SetShaders(programs, params, nullptr);
        return subprogram;
    }
};

// Colour times a 4 x 4 checker of the first texture coordinates.
const char kCheckerProgram[] = "!!GLES\n"
                               "varying lowp vec4 v_color;\n"
                               "varying mediump vec2 v_uv;\n"
                               "#ifdef VERTEX\n"
                               "attribute vec4 _glesVertex;\n"
                               "attribute vec4 _glesColor;\n"
                               "attribute vec4 _glesMultiTexCoord0;\n"
                               "uniform mat4 glstate_matrix_mvp;\n"
                               "void main() {\n"
                               "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                               "  v_color = _glesColor;\n"
                               "  v_uv = _glesMultiTexCoord0.xy;\n"
                               "}\n"
                               "#endif\n"
                               "#ifdef FRAGMENT\n"
                               "void main() {\n"
                               "  mediump float cell = mod(floor(v_uv.x * 4.0) + floor(v_uv.y * 4.0), 2.0);\n"
                               "  gl_FragColor = v_color * (0.4 + 0.6 * cell);\n"
                               "}\n"
                               "#endif\n";

// ---- Vertex buffers and chunks ----------------------------------------------------------------
// A vertex of position, colour and first texture coordinates (stride 24).
struct ColoredUVVertex
{
    float x, y, z;
    std::uint8_t color[4];
    float u, v;
};

ChannelAssigns PositionColorUVChannels()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    return channels;
}

// The four corners of a rectangle in order around it, u and v from 0 to 1.
void RectangleVertices(ColoredUVVertex* out, float x0, float y0, float x1, float y1, const std::uint8_t color[4])
{
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        out[i] = {corners[i][0], corners[i][1], 0.5f, {color[0], color[1], color[2], color[3]}, corners[i][2],
                  corners[i][3]};
    }
}

VertexBufferData SingleStreamData(const ColoredUVVertex* vertices, int count)
{
    VertexBufferData data;
    std::memset(&data, 0, sizeof(data));
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
    data.channels[kShaderChannelTexCoord0] = {0, 16, kChannelFormatFloat, 2};
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                  (1u << kShaderChannelTexCoord0);
    data.streams[0].stride = sizeof(ColoredUVVertex);
    data.buffer = reinterpret_cast<const std::uint8_t*>(vertices);
    data.bufferSize = int(sizeof(ColoredUVVertex)) * count;
    data.vertexCount = count;
    return data;
}

TEST_F(VBOGoldenTest, AStaticIndexedMeshAndADynamicQuadChunk)
{
    static_assert(sizeof(ColoredUVVertex) == 24, "chunk vertex layout");
    ClearToPlainStates();
    Prismoda::SubProgram* subprogram = UseProgram(kCheckerProgram);
    const ChannelAssigns channels = PositionColorUVChannels();

    // Left: a static mesh in GL buffers, two triangles by index.
    ColoredUVVertex quad[4];
    const std::uint8_t orange[4] = {240, 150, 40, 255};
    RectangleVertices(quad, -0.9f, -0.8f, -0.1f, 0.8f, orange);
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(SingleStreamData(quad, 4));
    vbo->UpdateIndexData({indices, 6});
    vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);

    // Right: a quad chunk written into client memory.
    DynamicVBO& chunk = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* chunkIndices = nullptr;
    ASSERT_TRUE(chunk.GetChunk(channels.GetSourceMap(), 4, 0, DynamicVBO::kDrawQuads, &vertices, &chunkIndices));
    const std::uint8_t teal[4] = {40, 200, 190, 255};
    RectangleVertices(static_cast<ColoredUVVertex*>(vertices), 0.1f, -0.8f, 0.9f, 0.8f, teal);
    chunk.ReleaseChunk(4, 0);
    chunk.DrawChunk(channels);

    EXPECT_EQ(device->GetStats().counters.drawCalls, 2);
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("StaticMeshAndQuadChunk");
    device->DeleteVBO(vbo);
    device->DestroySubProgram(subprogram);
}

// Fixed-function state (vertex colours) through generated programs: a static
// mesh by index, a triangle-strip chunk, and three small meshes batched into one chunk.
TEST_F(VBOGoldenTest, MeshChunkAndDynamicBatchThroughGeneratedPrograms)
{
    ClearToPlainStates();
    const ChannelAssigns channels = PositionColorUVChannels();

    // Top left: a static mesh, two triangles by index.
    ColoredUVVertex quad[4];
    const std::uint8_t orange[4] = {240, 150, 40, 255};
    RectangleVertices(quad, -0.9f, 0.1f, -0.1f, 0.9f, orange);
    quad[2].color[1] = 40;
    quad[3].color[2] = 250;
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(SingleStreamData(quad, 4));
    vbo->UpdateIndexData({indices, 6});
    vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);

    // Top right: a strip chunk of four vertices.
    DynamicVBO& chunk = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* chunkIndices = nullptr;
    ASSERT_TRUE(chunk.GetChunk(channels.GetSourceMap(), 4, 0, DynamicVBO::kDrawTriangleStrip, &vertices, &chunkIndices));
    ColoredUVVertex* strip = static_cast<ColoredUVVertex*>(vertices);
    const std::uint8_t teal[4] = {40, 200, 190, 255};
    RectangleVertices(strip, 0.1f, 0.1f, 0.9f, 0.9f, teal);
    std::swap(strip[2], strip[3]); // strip order: 0, 1, 3, 2 around the rectangle
    strip[3].color[0] = 250;
    chunk.ReleaseChunk(4, 0);
    chunk.DrawChunk(channels);

    // Bottom: one triangle mesh placed three times by world matrices, drawn as one chunk.
    ColoredUVVertex corners[4];
    const std::uint8_t white[4] = {250, 250, 250, 255};
    RectangleVertices(corners, -0.2f, -0.35f, 0.2f, 0.35f, white);
    ColoredUVVertex triangle[3] = {corners[0], corners[1], corners[2]}; // the first three corners
    triangle[0].color[1] = triangle[0].color[2] = 30;
    triangle[1].color[0] = triangle[1].color[2] = 30;
    triangle[2].color[0] = triangle[2].color[1] = 30;
    const VertexBufferData triangleData = SingleStreamData(triangle, 3);
    const std::uint16_t triangleIndices[3] = {0, 1, 2};
    device->BeginDynamicBatching(channels, channels.GetSourceMap(), 9, 9, kPrimitiveTriangles);
    for (int i = 0; i < 3; ++i)
    {
        Matrix4x4f placement;
        placement.SetTranslate(Vector3f(-0.6f + 0.6f * float(i), -0.5f, 0.0f));
        device->DynamicBatchMesh(placement, triangleData, 0, 3, triangleIndices, 0, 3);
    }
    device->EndDynamicBatching(0);

    const GfxDeviceStats::Counters& counters = device->GetStats().counters;
    EXPECT_EQ(counters.drawCalls, 3);
    EXPECT_EQ(counters.batches, 1);
    EXPECT_EQ(counters.batchedDrawCalls, 3);
    EXPECT_EQ(counters.batchedTriangles, 3);
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("MeshChunkAndDynamicBatch");
    device->DeleteVBO(vbo);
}
} // namespace
