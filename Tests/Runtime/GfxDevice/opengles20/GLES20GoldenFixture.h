#pragma once
// The OpenGL ES 2.0 device on the headless display, installed as the
// process's device, and the comparison of its frames by decoded pixels with
// PNG files under Golden/. OVANA_REWRITE_GOLDENS=1 (tools/rewrite-goldens.sh)
// writes the frames as the new goldens instead.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

// Vertices coloured by their colour channel.
extern const char kVertexColorProgram[];
// Texture coordinate 0 samples _MainTex.
extern const char kTexturedProgram[];

class GLES20GoldenTest : public ::testing::Test
{
protected:
    static const int kWidth = 96;
    static const int kHeight = 64;

    enum FrameRead
    {
        kReadAsScreenshot, // CaptureScreenshot
        kReadIntoImage,    // ReadbackImage into an RGBA 32 image
    };

    void SetUp() override;
    void TearDown() override;

    // Reads the frame back and compares it with Golden/<name>.png.
    void ExpectFrameMatchesGolden(const char* name, FrameRead read = kReadAsScreenshot);
    // A sub-program of a GLSL ES program text; the test destroys it through the device.
    Prismoda::SubProgram* MakeProgram(const char* text);
    // Depth test off, opaque, no culling.
    void SetPlainStates();

    LogCapture log;
    TemporaryFolder folder;
    HeadlessDisplay display;
    GLES20Functions functions;
    std::unique_ptr<GfxDeviceGLES20> device;
};
