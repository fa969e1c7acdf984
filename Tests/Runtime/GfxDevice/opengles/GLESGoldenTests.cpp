// Frames drawn by the OpenGL ES 1.x device on the headless display's ES 1.1
// context, compared by decoded pixels with PNG files under Golden/
// (tools/rewrite-goldens.sh writes the frames as the new goldens instead).
// The scenes are those of the ES 2.0 device's goldens, through fixed function.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GLESVBO.h"
#include "Runtime/Graphics/Image.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/GoldenScenes.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
// The golden files have this size, so changing it means writing them anew. Clip space is 2 units
// wide and high: one unit is 48 pixels across and 32 down.
const int kWidth = 96;
const int kHeight = 64;

class GLESGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Create("gles-golden"));
        // The order matters: the context has to exist before the GL functions are fetched, and the
        // functions have to be set before the device is created, since the device calls them.
        ASSERT_EQ(display.CreateContext(kWidth, kHeight, GfxDisplay::kRequestGLES11), GfxDisplay::kContextGLES11);
        functions = MakeRealGLESFunctions(&display);
        // Passes the address of a member, so the table lives as long as the device that uses it.
        SetGLESFunctions(&functions);
        device.reset(CreateGfxDeviceGLES(display));
        SetGfxDevice(device.get());
        // Drops what creating the device logged, so that the tests can demand an empty log of
        // their own drawing.
        log.Clear();

        // Both matrices are identity, so vertex positions are clip coordinates and z is also the
        // depth in eye space.
        const Matrix4x4f identity;
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetViewport(0, 0, kWidth, kHeight);
        // Depth always passes, so the draw order alone decides what is on top; the lambda is
        // called on the spot to build the descriptor.
        device->SetDepthState(device->CreateDepthState([] {
            GfxDepthState depth;
            depth.depthFunc = kFuncAlways;
            return depth;
        }()));
        device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
        // Culling is off, so the winding of a scene's triangles does not matter.
        device->SetRasterState(device->CreateRasterState([] {
            GfxRasterState raster;
            raster.cullMode = kCullOff;
            return raster;
        }()));
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the device goes while its functions and context still exist,
        // since its destructor may delete GL objects. The capabilities return to their defaults
        // for the tests that follow.
        SetGfxDevice(nullptr);
        device.reset();
        SetGLESFunctions(nullptr);
        display.Destroy();
        GetDeviceCapabilities() = DeviceCapabilities();
    }

    // Reads the frame back and compares it with Golden/<name>.png.
    void ExpectFrameMatchesGolden(const char* name)
    {
        Image frame(kWidth, kHeight, kTexFormatRGBA32);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.GetImageData()));
        ExpectImageMatchesGolden(frame, std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/" + name + ".png", folder.Path());
    }

    LogCapture log;
    TemporaryFolder folder;
    HeadlessDisplay display;
    GLESFunctions functions;
    std::unique_ptr<GfxDeviceGLES> device;
};

void DrawTriangle(GfxDevice& device, float x0, float y0, float x1, float y1, float x2, float y2, float z,
                  const float color[4])
{
    device.ImmediateBegin(kPrimitiveTriangles);
    // Normal and colour are current values that the following vertices take, so they are set
    // before the first one.
    device.ImmediateNormal(0.0f, 0.0f, 1.0f);
    device.ImmediateColor(color[0], color[1], color[2], color[3]);
    device.ImmediateVertex(x0, y0, z);
    device.ImmediateVertex(x1, y1, z);
    device.ImmediateVertex(x2, y2, z);
    device.ImmediateEnd();
}

TEST_F(GLESGoldenTest, ScissoredClearThenVertexColoursWithAndWithoutLinearFog)
{
    ClearWithScissoredPanel(*device);
    device->SetFFLighting(false, false, 0);

    const float green[4] = {0.1f, 0.8f, 0.3f, 1.0f};
    DrawTriangle(*device, -0.9f, -0.8f, -0.1f, -0.8f, -0.5f, 0.6f, -0.5f, green);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    fog.start = 0.0f;
    fog.end = 1.0f;
    device->EnableFog(fog);
    // The triangle lies at depth 0.5 with fog from 0 to 1, so the fog factor is (1 - 0.5) / (1 -
    // 0) = 0.5: the green (0.1, 0.8, 0.3) is mixed half and half with white to about (0.55, 0.9,
    // 0.65).
    DrawTriangle(*device, 0.1f, -0.8f, 0.9f, -0.8f, 0.5f, 0.6f, -0.5f, green);
    device->DisableFog();

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("ScissoredClearAndFoggedTriangles");
}

// The fixed-function scenes of the ES 2.0 goldens: the same vertices, seen
// from 1.5 units back through a projection that halves depth, so that ES
// 1.1's fog, which goes by the distance from the eye, falls between the fog's
// start and end.
class FixedFunctionGoldenTest : public GLESGoldenTest
{
protected:
    void SetUp() override
    {
        GLESGoldenTest::SetUp();
        Matrix4x4f projection, view;
        // A vertex at z = 0 is moved to -1.5 and then scaled to -0.75, inside the -1 to 1 of clip
        // space; unscaled it would be clipped.
        projection.SetScale(Vector3f(1.0f, 1.0f, 0.5f));
        view.SetTranslate(Vector3f(0.0f, 0.0f, -1.5f));
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(view);
        const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
        device->Clear(kGfxClearAll, background, 1.0f, 0);
    }
    void ExpectNoMessages() { EXPECT_TRUE(log.Messages().empty()) << log.Console(); }
};

TEST_F(FixedFunctionGoldenTest, VertexColours)
{
    DrawColouredTriangleFan(*device);
    ExpectNoMessages();
    ExpectFrameMatchesGolden("FixedFunctionVertexColours");
}

TEST_F(FixedFunctionGoldenTest, OneDirectionalLight)
{
    DrawTrianglesInADirectionalLight(*device);
    device->SetFFLighting(false, false, 0);
    ExpectNoMessages();
    ExpectFrameMatchesGolden("FixedFunctionDirectionalLight");
}

TEST_F(FixedFunctionGoldenTest, LinearFog)
{
    EnablePaleLinearFog(*device);
    DrawColouredTriangleFan(*device);
    device->DisableFog();
    ExpectNoMessages();
    ExpectFrameMatchesGolden("FixedFunctionLinearFog");
}

// A static indexed mesh (a fan of six triangles with vertex colours and
// normals, lit by one directional light) through a vertex buffer, and a
// dynamic chunk of two quads in linear fog.
TEST_F(GLESGoldenTest, VertexBufferMeshAndFoggedChunk)
{
    const float background[4] = {0.05f, 0.05f, 0.1f, 1.0f};
    device->Clear(kGfxClearAll, background, 1.0f, 0);

    // Interleaved: 12 bytes of position, 12 of normal and 4 of colour, 28 in all. The channel
    // offsets and the stride below depend on this order.
    struct Vertex
    {
        float position[3];
        float normal[3];
        std::uint8_t color[4];
    };
    Vertex vertices[7];
    vertices[0] = {{-0.5f, 0.0f, -0.5f}, {0.0f, 0.0f, 1.0f}, {255, 255, 255, 255}};
    for (int i = 0; i < 6; ++i)
    {
        // The rim goes round in steps of 60 degrees. The radii 0.4 across and 0.6 up are both 19.2
        // pixels on the 96 x 64 frame, so the fan looks round.
        const float angle = 6.2831853f * float(i) / 6.0f;
        const float x = std::cos(angle), y = std::sin(angle);
        // The largest i * 40 is 200, so neither colour byte wraps. The rim normals lean outwards
        // from the centre's, which shades the flat fan like a dome.
        vertices[1 + i] = {{-0.5f + 0.4f * x, 0.6f * y, -0.5f},
                           {0.7f * x, 0.7f * y, 0.7f},
                           {std::uint8_t(i * 40), std::uint8_t(255 - i * 40), 128, 255}};
    }
    std::uint16_t indices[18];
    for (int i = 0; i < 6; ++i)
    {
        indices[i * 3 + 0] = 0;
        indices[i * 3 + 1] = std::uint16_t(1 + i);
        // The modulo closes the fan: the sixth triangle is 0, 6, 1.
        indices[i * 3 + 2] = std::uint16_t(1 + (i + 1) % 6);
    }
    // Zeroed first, so channels not described below stay empty.
    VertexBufferData data = {};
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 24, kChannelFormatColor, 1};
    data.streams[0] = {0x7, 0, 0, std::uint8_t(sizeof(Vertex)), 0};
    data.buffer = reinterpret_cast<const std::uint8_t*>(vertices);
    data.bufferSize = int(sizeof(vertices));
    data.vertexCount = 7;
    VBO* mesh = device->CreateVBO();
    mesh->UpdateVertexData(data);
    mesh->UpdateIndexData({indices, 18});

    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->SetAmbient(ambient);
    device->SetFFLighting(true, false, 2);
    device->SetMaterial(white, white, black, black, 0.0f);
    GfxVertexLight light;
    // The w of 0 makes this a direction, not a place.
    light.position = Vector4f(-0.5f, -0.5f, -0.7f, 0.0f);
    light.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    device->SetLight(0, light);
    device->DisableLights(1);
    ChannelAssigns lit;
    lit.Bind(kShaderChannelVertex, kVertexCompVertex);
    lit.Bind(kShaderChannelNormal, kVertexCompNormal);
    lit.Bind(kShaderChannelColor, kVertexCompColor);
    mesh->DrawVBO(lit, 0, 18, kPrimitiveTriangles, 0, 7);
    // The chunk drawn next has no normals, so lighting is switched off first.
    device->SetFFLighting(false, false, 0);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(0.6f, 0.6f, 0.7f, 1.0f);
    fog.start = 0.0f;
    fog.end = 1.0f;
    device->EnableFog(fog);
    DynamicVBO& chunks = device->GetDynamicVBO();
    void* chunkVertices = nullptr;
    void* chunkIndices = nullptr;
    const std::uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ASSERT_TRUE(chunks.GetChunk(mask, 8, 0, DynamicVBO::kDrawQuads, &chunkVertices, &chunkIndices));
    // Has to match what GetChunk lays out for the mask: position, then colour, 16 bytes a vertex.
    struct ChunkVertex
    {
        float position[3];
        std::uint8_t color[4];
    };
    ChunkVertex* out = static_cast<ChunkVertex*>(chunkVertices);
    // Between fog start 0 and end 1 these depths give about 20 and 80 percent fog.
    const float depths[2] = {-0.2f, -0.8f};
    for (int quad = 0; quad < 2; ++quad)
    {
        const float y0 = 0.1f - 0.5f * float(quad), y1 = y0 + 0.4f;
        const float z = depths[quad];
        // The corners go round the quad, lower edge first; a zigzag order would fold it over
        // itself.
        out[quad * 4 + 0] = {{0.2f, y0, z}, {220, 60, 40, 255}};
        out[quad * 4 + 1] = {{0.9f, y0, z}, {220, 60, 40, 255}};
        out[quad * 4 + 2] = {{0.9f, y1, z}, {40, 60, 220, 255}};
        out[quad * 4 + 3] = {{0.2f, y1, z}, {40, 60, 220, 255}};
    }
    // Has to come after the last write and before DrawChunk: it fixes how many vertices the draw
    // takes.
    chunks.ReleaseChunk(8, 0);
    ChannelAssigns colored;
    colored.Bind(kShaderChannelVertex, kVertexCompVertex);
    colored.Bind(kShaderChannelColor, kVertexCompColor);
    chunks.DrawChunk(colored);
    device->DisableFog();
    device->DeleteVBO(mesh);

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("VertexBufferMeshAndFoggedChunk");
}
} // namespace

// ---- Textures and render textures ----------------------------------------------------------------------
namespace
{
// A combiner word: argument 0 in bits 16-19, argument 1 in bits 0-3, the
// function byte in bits 8-15 and the scale in bits 24-31.
std::uint32_t CombinerWord(int function, int source0, int source1, int scale)
{
    // For kModulateTextureByColour this gives 0x01010103. The shift is done on int, so a scale has
    // to stay below 128 to keep out of the sign bit.
    return std::uint32_t(source1 | (function << 8) | (source0 << 16) | (scale << 24));
}
// texture x primary colour, for colour and alpha.
const std::uint32_t kModulateTextureByColour = CombinerWord(1, 1, 3, 1);

void DrawTexturedQuad(GfxDevice& device, float x0, float y0, float x1, float y1, const float color[4])
{
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(color[0], color[1], color[2], color[3]);
    // Each texture coordinate is set before the vertex it belongs to; the corners run left bottom,
    // left top, right top, right bottom.
    device.ImmediateTexCoordAll(0.0f, 0.0f, 0.0f);
    device.ImmediateVertex(x0, y0, 0.0f);
    device.ImmediateTexCoordAll(0.0f, 1.0f, 0.0f);
    device.ImmediateVertex(x0, y1, 0.0f);
    device.ImmediateTexCoordAll(1.0f, 1.0f, 0.0f);
    device.ImmediateVertex(x1, y1, 0.0f);
    device.ImmediateTexCoordAll(1.0f, 0.0f, 0.0f);
    device.ImmediateVertex(x1, y0, 0.0f);
    device.ImmediateEnd();
}

} // namespace

TEST_F(GLESGoldenTest, TexturedQuadsThroughTheModulateCombiner)
{
    const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    device->Clear(kGfxClearAll, background, 1.0f, 0);
    device->SetFFLighting(false, false, 0);

    // Left: an RGBA 32 checker of orange and white; right: the same in ARGB 32, converted on upload.
    const std::uint8_t orange[4] = {255, 128, 0, 255}, white[4] = {255, 255, 255, 255};
    std::vector<std::uint8_t> rgba;
    // A texel is orange where column plus row is even: texel 0 is orange, 1 and 4 are white. Begin
    // and end of the inserted range are picked by the same test, so both point into one array.
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), ((i % 4) + (i / 4)) % 2 == 0 ? orange : white,
                    (((i % 4) + (i / 4)) % 2 == 0 ? orange : white) + 4);
    std::vector<std::uint8_t> argb(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4)
    {
        // Alpha moves to the front: orange 255, 128, 0, 255 becomes 255, 255, 128, 0. Once
        // uploaded, both textures have to look the same before tinting.
        argb[i] = rgba[i + 3];
        argb[i + 1] = rgba[i];
        argb[i + 2] = rgba[i + 1];
        argb[i + 3] = rgba[i + 2];
    }
    const TextureID textures[2] = {301, 302};
    device->UploadTexture2D(textures[0], kTexDim2D, rgba.data(), int(rgba.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    device->UploadTexture2D(textures[1], kTexDim2D, argb.data(), int(argb.size()), 4, 4, kTexFormatARGB32, 1, 0, 0);
    const float tints[2][4] = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.8f, 1.0f, 1.0f}};
    const float left[2] = {-0.9f, 0.1f};
    for (int i = 0; i < 2; ++i)
    {
        // Nearest filtering keeps the edges of the 4 x 4 checker hard, so pixels are plain texel
        // colours times the tint. On the right, orange becomes about (128, 102, 0).
        device->SetTextureParams(textures[i], kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
        device->SetTexture(kShaderFragment, 0, 0, textures[i], kTexDim2D, 0.0f);
        device->ApplyTextureCombinerWords(0, kModulateTextureByColour, kModulateTextureByColour);
        DrawTexturedQuad(*device, left[i], -0.7f, left[i] + 0.8f, 0.7f, tints[i]);
    }
    device->DeleteTexture(textures[0]);
    device->DeleteTexture(textures[1]);
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("TexturedQuadsModulated");
}

TEST_F(GLESGoldenTest, FrameDrawnIntoARenderTextureThenOntoTheScreen)
{
    device->SetFFLighting(false, false, 0);
    const TextureID texture = 311;
    // The surface gets the texture id so that the picture drawn into it can be sampled by that id
    // below.
    RenderSurfaceBase* color = device->CreateRenderColorSurface(texture, 32, 32, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(0, 32, 32, 2, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    ASSERT_TRUE(device->BindRenderTargets(color, depth, 0));
    // The viewport is set by hand for the 32 x 32 target, and again for the screen after
    // rebinding.
    device->SetViewport(0, 0, 32, 32);
    const float panel[4] = {0.2f, 0.3f, 0.8f, 1.0f};
    device->Clear(kGfxClearAll, panel, 1.0f, 0);
    // Surface creation bound (and so enabled) the texture on unit 0: an untextured pass switches units off.
    device->SetTextureCombiners(nullptr, nullptr);
    const float yellow[4] = {1.0f, 0.9f, 0.1f, 1.0f};
    DrawTriangle(*device, -0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f, 0.0f, yellow);

    // Back to the screen before the texture is sampled: GL leaves reading a texture that is also
    // the render target undefined.
    ASSERT_TRUE(device->BindRenderTargets(nullptr, nullptr, 0));
    device->SetViewport(0, 0, kWidth, kHeight);
    const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    device->Clear(kGfxClearAll, background, 1.0f, 0);
    device->SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
    device->ApplyTextureCombinerWords(0, kModulateTextureByColour, kModulateTextureByColour);
    const float opaque[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    DrawTexturedQuad(*device, -0.6f, -0.8f, 0.6f, 0.8f, opaque);

    // Read back through the image path too: the screen's middle row.
    Image row(kWidth, 1, kTexFormatRGB24);
    ASSERT_TRUE(device->ReadbackImage(row, 0, kHeight / 2, kWidth, 1, 0, 0));
    // Column 0 lies left of the quad, which starts near pixel 19, and 25.5 is rounded up.
    EXPECT_EQ(row.GetRowPtr(0)[0], 26); // the background, 0.1 x 255
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("RenderTextureOnScreen");
}
