/*
 * Checks how a capability record is filled from what a GL driver reports: the driver text cut out
 * of the version string, the video memory estimated from physical memory, and the flags and limits
 * derived from the extension list. The tests work on local records, except the one that hands a
 * record to a device and reads it back through the process-wide copy. LogCapture holds the printed
 * text for comparison.
 */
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
    // The first three words must be "OpenGL", "ES" or "ES-CM", and a number; a mismatch in any of
    // them gives "n/a", as does having no text after the number. Spaces before the driver text are
    // skipped, but those inside it stay, as in "llvmpipe  x".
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
    // M is the given memory and P the power of two at or above it. For 1000, P is 1024 and the
    // larger of 24 and 1000 / 16 = 62.5 wins. For 600, P - M = 424 is more than P / 4 = 256, and
    // the quarter is the result.
    EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(1024.0f), 64.0f);  // P = M: max(0, M/16)
    EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(1000.0f), 62.5f);  // P - M = 24 < M/16
    EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(600.0f), 256.0f);  // P/4
    EXPECT_FLOAT_EQ(EstimateVideoMemoryMB(256.0f), 16.0f);
}

TEST(DeviceCapabilities, GLInfoFillsTheTextsAndPrintsThem)
{
    LogCapture log;
    DeviceCapabilities caps;
    // The null vendor becomes "<unknown>" in the record and in the print, and the null extension
    // list is printed as a failure line instead of stopping the function.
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
    // Compares addresses, not contents: the device refers to the global record itself, into which
    // the constructor's argument has been copied.
    EXPECT_EQ(&device.GetCapabilities(), &GetDeviceCapabilities());
    EXPECT_EQ(GetDeviceCapabilities().maxVaryingVectors, 8);
    EXPECT_EQ(GetDeviceCapabilities().maxTextureSize, 4096);
}

TEST(DeviceCapabilities, ExtensionRowsDifferPerAPI)
{
    // Both APIs get the same extension list and renderer name, so each difference checked below
    // comes from the API's own rules.
    const char* extensions = "GL_EXT_texture_compression_dxt1 GL_CHROMIUM_texture_compression_dxt5 "
                             "GL_OES_compressed_ETC1_RGB8_texture GL_IMG_texture_npot GL_OES_depth_texture "
                             "GL_OES_packed_depth_stencil GL_EXT_blend_minmax GL_OES_depth24 GL_OES_vertex_array_object";
    DeviceCapabilities es11;
    FillCapabilitiesFromExtensions(es11, kGLES11, extensions, "PowerVR SGX 535");
    DeviceCapabilities es20;
    FillCapabilitiesFromExtensions(es20, kGLES20, extensions, "PowerVR SGX 535");

    EXPECT_EQ(es11.shaderCaps, 6);
    EXPECT_EQ(es20.shaderCaps, 30);
    EXPECT_EQ(es11.maxLights, 8);
    EXPECT_EQ(es20.maxLights, 4);
    for (const DeviceCapabilities* caps : {&es11, &es20})
    {
        EXPECT_TRUE(caps->supportsTextureFormat[10]) << "DXT1 from its own extension";
        EXPECT_FALSE(caps->supportsTextureFormat[11]);
        EXPECT_TRUE(caps->supportsTextureFormat[34]);
        EXPECT_FALSE(caps->supportsTextureFormat[30]) << "no PVRTC here";
        // The level depends on the extension: 1 here from the IMG one, 0 with no extensions and 2
        // from the OES one on ES 2.0, as the last two records show.
        EXPECT_EQ(caps->npot, 1);
        EXPECT_TRUE(caps->hasRenderTargets);
        EXPECT_TRUE(caps->supportsRenderTextureFormat[kRTFormatARGB32]);
    }
    EXPECT_FALSE(es11.supportsTextureFormat[12]) << "the CHROMIUM DXT5 extension counts on ES 2.0 only";
    EXPECT_TRUE(es20.supportsTextureFormat[12]);
    EXPECT_TRUE(es11.supportsTextureFormat[37]) << "BGRA32 always on ES 1.1";
    EXPECT_FALSE(es20.supportsTextureFormat[37]);
    // The list names the depth texture extension, yet ES 1.1 doesn't count it; the depth render
    // format follows the same split.
    EXPECT_FALSE(es11.hasNativeDepthTexture);
    EXPECT_TRUE(es20.hasNativeDepthTexture);
    EXPECT_FALSE(es11.supportsRenderTextureFormat[kRTFormatDepth]);
    EXPECT_TRUE(es20.supportsRenderTextureFormat[kRTFormatDepth]);
    EXPECT_TRUE(es20.hasDepthStencilTexture);
    EXPECT_TRUE(es20.hasTwoSidedStencil);
    EXPECT_FALSE(es11.hasBlendMinMax);
    EXPECT_TRUE(es20.hasBlendMinMax);
    EXPECT_FALSE(es11.hasCubeMaps);
    EXPECT_TRUE(es20.hasCubeMaps);
    EXPECT_TRUE(es11.isPowerVR);
    EXPECT_FALSE(es20.isPowerVR) << "the ES 2.0 device keeps its own vendor flags";
    EXPECT_TRUE(es11.hasGLESDepth24);
    EXPECT_TRUE(es11.hasGLESVertexArrayObject);
    EXPECT_EQ(es11.maxTexCoords, 2);
    EXPECT_FALSE(es11.hasGLSL);
    EXPECT_TRUE(es20.hasGLSL);

    DeviceCapabilities bare;
    // Null for both strings is accepted and reads as having no extensions.
    FillCapabilitiesFromExtensions(bare, kGLES11, nullptr, nullptr);
    EXPECT_EQ(bare.npot, 0);
    DeviceCapabilities full;
    FillCapabilitiesFromExtensions(full, kGLES20, "GL_OES_texture_npot", "llvmpipe");
    EXPECT_EQ(full.npot, 2);
}
