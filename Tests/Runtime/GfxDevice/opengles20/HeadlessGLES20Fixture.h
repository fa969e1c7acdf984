#pragma once
// An OpenGL ES 2.0 device on the headless display (llvmpipe), installed as
// the process's device, and the frame comparison with the golden PNG files
// under Golden/. OVANA_REWRITE_GOLDENS=1 (tools/rewrite-goldens.sh) writes
// the frames as the new goldens instead.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace headless_gles20
{
const int kWidth = 96;
const int kHeight = 64;

// The pixels of a PNG file as RGBA rows, top row first; empty when unreadable.
inline std::vector<std::uint8_t> DecodePNG(const std::string& path, int& width, int& height)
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

class HeadlessGLES20Test : public ::testing::Test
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
        // Generated programs outlive the device but not the context.
        ClearFixedFunctionProgramCacheGLES20();
        SetGfxDevice(nullptr);
        device.reset();
        SetGLES20Functions(nullptr);
        display.Destroy();
        GetDeviceCapabilities() = DeviceCapabilities();
    }

    enum FrameRead
    {
        kReadAsScreenshot, // CaptureScreenshot
        kReadIntoImage,    // ReadbackImage into an RGBA 32 image
    };

    // Reads the frame back and compares it with Golden/<name>.png.
    void ExpectFrameMatchesGolden(const char* name, FrameRead read = kReadAsScreenshot)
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

} // namespace headless_gles20
