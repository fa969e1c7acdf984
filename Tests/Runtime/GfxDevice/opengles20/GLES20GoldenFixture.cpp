/*
 * Runs the device on a real OpenGL ES 2.0 context without a window and compares what it draws with
 * stored PNG files. SetUp builds from the bottom up: context, function table, device; TearDown
 * goes the other way. A test makes its programs and states with the helpers, draws, and then has
 * the frame read back, written as a PNG, decoded and compared pixel by pixel with the golden. With
 * OVANA_REWRITE_GOLDENS set, the frame replaces the golden and nothing is compared.
 */
#include "Tests/Runtime/GfxDevice/opengles20/GLES20GoldenFixture.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Shaders/ShaderErrors.h"

namespace
{
// The pixels of a PNG file as RGBA rows, top row first; empty when unreadable.
std::vector<std::uint8_t> DecodePNG(const std::string& path, int& width, int& height)
{
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Must precede PNG_IMAGE_SIZE, which depends on the format: at four bytes a pixel, 96 x 64
    // gives 24576 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    return pixels;
}
} // namespace

// Both stages share one text behind VERTEX and FRAGMENT. The varying stands outside the guards so
// that both declare it alike, with a precision because fragment shaders have no default one for
// floats.
const char kVertexColorProgram[] = "!!GLES\n"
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

const char kTexturedProgram[] = "!!GLES\n"
                                "varying mediump vec2 v_uv;\n"
                                "#ifdef VERTEX\n"
                                "attribute vec4 _glesVertex;\n"
                                "attribute vec4 _glesMultiTexCoord0;\n"
                                "uniform mat4 glstate_matrix_mvp;\n"
                                "void main() {\n"
                                "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                "  v_uv = _glesMultiTexCoord0.xy;\n"
                                "}\n"
                                "#endif\n"
                                "#ifdef FRAGMENT\n"
                                "uniform sampler2D _MainTex;\n"
                                "void main() {\n"
                                "  gl_FragColor = texture2D(_MainTex, v_uv);\n"
                                "}\n"
                                "#endif\n";

void GLES20GoldenTest::SetUp()
{
    ASSERT_TRUE(folder.Create("gles20-golden"));
    ASSERT_EQ(display.CreateContext(kWidth, kHeight, false), GfxDisplay::kContextGLES20);
    functions = MakeRealGLES20Functions(&display);
    // Stores a pointer to the member, so the table has to outlive the device; TearDown takes it
    // out again.
    SetGLES20Functions(&functions);
    device.reset(CreateGfxDeviceGLES20(display));
    SetGfxDevice(device.get());
}

void GLES20GoldenTest::TearDown()
{
    SetGfxDevice(nullptr);
    // Destroyed while the function table and the context still exist, because any GL call made on
    // the way out needs both.
    device.reset();
    SetGLES20Functions(nullptr);
    display.Destroy();
    GetDeviceCapabilities() = DeviceCapabilities();
}

void GLES20GoldenTest::ExpectFrameMatchesGolden(const char* name, FrameRead read)
{
    Image frame(kWidth, kHeight, kTexFormatRGBA32);
    if (read == kReadAsScreenshot)
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.GetImageData()));
    else
        ASSERT_TRUE(device->ReadbackImage(frame, 0, 0, kWidth, kHeight, 0, 0));
    const std::string golden = std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/" + name + ".png";
    if (std::getenv("OVANA_REWRITE_GOLDENS") != nullptr)
    {
        ASSERT_TRUE(ConvertImageToPNGFile(frame, golden));
        return;
    }
    // The frame takes the same way through a file as the golden, so pixels are compared and
    // differences in compression do not matter.
    const std::string actual = folder.Path() + "/" + name + ".png";
    ASSERT_TRUE(ConvertImageToPNGFile(frame, actual));
    int goldenWidth = 0, goldenHeight = 0, actualWidth = 0, actualHeight = 0;
    const std::vector<std::uint8_t> expected = DecodePNG(golden, goldenWidth, goldenHeight);
    const std::vector<std::uint8_t> drawn = DecodePNG(actual, actualWidth, actualHeight);
    ASSERT_FALSE(expected.empty()) << "no golden " << golden;
    // Equal sizes keep the loop inside drawn. If the frame's file could not be decoded, its width
    // is still 0 and the test stops here.
    ASSERT_EQ(goldenWidth, actualWidth);
    ASSERT_EQ(goldenHeight, actualHeight);
    int different = 0;
    for (size_t i = 0; i < expected.size(); i += 4)
        different += std::memcmp(&expected[i], &drawn[i], 4) != 0;
    EXPECT_EQ(different, 0) << "pixels differ from " << golden;
}

Prismoda::SubProgram* GLES20GoldenTest::MakeProgram(const char* text)
{
    Prismoda::SubProgram* subprogram = new Prismoda::SubProgram();
    ShaderErrors errors;
    subprogram->SetGpuProgram(device->CreateGpuProgram(subprogram, text, errors));
    // ASSERT macros need a void function, so this one uses EXPECT and guards the next check
    // itself. The sub-program is returned even after a failure.
    EXPECT_NE(subprogram->GetGpuProgram(), nullptr);
    if (subprogram->GetGpuProgram() != nullptr)
    {
        EXPECT_TRUE(subprogram->GetGpuProgram()->IsSupported()) << log.Console();
    }
    return subprogram;
}

void GLES20GoldenTest::SetPlainStates()
{
    GfxDepthState depth;
    depth.depthFunc = kFuncAlways;
    device->SetDepthState(device->CreateDepthState(depth));
    device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
    GfxRasterState raster;
    // Triangles are drawn whichever way they wind.
    raster.cullMode = kCullOff;
    device->SetRasterState(device->CreateRasterState(raster));
}
