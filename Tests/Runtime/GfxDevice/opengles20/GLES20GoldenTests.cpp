// Frames drawn by the OpenGL ES 2.0 device on the headless display, compared
// by decoded pixels with PNG files under Golden/. OVANA_REWRITE_GOLDENS=1
// (tools/rewrite-goldens.sh) writes the frames as the new goldens instead.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
const int kWidth = 96;
const int kHeight = 64;

const char kColorProgram[] = "!!GLES\n"
                             "varying lowp vec4 v_color;\n"
                             "#ifdef VERTEX\n"
                             "attribute vec4 _glesVertex;\n"
                             "attribute vec4 _glesColor;\n"
                             "uniform mat4 glstate_matrix_mvp;\n"
                             "void main() {\n"
                             "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                             "  v_color = _glesColor;\n"
                             "}\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "void main() {\n"
                             "  gl_FragColor = v_color;\n"
                             "}\n"
                             "#endif\n";

// The pixels of a PNG file as RGBA rows, top row first; empty when unreadable.
std::vector<std::uint8_t> DecodePNG(const std::string& path, int& width, int& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

class GLES20GoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Create("gles20-golden"));
        ASSERT_EQ(display.CreateContext(kWidth, kHeight, false), GfxDisplay::kContextGLES20);
        functions = MakeRealGLES20Functions(&display);
        SetGLES20Functions(&functions);
        device.reset(CreateGfxDeviceGLES20(display));
        SetGfxDevice(device.get());
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        device.reset();
        SetGLES20Functions(nullptr);
        display.Destroy();
        GetDeviceCapabilities() = DeviceCapabilities();
    }

    // Reads the frame back and compares it with Golden/<name>.png.
    void ExpectFrameMatchesGolden(const char* name)
    {
        Image frame(kWidth, kHeight, kTexFormatRGBA32);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.GetImageData()));
        const std::string golden = std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/" + name + ".png";
        if (std::getenv("OVANA_REWRITE_GOLDENS") != nullptr)
        {
            ASSERT_TRUE(ConvertImageToPNGFile(frame, golden));
            return;
        }
        const std::string actual = folder.Path() + "/" + name + ".png";
        ASSERT_TRUE(ConvertImageToPNGFile(frame, actual));
        int goldenWidth = 0, goldenHeight = 0, actualWidth = 0, actualHeight = 0;
        const std::vector<std::uint8_t> expected = DecodePNG(golden, goldenWidth, goldenHeight);
        const std::vector<std::uint8_t> drawn = DecodePNG(actual, actualWidth, actualHeight);
        ASSERT_FALSE(expected.empty()) << "no golden " << golden;
        ASSERT_EQ(goldenWidth, actualWidth);
        ASSERT_EQ(goldenHeight, actualHeight);
        int different = 0;
        for (size_t i = 0; i < expected.size(); i += 4)
            different += std::memcmp(&expected[i], &drawn[i], 4) != 0;
        EXPECT_EQ(different, 0) << "pixels differ from " << golden;
    }

    LogCapture log;
    TemporaryFolder folder;
    HeadlessDisplay display;
    GLES20Functions functions;
    std::unique_ptr<GfxDeviceGLES20> device;
};

void DrawTriangle(GfxDevice& device, float x0, float y0, float x1, float y1, float x2, float y2, float z,
                  const float color[4])
{
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateColor(color[0], color[1], color[2], color[3]);
    device.ImmediateVertex(x0, y0, z);
    device.ImmediateVertex(x1, y1, z);
    device.ImmediateVertex(x2, y2, z);
    device.ImmediateEnd();
}

TEST_F(GLES20GoldenTest, ScissoredClearThenAProgramWithAndWithoutLinearFog)
{
    const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    const float panel[4] = {0.9f, 0.6f, 0.2f, 1.0f};
    device->SetViewport(0, 0, kWidth, kHeight);
    device->Clear(kGfxClearAll, background, 1.0f, 0);
    device->SetScissorRect(8, 8, 40, 24);
    device->Clear(kGfxClearColor, panel, 1.0f, 0);
    device->DisableScissor();

    Prismoda::SubProgram* subprogram = new Prismoda::SubProgram();
    Prismoda::ShaderErrors errors;
    subprogram->SetGpuProgram(device->CreateGpuProgram(subprogram, kColorProgram, errors));
    ASSERT_NE(subprogram->GetGpuProgram(), nullptr);
    ASSERT_TRUE(subprogram->GetGpuProgram()->IsSupported()) << log.Console();
    GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    device->SetShaders(programs, params, nullptr);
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

    const float green[4] = {0.1f, 0.8f, 0.3f, 1.0f};
    DrawTriangle(*device, -0.9f, -0.8f, -0.1f, -0.8f, -0.5f, 0.6f, 0.5f, green);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    fog.start = 0.0f;
    fog.end = 1.0f;
    device->EnableFog(fog);
    DrawTriangle(*device, 0.1f, -0.8f, 0.9f, -0.8f, 0.5f, 0.6f, 0.5f, green);
    device->DisableFog();

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("ScissoredClearAndFoggedTriangles");
    device->DestroySubProgram(subprogram);
}
} // namespace
