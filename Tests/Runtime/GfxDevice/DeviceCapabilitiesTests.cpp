#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Tests/TestSupport/LogCapture.h"

TEST(DeviceCapabilities, DriverVersionIsTheTextAfterTheThirdWord)
{
    struct Case
    {
        const char* version;
        const char* driver;
    };
    const Case cases[] = {
        {"OpenGL ES 2.0 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES-CM 1.1 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES 3.2   llvmpipe  x", "llvmpipe  x"},
        {"OpenGL ES 3.2", "n/a"},
        {"OpenGL ES 3.2 ", "n/a"},
        {"OpenGL ES two Mesa", "n/a"},
        {"WebGL ES 2.0 Mesa", "n/a"},
        {"OpenGL GLES 2.0 Mesa", "n/a"},
        {"", "n/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractDriverVersion(c.version), c.driver) << c.version;
}

TEST(DeviceCapabilities, VideoMemoryEstimateFromPhysicalMemory)
{
    EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(1024.0f), 64.0f);  // P = M: max(0, M/16)
    EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(1000.0f), 62.5f);  // P - M = 24 < M/16
    EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(600.0f), 256.0f);  // P/4
    EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(256.0f), 16.0f);
}

TEST(DeviceCapabilities, GLInfoFillsTheTextsAndPrintsThem)
{
    LogCapture log;
    DeviceCapabilities caps;
    PrintGLInfo(caps, "llvmpipe", nullptr, "OpenGL ES 2.0 Mesa 22", nullptr, 1024.0f);
    EXPECT_EQ(caps.rendererString, "llvmpipe");
    EXPECT_EQ(caps.vendorString, "<unknown>");
    EXPECT_EQ(caps.fullVersionString, "OpenGL ES 2.0 Mesa 22");
    EXPECT_EQ(caps.driverVersionString, "Mesa 22");
    EXPECT_FLOAT_EQ(caps.videoMemoryMB, 64.0f);
    EXPECT_EQ(log.Console(), "Renderer: llvmpipe\nVendor:   <unknown>\nVersion:  OpenGL ES 2.0 Mesa 22\n"
                             "glGetString(GL_EXTENSIONS) - failure\n");
}

TEST(DeviceCapabilities, TheDeviceReadsTheProcessWideRecord)
{
    DeviceCapabilities caps;
    caps.maxVaryingVectors = 8;
    caps.maxTextureSize = 4096;
    NullGfxDevice device(caps);
    EXPECT_EQ(&device.GetCapabilities(), &GetDeviceCapabilities());
    EXPECT_EQ(GetDeviceCapabilities().maxVaryingVectors, 8);
    EXPECT_EQ(GetDeviceCapabilities().maxTextureSize, 4096);
}
