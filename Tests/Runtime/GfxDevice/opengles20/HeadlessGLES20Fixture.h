#pragma once
// An OpenGL ES 2.0 device on the headless display (llvmpipe), installed as
// the process's device, and the frame comparison with the golden PNG files
// under Golden/. OVANA_REWRITE_GOLDENS=1 (tools/rewrite-goldens.sh) writes
// the frames as the new goldens instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace headless_gles20
{
const int kWidth = 96;
const int kHeight = 64;

class HeadlessGLES20Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Create("gles20-golden"));
        ASSERT_EQ(display.CreateContext(kWidth, kHeight, GfxDisplay::kRequestGLES20), GfxDisplay::kContextGLES20);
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

    // The viewport over the whole frame, cleared to the colour (depth 1, stencil 0).
    void ClearFrame(const float colour[4])
    {
        device->SetViewport(0, 0, kWidth, kHeight);
        device->Clear(kGfxClearAll, colour, 1.0f, 0);
    }

    // Depth test off, opaque, no culling.
    void SetPlainStates()
    {
        GfxDepthState depth;
        depth.depthFunc = kFuncAlways;
        device->SetDepthState(device->CreateDepthState(depth));
        device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(raster));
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
        ExpectImageMatchesGolden(frame, std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/" + name + ".png", folder.Path());
    }

    LogCapture log;
    TemporaryFolder folder;
    HeadlessDisplay display;
    GLES20Functions functions;
    std::unique_ptr<GfxDeviceGLES20> device;
};

} // namespace headless_gles20
