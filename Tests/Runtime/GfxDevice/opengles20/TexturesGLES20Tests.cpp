// Texture uploads and read-back of the OpenGL ES 2.0 device on the recording
// function table: the upload table's choices, level skipping and dropping,
// conversions and software decoding, compressed sizes, short and oversized
// data, sub-images, cube faces and read-back into images of each format.

#include <numeric>

#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Tests/Runtime/GfxDevice/opengles20/GLES20DeviceFixture.h"

namespace
{
// Mesa's texture extensions: S3TC and ETC1, no PVRTC or ATC, BGRA8888 only in its EXT form.
const char kMesaTextureExtensions[] =
    " GL_EXT_texture_compression_s3tc GL_OES_compressed_ETC1_RGB8_texture GL_EXT_texture_format_BGRA8888";

class GLES20TextureTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        // The extension string has to be complete before MakeDevice; a test that changes it later
        // makes a new device for the same reason.
        gl.extensions += kMesaTextureExtensions;
        gl.extensions += " GL_APPLE_texture_max_level";
        MakeDevice();
        MarkConsole();
    }

    // What the console received since the last mark (the device's start-up text left out).
    void MarkConsole()
    {
        // The mark is taken after Clear, so NewConsole begins after whatever console text is there
        // at this point.
        log.Clear();
        consoleMark = log.Console().size();
    }
    // The mark must not lie beyond the end of the console text, or substr throws.
    std::string NewConsole() const { return log.Console().substr(consoleMark); }
    bool NewConsoleContains(const char* text) const { return NewConsole().find(text) != std::string::npos; }

    size_t consoleMark = 0;

    // Levels of width x height, each filled with its level number plus one.
    static std::vector<std::uint8_t> MakeLevels(int width, int height, int format, int levels)
    {
        // Levels are packed one after another without gaps, largest first. For 16 x 16 RGBA32 and
        // 5 levels that is 1024 + 256 + 64 + 16 + 4 = 1364 bytes.
        std::vector<std::uint8_t> data;
        for (int level = 0; level < levels; ++level)
        {
            // resize gives the fill value to the new bytes only, so earlier levels keep theirs.
            // The first pixel of an upload therefore tells which source level it came from.
            data.resize(data.size() + std::size_t(CalculateImageSize(width, height, format)), std::uint8_t(level + 1));
            // A side stops at 1 while the other goes on halving, as in a GL mipmap chain.
            width = std::max(width / 2, 1);
            height = std::max(height / 2, 1);
        }
        return data;
    }

    // at() throws on a bad index, so a missing upload fails the test instead of reading past the
    // list.
    const RecordingGLES20Functions::Upload& UploadAt(size_t index) { return gl.uploads.at(index); }
};

// ---- The upload table ----------------------------------------------------------------------------------
struct UploadFormatCase
{
    int format;
    // Appended to the fixture's extension string, hence the leading space in the entries that are
    // not empty.
    const char* extraExtensions;
    int expected;
    // Expected values of the two output flags: whether the data is uploaded in a compressed form,
    // and whether it must first be decoded in software.
    bool compressed;
    bool decompress;
    const char* console; // the warning printed, or "" for none
};

// A row passes when the chosen format, both flags and the console text agree. Formats that are
// merely converted, such as ARGB32 to RGBA32, set neither flag and print no warning.
TEST_F(GLES20TextureTest, UploadFormatsFollowTheTableAndTheCapabilities)
{
    const UploadFormatCase cases[] = {
        {kTexFormatRGBA32, "", kTexFormatRGBA32, false, false, ""},
        {kTexFormatAlpha8, "", kTexFormatAlpha8, false, false, ""},
        {kTexFormatRGB565, "", kTexFormatRGB565, false, false, ""},
        {kTexFormatARGB32, "", kTexFormatRGBA32, false, false, ""},
        {kTexFormatRGB24Alt, "", kTexFormatRGB24, false, false, ""},
        {kTexFormatAlpha16, "", kTexFormatAlpha8, false, false, ""},
        {kTexFormatARGBFloat, "", kTexFormatRGBA32, false, false, ""},
        // Mesa's EXT form of BGRA wants another internal format: only the APPLE one stores it.
        {kTexFormatBGRA32, "", kTexFormatRGBA32, false, false, ""},
        {kTexFormatBGRA32, " GL_APPLE_texture_format_BGRA8888", kTexFormatBGRA32, false, false, ""},
        {kTexFormatDXT1, "", kTexFormatDXT1, true, false, ""},
        {kTexFormatETC_RGB4, "", kTexFormatETC_RGB4, true, false, ""},
        {kTexFormatPVRTC_RGBA4, "", kTexFormatRGBA32, false, true, "WARNING: PVRTC texture format is not supported"},
        {kTexFormatPVRTC_RGBA4, " GL_IMG_texture_compression_pvrtc", kTexFormatPVRTC_RGBA4, true, false, ""},
        // ATC has no storage in the table: decoded even where the GPU lists it.
        {kTexFormatATC_RGBA8, " GL_AMD_compressed_ATC_texture", kTexFormatRGBA32, false, true,
         "WARNING: ATC texture format is not supported"},
        {38, "", kTexFormatRGBA32, false, true, ""},
    };
    // Each row starts again from this copy, so an extension added for one row does not leak into
    // the next.
    const std::string base = gl.extensions;
    for (const UploadFormatCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.format) + c.extraExtensions);
        gl.extensions = base + c.extraExtensions;
        // The device is made anew after the string changes, so that the row's extensions count;
        // the mark then hides its start-up text.
        MakeDevice();
        MarkConsole();
        // Both flags start as the opposite of what is expected, so a function that leaves one of
        // them unset fails the row.
        bool compressed = !c.compressed, decompress = !c.decompress;
        EXPECT_EQ(GetUploadFormatGLES20(c.format, compressed, decompress), c.expected);
        EXPECT_EQ(compressed, c.compressed);
        EXPECT_EQ(decompress, c.decompress);
        if (*c.console != '\0')
            EXPECT_TRUE(NewConsoleContains(c.console)) << NewConsole();
        else
            EXPECT_FALSE(NewConsoleContains("WARNING")) << NewConsole();
    }
}

// Sizes count whole blocks: a 5 x 5 image takes 2 x 2 blocks of 4 x 4 pixels, which is 32 bytes
// for DXT1 at 8 bytes a block and 64 for DXT5 at 16.
TEST_F(GLES20TextureTest, CompressedSizesRoundUpToBlocksAndPVRTCMinimums)
{
    struct SizeCase
    {
        int format, width, height, bytes;
        GLint internalFormat;
    };
    // PVRTC has a least size instead: 8 x 8 at 2 bits is charged as 16 x 8, and 4 x 4 at 4 bits as
    // 8 x 8, both 32 bytes. The ATC row still gets a size, but -1 as its internal format.
    const SizeCase cases[] = {
        {kTexFormatPVRTC_RGBA2, 8, 8, 32, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG},
        {kTexFormatPVRTC_RGB4, 4, 4, 32, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG},
        {kTexFormatETC_RGB4, 6, 6, 32, GL_ETC1_RGB8_OES},
        {kTexFormatDXT1, 5, 5, 32, GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
        {kTexFormatDXT5, 5, 5, 64, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
        {kTexFormatATC_RGB4, 4, 4, 8, -1},
    };
    for (const SizeCase& c : cases)
    {
        // Zero is not the expected value of any row, so both outputs have to be written.
        GLint internalFormat = 0;
        int size = 0;
        GetCompressedImageSizeGLES20(c.format, c.width, c.height, internalFormat, size);
        EXPECT_EQ(size, c.bytes) << c.format;
        EXPECT_EQ(internalFormat, c.internalFormat) << c.format;
    }
}

// ---- Levels -----------------------------------------------------------------------------------------------
TEST_F(GLES20TextureTest, LevelsAboveTheMaximumSizeAreDroppedAndTheRestRenumbered)
{
    // The limit is lowered on the finished device, so that a single level of the 4096 chain is too
    // large.
    GetDeviceCapabilities().maxTextureSize = 2048;
    // 4096 is 2 to the 12th, so a full chain down to 1 x 1 has 13 levels. Alpha8 keeps it at one
    // byte per pixel.
    const std::vector<std::uint8_t> data = MakeLevels(4096, 4096, kTexFormatAlpha8, 13);
    device->UploadTexture2D(5, kTexDim2D, data.data(), int(data.size()), 4096, 4096, kTexFormatAlpha8, 13, 0, 0);

    EXPECT_EQ(gl.Count("glTexParameteri(" + std::to_string(GL_TEXTURE_2D) + ", " +
                       std::to_string(GL_TEXTURE_MAX_LEVEL_APPLE) + ", 12)"), 1);
    // One of the 13 levels is dropped, and the 2048 level becomes GL level 0.
    ASSERT_EQ(gl.uploads.size(), 12u);
    for (int glLevel = 0; glLevel < 12; ++glLevel)
    {
        const RecordingGLES20Functions::Upload& upload = UploadAt(glLevel);
        EXPECT_EQ(upload.level, glLevel);
        EXPECT_EQ(upload.width, 2048 >> glLevel);
        EXPECT_EQ(upload.internalFormat, GL_ALPHA);
        // Source level glLevel + 1, filled with glLevel + 2.
        EXPECT_EQ(upload.pixels.front(), glLevel + 2);
        // First and last byte are both checked: a source offset that is off would mix in the fill
        // value of a neighbouring level.
        EXPECT_EQ(upload.pixels.back(), glLevel + 2);
    }
    // Dropping levels is normal behaviour and must not log anything.
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
}

TEST_F(GLES20TextureTest, SkippedLevelsAreLeftOutAndTheRestStartAtLevelZero)
{
    const std::vector<std::uint8_t> data = MakeLevels(16, 16, kTexFormatRGBA32, 5);
    // Skipping two levels leaves out 16 x 16 and 8 x 8. What remains is 4, 2 and 1 pixels wide,
    // filled with 3, 4 and 5.
    device->UploadTexture2D(5, kTexDim2D, data.data(), int(data.size()), 16, 16, kTexFormatRGBA32, 5, 0, 2);
    ASSERT_EQ(gl.uploads.size(), 3u);
    for (int glLevel = 0; glLevel < 3; ++glLevel)
    {
        EXPECT_EQ(UploadAt(glLevel).level, glLevel);
        EXPECT_EQ(UploadAt(glLevel).width, 4 >> glLevel);
        EXPECT_EQ(UploadAt(glLevel).pixels[0], glLevel + 3) << "source level " << glLevel + 2;
    }
    // Skipping more levels than there are keeps the last.
    gl.uploads.clear();
    device->UploadTexture2D(5, kTexDim2D, data.data(), int(data.size()), 16, 16, kTexFormatRGBA32, 5, 0, 9);
    ASSERT_EQ(gl.uploads.size(), 1u);
    EXPECT_EQ(UploadAt(0).width, 1);
    // A skip of 9 is held at the last source level, number 4, whose fill value is 5.
    EXPECT_EQ(UploadAt(0).pixels[0], 5);
}

TEST_F(GLES20TextureTest, TheUploadBindsUnitZeroThroughTheDeviceCache)
{
    // These two calls set the scene: texture 5 sits on unit 0, and unit 3 is left as the active
    // one.
    device->SetTexture(kShaderFragment, 0, 0, 5, kTexDim2D, 0.0f);
    device->SetTexture(kShaderFragment, 3, 0, 9, kTexDim2D, 0.0f);
    // Drops the set-up calls, so that the counts below see the upload alone.
    gl.ClearCalls();
    const std::vector<std::uint8_t> data = MakeLevels(2, 2, kTexFormatRGBA32, 1);
    device->UploadTexture2D(5, kTexDim2D, data.data(), int(data.size()), 2, 2, kTexFormatRGBA32, 1, 0, 0);
    // Texture 5 is still on unit 0, but unit 3 was active: the upload must not land there.
    const std::vector<std::string> expected = {"glActiveTexture(" + std::to_string(GL_TEXTURE0) + ")"};
    EXPECT_EQ(gl.Calls("glActiveTexture("), expected);
    // The cache already knows that texture 5 is on unit 0, so switching the unit is enough and no
    // bind is sent.
    EXPECT_EQ(gl.Count("glBindTexture("), 0);
    // Rows are tightly packed. With GL's default alignment of 4, rows whose byte count is not a
    // multiple of 4 would be read with padding that is not there.
    EXPECT_EQ(gl.Count("glPixelStorei(" + std::to_string(GL_UNPACK_ALIGNMENT) + ", 1)"), 1);
}

// ---- Conversion and decoding -----------------------------------------------------------------------
TEST_F(GLES20TextureTest, ARGB32AndBGRA32ConvertToRGBA32AtEveryLevel)
{
    // BGRA32 is converted here as well, because the fixture's extensions include only the EXT
    // form.
    for (const int format : {int(kTexFormatARGB32), int(kTexFormatBGRA32)})
    {
        gl.uploads.clear();
        std::vector<std::uint8_t> data(std::size_t(CalculateImageSize(4, 4, format) + CalculateImageSize(2, 2, format) +
                                                   CalculateImageSize(1, 1, format)));
        // The three levels take 64 + 16 + 4 = 84 bytes, or 21 pixels. The first byte runs from 0
        // to 80 without wrapping, so each pixel can be told from the others.
        for (size_t i = 0; i < data.size(); i += 4)
        {
            const std::uint8_t pixel[4] = {std::uint8_t(i), 10, 20, 30};
            std::memcpy(&data[i], pixel, 4);
        }
        device->UploadTexture2D(5, kTexDim2D, data.data(), int(data.size()), 4, 4, format, 3, 0, 0);
        ASSERT_EQ(gl.uploads.size(), 3u);
        // Runs on across the levels instead of restarting, which also checks that each level is
        // read from the right offset.
        size_t source = 0;
        for (const RecordingGLES20Functions::Upload& upload : gl.uploads)
        {
            EXPECT_EQ(upload.internalFormat, GL_RGBA);
            EXPECT_EQ(upload.format, GLenum(GL_RGBA));
            ASSERT_EQ(upload.pixels.size(), size_t(upload.width * upload.height * 4));
            for (size_t i = 0; i < upload.pixels.size(); i += 4, source += 4)
            {
                const std::uint8_t* in = &data[source];
                const std::uint8_t* out = &upload.pixels[i];
                // The second pixel is stored as (4, 10, 20, 30). As ARGB it must come out as (10,
                // 20, 30, 4), as BGRA as (20, 10, 4, 30).
                if (format == kTexFormatARGB32)
                    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{in[1], in[2], in[3], in[0]}));
                else
                    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{in[2], in[1], in[0], in[3]}));
            }
        }
    }
}

TEST_F(GLES20TextureTest, DXTAndETCUploadAsTheyAreOnMesa)
{
    const std::vector<std::uint8_t> dxt = MakeLevels(8, 8, kTexFormatDXT1, 4);
    device->UploadTexture2D(5, kTexDim2D, dxt.data(), int(dxt.size()), 8, 8, kTexFormatDXT1, 4, 0, 0);
    const std::vector<std::uint8_t> etc = MakeLevels(8, 8, kTexFormatETC_RGB4, 1);
    device->UploadTexture2D(6, kTexDim2D, etc.data(), int(etc.size()), 8, 8, kTexFormatETC_RGB4, 1, 0, 0);
    ASSERT_EQ(gl.uploads.size(), 5u);
    // 8 x 8 is four blocks of 8 bytes; 4 x 4, 2 x 2 and 1 x 1 each still take one whole block.
    const int sizes[4] = {32, 8, 8, 8};
    for (int level = 0; level < 4; ++level)
    {
        EXPECT_EQ(UploadAt(level).function, "glCompressedTexImage2D");
        EXPECT_EQ(UploadAt(level).internalFormat, GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
        EXPECT_EQ(int(UploadAt(level).pixels.size()), sizes[level]);
        EXPECT_EQ(UploadAt(level).pixels[0], level + 1);
    }
    // The ETC texture was uploaded after the four DXT1 levels, which puts it at index 4.
    EXPECT_EQ(UploadAt(4).internalFormat, GL_ETC1_RGB8_OES);
    EXPECT_FALSE(NewConsoleContains("WARNING"));
}

TEST_F(GLES20TextureTest, DecodedFormatsWithoutADecoderUploadZeroedPixels)
{
    // ATC always decodes; DXT5 does too on a GPU without S3TC, swapping channels at each level.
    const std::vector<std::uint8_t> atc = MakeLevels(8, 8, kTexFormatATC_RGBA8, 2);
    device->UploadTexture2D(5, kTexDim2D, atc.data(), int(atc.size()), 8, 8, kTexFormatATC_RGBA8, 2, 0, 0);
    // The whole text is compared, so the warning has to appear once per texture and not once per
    // level.
    EXPECT_EQ(NewConsole(), "WARNING: ATC texture format is not supported, decompressing texture\n");
    ASSERT_EQ(gl.uploads.size(), 2u);
    for (const RecordingGLES20Functions::Upload& upload : gl.uploads)
    {
        EXPECT_EQ(upload.function, "glTexImage2D");
        EXPECT_EQ(upload.internalFormat, GL_RGBA);
        // The bytes are unsigned, so a sum of zero means that all of them are zero. The source was
        // filled with 1 and 2, which rules out a plain copy.
        EXPECT_EQ(std::accumulate(upload.pixels.begin(), upload.pixels.end(), 0), 0);
    }

    // Without any extension, S3TC is gone and DXT5 has to be decoded too.
    gl.extensions = "";
    MakeDevice();
    MarkConsole();
    const std::vector<std::uint8_t> dxt = MakeLevels(4, 4, kTexFormatDXT5, 3);
    device->UploadTexture2D(5, kTexDim2D, dxt.data(), int(dxt.size()), 4, 4, kTexFormatDXT5, 3, 0, 0);
    // One warning for the texture, then one line for each of the levels 4 x 4, 2 x 2 and 1 x 1.
    EXPECT_EQ(NewConsole(), "WARNING: DXT texture format is not supported, decompressing texture\n"
                             "swapping DXT channels\nswapping DXT channels\nswapping DXT channels\n");
    ASSERT_EQ(gl.uploads.size(), 3u);
    EXPECT_EQ(UploadAt(2).width, 1);
}

TEST_F(GLES20TextureTest, PVRTCDecodesIntoRGBA32)
{
    // Four opaque blocks of one colour: A = B = 5-bit (31, 0, 31).
    const std::uint32_t color = 0x8000u | (31u << 10) | 31u;
    // Colour B goes in the upper half. Colour A goes in the lower half without its lowest bit,
    // which PVRTC uses as the modulation mode: 0xFC1F becomes 0xFC1E, and the word is 0xFC1FFC1E.
    const std::uint32_t word = (color & 0xFFFEu) | (color << 16);
    // Each block is a modulation word followed by the colour word, both with the low byte first.
    // Four blocks make the 32 bytes of an 8 x 8 image at 4 bits per pixel.
    std::vector<std::uint8_t> data;
    for (int block = 0; block < 4; ++block)
        for (const std::uint32_t value : {0x5A5A5A5Au, word})
            for (int byte = 0; byte < 4; ++byte)
                data.push_back(std::uint8_t(value >> (8 * byte)));
    device->UploadTexture2D(5, kTexDim2D, data.data(), int(data.size()), 8, 8, kTexFormatPVRTC_RGB4, 1, 0, 0);
    ASSERT_EQ(gl.uploads.size(), 1u);
    const RecordingGLES20Functions::Upload& upload = UploadAt(0);
    EXPECT_EQ(upload.internalFormat, GL_RGBA);
    // With A and B alike, the modulation bits cannot change the result. Full 5-bit channels widen
    // to 255, so each pixel is opaque magenta.
    for (size_t i = 0; i < upload.pixels.size(); i += 4)
        ASSERT_EQ(std::vector<int>(&upload.pixels[i], &upload.pixels[i] + 4), (std::vector<int>{255, 0, 255, 255}))
            << "pixel " << i / 4;
}

// ---- Refusals --------------------------------------------------------------------------------------------
TEST_F(GLES20TextureTest, ADimensionOtherThan2DIsRefused)
{
    const std::vector<std::uint8_t> data = MakeLevels(4, 4, kTexFormatRGBA32, 1);
    device->UploadTexture2D(5, kTexDimCUBE, data.data(), int(data.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_TRUE(log.Contains("Incorrect texture dimension! (dimension = 4)"));
    log.Clear();
    device->UploadTexture2D(5, TextureDimension(3), data.data(), int(data.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_TRUE(log.Contains("Incorrect texture dimension! (dimension = 3)"));
    // The dimension is checked before anything reaches GL: the recorded list is empty, binds and
    // pixel store calls included.
    EXPECT_EQ(gl.Calls(), std::vector<std::string>());
}

TEST_F(GLES20TextureTest, AFormatWithoutStorageEndsTheUpload)
{
    // The level function is called directly, past the format table that would have replaced both
    // formats with RGBA32. It returns false without needing any pixels.
    EXPECT_FALSE(UploadTextureLevelGLES20(GL_TEXTURE_2D, 0, kTexFormatATC_RGB4, true, 4, 4, nullptr));
    EXPECT_FALSE(UploadTextureLevelGLES20(GL_TEXTURE_2D, 0, kTexFormatARGB32, false, 4, 4, nullptr));
    EXPECT_TRUE(log.Contains("Format not supported: 35!"));
    EXPECT_TRUE(log.Contains("Format not supported: 5!"));

    // A format number no texture has is refused before anything is sized or converted.
    std::vector<std::uint8_t> data(64);
    device->UploadTexture2D(5, kTexDim2D, data.data(), 64, 4, 4, 90, 1, 0, 0);
    device->UploadTextureCube(5, data.data(), 64, 4, 0, 1, 0);
    device->UploadTextureSubData2D(5, data.data(), 64, 0, 0, 0, 20000, 20000, 14);
    // The three calls use different format numbers, so each message can be traced to the 2D, cube
    // or sub-image path.
    EXPECT_TRUE(log.Contains("Format not supported: 90!"));
    EXPECT_TRUE(log.Contains("Format not supported: 0!"));
    EXPECT_TRUE(log.Contains("Format not supported: 14!"));
    EXPECT_TRUE(gl.uploads.empty());
}

TEST_F(GLES20TextureTest, ShortDataStopsAtTheFirstLevelThatDoesNotFit)
{
    std::vector<std::uint8_t> data = MakeLevels(8, 8, kTexFormatRGBA32, 4);
    // Enough for levels 0 and 1 (256 + 64 bytes) and half of level 2.
    data.resize(256 + 64 + 8);
    device->UploadTexture2D(5, kTexDim2D, data.data(), int(data.size()), 8, 8, kTexFormatRGBA32, 4, 0, 0);
    // Levels that fit before the data runs out stay uploaded; the failure does not take them back.
    EXPECT_EQ(gl.uploads.size(), 2u);
    // Level 2 would end at 320 + 16 = 336, which is past the 328 bytes given.
    EXPECT_TRUE(log.Contains("Texture data is too small (level 2 of 2 x 2 needs 16 bytes from offset 320, 328 given)"))
        << log.Console();

    // Short data for a conversion and a decode: nothing is read past it (ASan watches).
    for (const int format : {int(kTexFormatARGB32), int(kTexFormatDXT5), int(kTexFormatPVRTC_RGBA2)})
    {
        gl.uploads.clear();
        log.Clear();
        // The buffer is one byte short and allocated at exactly that length, so a read of the full
        // level would run off its end.
        std::vector<std::uint8_t> shortData(std::size_t(CalculateImageSize(16, 16, format) - 1));
        device->UploadTexture2D(5, kTexDim2D, shortData.data(), int(shortData.size()), 16, 16, format, 1, 0, 0);
        EXPECT_TRUE(gl.uploads.empty()) << format;
        EXPECT_TRUE(log.Contains("Texture data is too small")) << format;
    }
}

TEST_F(GLES20TextureTest, SizesBeyondThirtyTwoBitsAreRefused)
{
    struct SizeCase
    {
        int width, height, mipCount, format;
    };
    // A byte count held in 32 bits would go wrong here: 65536 x 65536 x 4 is 2 to the 34th and
    // wraps to 0, and 46341 squared is 2147488281, just above the largest int.
    const SizeCase cases[] = {
        {65536, 65536, 1, kTexFormatRGBA32}, // 16 GiB
        {46341, 46341, 1, kTexFormatAlpha8}, // decoded or not, its RGBA 32 buffer passes 2 GiB
        {0, 16, 1, kTexFormatRGBA32},
        {16, -4, 1, kTexFormatRGBA32},
        {16, 16, 0, kTexFormatRGBA32},
        {16, 16, 1000, kTexFormatRGBA32},
    };
    std::vector<std::uint8_t> data(1024);
    for (const SizeCase& c : cases)
    {
        log.Clear();
        device->UploadTexture2D(5, kTexDim2D, data.data(), int(data.size()), c.width, c.height, c.format, c.mipCount,
                                0, 0);
        EXPECT_TRUE(log.Contains("Texture size is out of range")) << c.width << " x " << c.height;
        // Taking the smaller side keeps a zero or negative dimension in play for the cube path.
        device->UploadTextureCube(5, data.data(), int(data.size()), std::min(c.width, c.height), c.format, c.mipCount, 0);
        // Sub-images take no level count, so the last two rows would be valid here: 16 x 16 RGBA32
        // is exactly the 1024 bytes at hand and would be uploaded.
        if (c.mipCount == 1)
            device->UploadTextureSubData2D(5, data.data(), int(data.size()), 0, 0, 0, c.width, c.height, c.format);
    }
    // This also covers the cube and sub-image calls, whose messages are not checked separately.
    EXPECT_TRUE(gl.uploads.empty());
}

// ---- Cube maps and sub-images --------------------------------------------------------------------------------
TEST_F(GLES20TextureTest, CubeFacesUploadInOrderEachFromItsOwnBytes)
{
    // 64 + 16 + 4 = 84 bytes for one face with its three levels. The device is given this size per
    // face, not the total of 504.
    const int faceBytes = int(CalculateImageSize(4, 4, kTexFormatARGB32) + CalculateImageSize(2, 2, kTexFormatARGB32) +
                              CalculateImageSize(1, 1, kTexFormatARGB32));
    std::vector<std::uint8_t> data(std::size_t(faceBytes) * 6);
    // All four channels of a pixel hold the face number, so the ARGB to RGBA conversion leaves it
    // readable.
    for (int face = 0; face < 6; ++face)
        std::fill(data.begin() + face * faceBytes, data.begin() + (face + 1) * faceBytes, std::uint8_t(face));
    device->UploadTextureCube(5, data.data(), faceBytes, 4, kTexFormatARGB32, 3, 0);
    // The six faces belong to one texture, so one bind serves all 18 uploads.
    EXPECT_EQ(gl.Count("glBindTexture(" + std::to_string(GL_TEXTURE_CUBE_MAP) + ", 5)"), 1);
    ASSERT_EQ(gl.uploads.size(), 18u);
    for (int face = 0; face < 6; ++face)
        for (int level = 0; level < 3; ++level)
        {
            // Uploads run through the levels of a face before going on to the next face.
            const RecordingGLES20Functions::Upload& upload = UploadAt(face * 3 + level);
            // GL numbers the six face targets consecutively from positive X.
            EXPECT_EQ(upload.target, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face));
            EXPECT_EQ(upload.level, level);
            EXPECT_EQ(upload.width, 4 >> level);
            EXPECT_EQ(upload.internalFormat, GL_RGBA);
            EXPECT_EQ(upload.pixels[0], face);
        }
    // A face size whose levels do not fit the face's bytes stops before reading the next face.
    gl.uploads.clear();
    // An 8 x 8 face needs 256 bytes. The buffer holds 504, so only a check against the 84 bytes of
    // the face itself catches this.
    device->UploadTextureCube(5, data.data(), faceBytes, 8, kTexFormatARGB32, 1, 0);
    EXPECT_TRUE(gl.uploads.empty());
    EXPECT_TRUE(log.Contains("Texture data is too small"));
}

TEST_F(GLES20TextureTest, SubImagesConvertAndGoToTheirRectangle)
{
    const std::uint8_t argb[8] = {40, 1, 2, 3, 80, 5, 6, 7};
    // Level 1, offset (2, 3), size 2 x 1: the same numbers must reappear in the recorded GL call.
    device->UploadTextureSubData2D(5, argb, 8, 1, 2, 3, 2, 1, kTexFormatARGB32);
    EXPECT_EQ(gl.Count("glTexSubImage2D(" + std::to_string(GL_TEXTURE_2D) + ", 1, 2, 3, 2, 1, " +
                       std::to_string(GL_RGBA) + ", " + std::to_string(GL_UNSIGNED_BYTE) + ", ptr)"), 1);
    ASSERT_EQ(gl.uploads.size(), 1u);
    // Alpha moves from the front of each pixel to its end: (40, 1, 2, 3) becomes (1, 2, 3, 40).
    EXPECT_EQ(gl.uploads[0].pixels, (std::vector<std::uint8_t>{1, 2, 3, 40, 5, 6, 7, 80}));

    // Short data and compressed sub-images are refused.
    device->UploadTextureSubData2D(5, argb, 7, 0, 0, 0, 2, 1, kTexFormatARGB32);
    EXPECT_TRUE(log.Contains("Texture data is too small"));
    // 8 bytes are exactly one DXT1 block, so the refusal comes from the format and not from the
    // size.
    const std::vector<std::uint8_t> dxt(8);
    device->UploadTextureSubData2D(5, dxt.data(), 8, 0, 0, 0, 4, 4, kTexFormatDXT1);
    EXPECT_TRUE(log.Contains("Format not supported: 10!"));
    // Still the one upload from the start of the test: neither refused call reached GL.
    EXPECT_EQ(gl.uploads.size(), 1u);
}

// ---- Read-back ---------------------------------------------------------------------------------------------------
class GLES20ReadbackTest : public GLES20TextureTest
{
protected:
    void SetUp() override
    {
        GLES20TextureTest::SetUp();
        // RGBA with unsigned bytes is the pair that ES 2.0 can read in any case, so the device is
        // offered no other read format.
        gl.integers[GL_IMPLEMENTATION_COLOR_READ_FORMAT] = GL_RGBA;
        gl.integers[GL_IMPLEMENTATION_COLOR_READ_TYPE] = GL_UNSIGNED_BYTE;
        // Pixel (x, y) of the framebuffer reads as (x * 8, y * 8, 255, 128).
        gl.readPixels = [](GLint x0, GLint y0, GLsizei width, GLsizei height, GLenum format, GLenum, void* pixels) {
            // A failed assertion only leaves this function and the pixels unwritten; the test
            // itself runs on.
            ASSERT_EQ(format, GLenum(GL_RGBA));
            std::uint8_t* out = static_cast<std::uint8_t*>(pixels);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x, out += 4)
                {
                    // Steps of 8 survive the cut to 5 or 6 bits, so positions can still be told
                    // apart in an RGB565 image.
                    out[0] = std::uint8_t((x0 + x) * 8);
                    out[1] = std::uint8_t((y0 + y) * 8);
                    out[2] = 255;
                    out[3] = 128;
                }
        };
    }
};

TEST_F(GLES20ReadbackTest, AnRGBA32ImageOfTheReadWidthIsReadDirectly)
{
    Image image(4, 4, kTexFormatRGBA32);
    std::memset(image.GetImageData(), 0, 64);
    // Reads 4 x 2 pixels from frame position (2, 3) into the image from row 1 on. The read is as
    // wide as the image, so its rows lie back to back in memory.
    ASSERT_TRUE(device->ReadbackImage(image, 2, 3, 4, 2, 0, 1));
    EXPECT_EQ(gl.Count("glPixelStorei(" + std::to_string(GL_PACK_ALIGNMENT) + ", 1)"), 1);
    // The single call covers both rows and writes straight into the image.
    EXPECT_EQ(gl.Calls("glReadPixels("), std::vector<std::string>{"glReadPixels(2, 3, 4, 2, " + std::to_string(GL_RGBA) +
                                                                  ", " + std::to_string(GL_UNSIGNED_BYTE) + ", ptr)"});
    const std::uint8_t* row1 = image.GetRowPtr(1);
    // Frame pixel (2, 3) reads as (2 * 8, 3 * 8, 255, 128).
    EXPECT_EQ(std::vector<int>(row1, row1 + 4), (std::vector<int>{16, 24, 255, 128}));
    EXPECT_EQ(image.GetRowPtr(0)[0], 0) << "row 0 is left alone";
}

TEST_F(GLES20ReadbackTest, AnRGB565ImageOfAnotherWidthGoesThroughRGBA32)
{
    Image image(8, 2, kTexFormatRGB565);
    std::memset(image.GetImageData(), 0, 32);
    // Frame pixels (0, 0) to (1, 1) go to columns 3 and 4 of the image. The read is narrower than
    // the image, so its rows do not lie back to back there.
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, 2, 2, 3, 0));
    EXPECT_EQ(gl.Count("glReadPixels(0, 0, 2, 2, " + std::to_string(GL_RGBA) + ", "), 1);
    const auto pixel = [&](int x, int y) {
        // Puts the 16-bit pixel together from its two bytes, low byte first.
        const std::uint8_t* p = image.GetRowPtr(y) + x * 2;
        return int(p[0] | p[1] << 8);
    };
    // Columns 2 and 5 lie on either side of the target rectangle and must keep their zeros.
    EXPECT_EQ(pixel(2, 0), 0);
    EXPECT_EQ(pixel(3, 0), 0x001F);                           // (0, 0, 255)
    // Frame pixel (1, 1): red 8 >> 3 is 1, green 8 >> 2 is 2 and blue 255 >> 3 is 31.
    EXPECT_EQ(pixel(4, 1), (1 << 11) | (2 << 5) | 0x1F);      // (8, 8, 255) in 5-6-5
    EXPECT_EQ(pixel(5, 0), 0);
}

TEST_F(GLES20ReadbackTest, ImageFormatsAndRectanglesThatCannotBeReadAreRefused)
{
    // The rectangle fits the image in these three cases, so the format alone causes the refusal.
    for (const int format : {int(kTexFormatARGB4444), int(kTexFormatRGBA4444), int(kTexFormatBGRA32)})
    {
        Image image(4, 4, format);
        EXPECT_FALSE(device->ReadbackImage(image, 0, 0, 4, 4, 0, 0)) << format;
    }
    Image image(4, 4, kTexFormatRGBA32);
    EXPECT_FALSE(device->ReadbackImage(image, 0, 0, 4, 4, 1, 0)) << "one column past the image";
    // Two rows from row 3 would end at 5, past the height of 4.
    EXPECT_FALSE(device->ReadbackImage(image, 0, 0, 2, 2, 0, 3));
    EXPECT_FALSE(device->ReadbackImage(image, 0, 0, 2, 2, -1, 0));
    EXPECT_FALSE(device->ReadbackImage(image, 0, 0, 5, 1, 0, 0));
    // An image without pixels has no room even for a 1 x 1 read.
    Image empty;
    EXPECT_FALSE(device->ReadbackImage(empty, 0, 0, 1, 1, 0, 0));
    // All refusals come before GL is asked for pixels.
    EXPECT_EQ(gl.Count("glReadPixels("), 0);
}

TEST_F(GLES20ReadbackTest, ARGB32AndAlpha8AreConvertedFromRGBA32)
{
    Image argb(2, 1, kTexFormatARGB32);
    ASSERT_TRUE(device->ReadbackImage(argb, 1, 1, 2, 1, 0, 0));
    // Frame pixels (1, 1) and (2, 1) have red 8 and 16; alpha 128 moves to the front of each.
    EXPECT_EQ(std::vector<int>(argb.GetImageData(), argb.GetImageData() + 8),
              (std::vector<int>{128, 8, 8, 255, 128, 16, 8, 255}));
    Image alpha(2, 1, kTexFormatAlpha8);
    ASSERT_TRUE(device->ReadbackImage(alpha, 0, 0, 2, 1, 0, 0));
    // The second pixel reads as (8, 0, 255, 128), so 128 can only have come from its alpha
    // channel.
    EXPECT_EQ(alpha.GetImageData()[1], 128);
}
} // namespace
