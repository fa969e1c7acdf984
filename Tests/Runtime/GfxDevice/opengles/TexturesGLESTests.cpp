// Texture uploads, parameters and read-back of the ES 1.1 device on the recording table.
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
using TexturesGLESTest = GLESDeviceTest;

// Builds the text recorded for a glTexImage2D call. The border is 0 and the pixel pointer is
// written as "ptr", so this checks the shape of an upload; the bytes themselves are compared
// through gl.uploads.
std::string TexImage(int level, GLenum internalFormat, int w, int h, GLenum format, GLenum type)
{
    return "glTexImage2D(" + std::to_string(GL_TEXTURE_2D) + ", " + std::to_string(level) + ", " +
           std::to_string(internalFormat) + ", " + std::to_string(w) + ", " + std::to_string(h) + ", 0, " +
           std::to_string(format) + ", " + std::to_string(type) + ", ptr)";
}

TEST_F(TexturesGLESTest, OversizedLevelsAreLeftOutAndTheRestNumberedFromZero)
{
    GetDeviceCapabilities().maxTextureSize = 1024;
    // Twelve RGBA levels from 2048 down to 1, four bytes per pixel, come to 22369620 bytes, which
    // still fits the int size parameter.
    const std::int64_t size = [] {
        std::int64_t total = 0;
        for (int level = 0, s = 2048; level < 12; ++level, s = std::max(s / 2, 1))
            total += std::int64_t(s) * s * 4;
        return total;
    }();
    std::vector<std::uint8_t> data(std::size_t(size), 7);
    // Skipping no level or one must give the same result: 2048 exceeds the limit of 1024, so one
    // level goes either way. A requested skip counts towards that and is not added on top, leaving
    // 11 of 12 levels, with 1024 as GL level 0.
    for (int skipped : {0, 1})
    {
        gl.ClearCalls();
        device->UploadTexture2D(3, kTexDim2D, data.data(), int(size), 2048, 2048, kTexFormatRGBA32, 12, 0, skipped);
        const std::vector<std::string> uploads = gl.Calls("glTexImage2D(");
        ASSERT_EQ(uploads.size(), 11u) << skipped;
        EXPECT_EQ(uploads[0], TexImage(0, GL_RGBA, 1024, 1024, GL_RGBA, GL_UNSIGNED_BYTE));
        EXPECT_EQ(uploads[10], TexImage(10, GL_RGBA, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE));
    }
}

TEST_F(TexturesGLESTest, NoGLLevelPastLog2OfTheMaximumSize)
{
    // Five levels of 4 x 4 (4, 2, 1, 1, 1) on a device of 4: GL levels 3 and 4 would pass log2(4).
    GetDeviceCapabilities().maxTextureSize = 4;
    // Alpha8 takes one byte per pixel, so the five levels need 16 + 4 + 1 + 1 + 1 = 23 bytes.
    std::vector<std::uint8_t> data(23, 1);
    device->UploadTexture2D(3, kTexDim2D, data.data(), 23, 4, 4, kTexFormatAlpha8, 5, 0, 0);
    const std::vector<std::string> uploads = gl.Calls("glTexImage2D(");
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads.back(), TexImage(2, GL_ALPHA, 1, 1, GL_ALPHA, GL_UNSIGNED_BYTE));
}

TEST_F(TexturesGLESTest, ARGB32IsConvertedToRGBA32)
{
    const std::uint8_t argb[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    device->UploadTexture2D(3, kTexDim2D, argb, 8, 2, 1, kTexFormatARGB32, 1, 0, 0);
    EXPECT_EQ(gl.Calls("glTexImage2D("), std::vector<std::string>{TexImage(0, GL_RGBA, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE)});
    ASSERT_EQ(gl.uploads.size(), 1u);
    // Alpha moves from the first byte of a pixel to the last: 10, 20, 30, 40 becomes 20, 30, 40,
    // 10.
    EXPECT_EQ(gl.uploads[0], (std::vector<std::uint8_t>{20, 30, 40, 10, 60, 70, 80, 50}));
    // Rows are tightly packed. With GL's default alignment of 4, rows whose byte count is not a
    // multiple of 4 would be read from the wrong offsets.
    EXPECT_EQ(gl.Count("glPixelStorei(" + N(GL_UNPACK_ALIGNMENT) + ", 1)"), 1);
}

TEST_F(TexturesGLESTest, PVRTCIsDecodedIntoRGBALevelsOfAtLeastFourByFour)
{
    // At 4 bits per pixel the 8 x 8 level takes 32 bytes. The 4 x 4 level takes 32 as well,
    // because PVRTC stores at least 8 x 8 pixels, giving 64.
    std::vector<std::uint8_t> data(64, 0x55);
    device->UploadTexture2D(3, kTexDim2D, data.data(), int(data.size()), 8, 8, kTexFormatPVRTC_RGBA4, 2, 0, 0);
    EXPECT_NE(log.Console().find("WARNING: PVRTC texture format is not supported, decompressing texture\n"),
              std::string::npos);
    EXPECT_EQ(gl.Calls("glTexImage2D("),
              (std::vector<std::string>{TexImage(0, GL_RGBA, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE),
                                        TexImage(1, GL_RGBA, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE)}));
    EXPECT_EQ(gl.Count("glCompressedTexImage2D("), 0);
}

TEST_F(TexturesGLESTest, UndecodableDXTUploadsZeroedPixelsAndSwapsChannels)
{
    // One DXT5 block covers 4 x 4 pixels in 16 bytes.
    std::vector<std::uint8_t> data(16, 0xAB);
    device->UploadTexture2D(3, kTexDim2D, data.data(), 16, 4, 4, kTexFormatDXT5, 1, 0, 0);
    EXPECT_NE(log.Console().find("WARNING: DXT texture format is not supported, decompressing texture\n"),
              std::string::npos);
    EXPECT_NE(log.Console().find("swapping DXT channels\n"), std::string::npos);
    ASSERT_EQ(gl.uploads.size(), 1u);
    // The decoded level is 4 x 4 x 4 = 64 bytes. When decoding fails they must be zero and not
    // leftover memory. Zeros look the same after a channel swap, so the log line above is what
    // shows that the swap ran.
    EXPECT_EQ(gl.uploads[0], std::vector<std::uint8_t>(64, 0));
}

TEST_F(TexturesGLESTest, SupportedCompressedFormatsGoUpCompressed)
{
    // Setting the capability is what turns the upload from the decompressing path to
    // glCompressedTexImage2D.
    GetDeviceCapabilities().supportsTextureFormat[kTexFormatDXT1] = true;
    // The second level is 2 x 2 but still occupies a whole 8-byte DXT1 block, hence 8 + 8.
    std::vector<std::uint8_t> data(8 + 8, 1);
    device->UploadTexture2D(3, kTexDim2D, data.data(), 16, 4, 4, kTexFormatDXT1, 2, 0, 0);
    EXPECT_EQ(gl.Count("glCompressedTexImage2D(" + N(GL_TEXTURE_2D) + ", 0, " + N(GL_COMPRESSED_RGB_S3TC_DXT1_EXT) +
                       ", 4, 4, 0, 8, ptr)"),
              1);
    EXPECT_EQ(gl.Count("glCompressedTexImage2D(" + N(GL_TEXTURE_2D) + ", 1, "), 1);
}

TEST_F(TexturesGLESTest, RefusalsAreErrors)
{
    device->UploadTexture2D(3, kTexDimCUBE, nullptr, 0, 4, 4, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(log.Count("Incorrect texture dimension! (dimension = 4)"), 1);
    std::vector<std::uint8_t> shortData(10, 0);
    // A 4 x 4 RGBA32 level needs 64 bytes and just 10 are given, so reading it would run past the
    // buffer.
    device->UploadTexture2D(3, kTexDim2D, shortData.data(), 10, 4, 4, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(log.Count("Texture data is too small"), 1);
    // The pixel count here is 2^60, which would wrap to 0 in 32 bits and then seem to fit into 10
    // bytes. The range check has to catch it first.
    device->UploadTexture2D(3, kTexDim2D, shortData.data(), 10, 1 << 30, 1 << 30, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(log.Count("Texture size is out of range"), 1);
    // All three refusals happen before any texture image call.
    EXPECT_EQ(gl.Count("glTexImage2D("), 0);
}

TEST_F(TexturesGLESTest, SubImagesAreConverted)
{
    const std::uint8_t argb[4] = {1, 2, 3, 4};
    // Level 0, offset 5, 6 and size 1 x 1 pass through to GL unchanged, while the pixel gets the
    // same ARGB to RGBA reordering as a full upload: 1, 2, 3, 4 becomes 2, 3, 4, 1.
    device->UploadTextureSubData2D(3, argb, 4, 0, 5, 6, 1, 1, kTexFormatARGB32);
    EXPECT_EQ(gl.Calls("glTexSubImage2D("),
              std::vector<std::string>{"glTexSubImage2D(" + N(GL_TEXTURE_2D) + ", 0, 5, 6, 1, 1, " + N(GL_RGBA) + ", " +
                                       N(GL_UNSIGNED_BYTE) + ", ptr)"});
    EXPECT_EQ(gl.uploads.back(), (std::vector<std::uint8_t>{2, 3, 4, 1}));
}

TEST_F(TexturesGLESTest, TextureParameters)
{
    DeviceCapabilities& caps = GetDeviceCapabilities();
    caps.hasAnisoFilter = true;
    caps.maxAnisoLevel = 4;
    struct Case
    {
        TextureFilterMode filter;
        bool mips;
        int aniso;
        GLint mag, min, anisotropy;
    };
    // The mip part of a filter applies to minification alone, and without mips trilinear drops to
    // GL_LINEAR. Requested anisotropy is limited by maxAnisoLevel: 9 becomes 4, while 2 passes
    // unchanged.
    const Case cases[] = {
        {kTexFilterNearest, false, 1, GL_NEAREST, GL_NEAREST, 1},
        {kTexFilterBilinear, true, 9, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, 4},
        {kTexFilterTrilinear, false, 2, GL_LINEAR, GL_LINEAR, 2},
        {kTexFilterTrilinear, true, 2, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, 2},
    };
    for (const Case& c : cases)
    {
        gl.ClearCalls();
        device->SetTextureParams(3, kTexDim2D, c.filter, kTexWrapClamp, c.aniso, c.mips);
        EXPECT_EQ(gl.Count("glTexParameteri(" + N(GL_TEXTURE_2D) + ", " + N(GL_TEXTURE_MAG_FILTER) + ", " + N(c.mag) + ")"), 1);
        EXPECT_EQ(gl.Count("glTexParameteri(" + N(GL_TEXTURE_2D) + ", " + N(GL_TEXTURE_MIN_FILTER) + ", " + N(c.min) + ")"), 1);
        EXPECT_EQ(gl.Count("glTexParameteri(" + N(GL_TEXTURE_2D) + ", " + N(GL_TEXTURE_MAX_ANISOTROPY_EXT) + ", " +
                           std::to_string(c.anisotropy) + ")"),
                  1);
        EXPECT_EQ(gl.Count("glTexParameteri(" + N(GL_TEXTURE_2D) + ", " + N(GL_TEXTURE_WRAP_S) + ", " + N(GL_CLAMP_TO_EDGE) + ")"), 1);
    }
}

TEST_F(TexturesGLESTest, ReadbackChecksFormatAndRectangleAndConverts)
{
    // Stands in for the framebuffer by writing the same RGBA pixel everywhere, four bytes each,
    // whatever format was asked for.
    gl.readPixels = [](GLint, GLint, GLsizei w, GLsizei h, GLenum, GLenum, void* pixels) {
        auto* bytes = static_cast<std::uint8_t*>(pixels);
        for (int i = 0; i < w * h; ++i)
        {
            bytes[i * 4 + 0] = 10;
            bytes[i * 4 + 1] = 20;
            bytes[i * 4 + 2] = 30;
            bytes[i * 4 + 3] = 40;
        }
    };
    Image image(4, 4, kTexFormatRGB24);
    // The last two arguments are the destination corner in the image: 1 + 4 columns exceed its
    // width of 4.
    EXPECT_FALSE(device->ReadbackImage(image, 0, 0, 4, 4, 1, 0)); // one column past the image
    EXPECT_FALSE(device->ReadbackImage(image, 0, 0, 2, 2, 0, -1));
    // The rectangle fits this time, so the refusal comes from the float format. As with the two
    // calls above, it must happen before glReadPixels.
    Image floatImage(4, 4, kTexFormatARGBFloat);
    EXPECT_FALSE(device->ReadbackImage(floatImage, 0, 0, 4, 4, 0, 0));
    EXPECT_EQ(gl.Count("glReadPixels("), 0);

    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, 2, 1, 2, 3));
    const std::uint8_t* row = image.GetRowPtr(3);
    // Two pixels land at column 2 of row 3. RGB24 has three bytes per pixel, so they fill bytes 6
    // to 11, and the alpha value 40 is dropped.
    EXPECT_EQ((std::vector<std::uint8_t>(row + 6, row + 12)), (std::vector<std::uint8_t>{10, 20, 30, 10, 20, 30}));
}

TEST_F(TexturesGLESTest, ReadbackStraightIntoTheImageWhenGLReadsItsFormat)
{
    // Format and type reported by GL together match the RGBA32 image, so no conversion is needed.
    gl.integers[GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES] = GL_RGBA;
    gl.integers[GL_IMPLEMENTATION_COLOR_READ_TYPE_OES] = GL_UNSIGNED_BYTE;
    Image image(4, 2, kTexFormatRGBA32);
    // The 4 x 2 rectangle covers the whole image, and the source corner 1, 2 must reach the single
    // glReadPixels call unchanged.
    ASSERT_TRUE(device->ReadbackImage(image, 1, 2, 4, 2, 0, 0));
    EXPECT_EQ(gl.Calls("glReadPixels("), std::vector<std::string>{"glReadPixels(1, 2, 4, 2, " + N(GL_RGBA) + ", " +
                                                                    N(GL_UNSIGNED_BYTE) + ", ptr)"});
}
} // namespace
