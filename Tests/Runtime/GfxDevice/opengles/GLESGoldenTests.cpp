// Frames drawn by the OpenGL ES 1.x device on the headless display's ES 1.1
// context, compared by decoded pixels with PNG files under Golden/
// (tools/rewrite-goldens.sh writes the frames as the new goldens instead).
// The scenes are those of the ES 2.0 device's goldens, through fixed function.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
const int kWidth = 96;
const int kHeight = 64;

class GLESGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Create("gles-golden"));
        ASSERT_EQ(display.CreateContext(kWidth, kHeight, GfxDisplay::kRequestGLES11), GfxDisplay::kContextGLES11);
        functions = MakeRealGLESFunctions(&display);
        SetGLESFunctions(&functions);
        device.reset(CreateGfxDeviceGLES(display));
        SetGfxDevice(device.get());
        log.Clear();

        const Matrix4x4f identity;
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetViewport(0, 0, kWidth, kHeight);
        device->SetDepthState(device->CreateDepthState([] {
            GfxDepthState depth;
            depth.depthFunc = kFuncAlways;
            return depth;
        }()));
        device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
        device->SetRasterState(device->CreateRasterState([] {
            GfxRasterState raster;
            raster.cullMode = kCullOff;
            return raster;
        }()));
    }
    void TearDown() override
    {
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
    device.ImmediateNormal(0.0f, 0.0f, 1.0f);
    device.ImmediateColor(color[0], color[1], color[2], color[3]);
    device.ImmediateVertex(x0, y0, z);
    device.ImmediateVertex(x1, y1, z);
    device.ImmediateVertex(x2, y2, z);
    device.ImmediateEnd();
}

TEST_F(GLESGoldenTest, ScissoredClearThenVertexColoursWithAndWithoutLinearFog)
{
    const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    const float panel[4] = {0.9f, 0.6f, 0.2f, 1.0f};
    device->Clear(kGfxClearAll, background, 1.0f, 0);
    device->SetScissorRect(8, 8, 40, 24);
    device->Clear(kGfxClearColor, panel, 1.0f, 0);
    device->DisableScissor();
    device->SetFFLighting(false, false, 0);

    const float green[4] = {0.1f, 0.8f, 0.3f, 1.0f};
    DrawTriangle(*device, -0.9f, -0.8f, -0.1f, -0.8f, -0.5f, 0.6f, -0.5f, green);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    fog.start = 0.0f;
    fog.end = 1.0f;
    device->EnableFog(fog);
    DrawTriangle(*device, 0.1f, -0.8f, 0.9f, -0.8f, 0.5f, 0.6f, -0.5f, green);
    device->DisableFog();

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("ScissoredClearAndFoggedTriangles");
}

// One directional light over a fan of triangles whose normals turn from the
// light to away from it; vertex colours feed ambient and diffuse.
TEST_F(GLESGoldenTest, OneDirectionalLightOverTurningNormals)
{
    const float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->Clear(kGfxClearAll, background, 1.0f, 0);
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    device->SetAmbient(ambient);
    device->SetFFLighting(true, false, 2);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->SetMaterial(white, white, black, black, 0.0f);
    GfxVertexLight light;
    // Shining along -z, into the screen: a normal of +z faces it.
    light.position = Vector4f(0.0f, 0.0f, -1.0f, 0.0f);
    light.color = ColorRGBAf(1.0f, 0.9f, 0.8f, 1.0f);
    device->SetLight(0, light);
    device->DisableLights(1);

    const int columns = 8;
    device->ImmediateBegin(kPrimitiveQuads);
    for (int column = 0; column < columns; ++column)
    {
        const float x0 = -0.9f + 1.8f * float(column) / columns;
        const float x1 = -0.9f + 1.8f * float(column + 1) / columns;
        const float angle = 1.5707963f * float(column) / (columns - 1);
        device->ImmediateNormal(std::sin(angle), 0.0f, std::cos(angle));
        device->ImmediateColor(0.9f, 0.3f + 0.08f * float(column), 0.2f, 1.0f);
        device->ImmediateVertex(x0, -0.7f, -0.5f);
        device->ImmediateVertex(x1, -0.7f, -0.5f);
        device->ImmediateVertex(x1, 0.7f, -0.5f);
        device->ImmediateVertex(x0, 0.7f, -0.5f);
    }
    device->ImmediateEnd();
    device->SetFFLighting(false, false, 0);

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("DirectionalLightQuads");
}
} // namespace
