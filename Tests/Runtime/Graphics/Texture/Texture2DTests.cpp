// Texture2D: a new texture, initialisation and its limits, uploads of
// power-of-two and other sizes (the scaled and the padded image), readability,
// pixel access and its messages, mip maps and the sampler settings it sends.
#include "TextureTestSupport.h"

#include <cstring>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using Texture2DTest = TextureFixture;

// Shared by the DXT1 and RGB 565 cases of the SetPixel test: being uncompressed is not enough for
// a format to be writable.
const char kUnsupportedWrite[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
} // namespace

TEST_F(Texture2DTest, ANewTextureIsAnEmptyReadablePowerOfTwoARGB32Texture)
{
    Texture2D& texture = MakeTexture();
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(texture.GetDimension(), kTexDimNone);
    EXPECT_EQ(texture.GetRawImageData(), nullptr);
    EXPECT_TRUE(texture.GetIsReadable());
    EXPECT_TRUE(texture.IsPowerOfTwoSize());
    // Both IDs exist before any upload. GetTextureID answers with the main one until a padded copy
    // has been uploaded under the secondary one.
    EXPECT_EQ(texture.GetTextureID(), texture.GetMainTextureID());
    EXPECT_NE(texture.GetMainTextureID(), texture.GetSecondaryTextureID());
    EXPECT_TRUE(texture.ShouldSkipReferenceScan());
}

TEST_F(Texture2DTest, InitTextureRefusesBadSizesAndFormatsWithTheirMessages)
{
    // One texture serves every case, so a refused call must leave it without a buffer for the next
    // check of GetRawImageData to hold.
    Texture2D& texture = MakeTexture();
    // 10001 is the first size past the limit: the 10000 used further down passes the range check
    // and is refused for its byte count instead.
    const struct
    {
        int width, height, format;
        const char* message;
    } cases[] = {
        {10001, 4, kTexFormatRGBA32, "Texture has out of range widht / height"},
        {4, -1, kTexFormatRGBA32, "Texture has out of range widht / height"},
        {4, 4, 14, "TextureFormat is invalid!"},
        {4, 4, 41, "TextureFormat is invalid!"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(texture.InitTexture(c.width, c.height, c.format, 0, 1)) << c.width << " " << c.format;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(texture.GetRawImageData(), nullptr);
    }
    // 10000 x 10000 RGBA 32 in 6 frames does not fit 32 bits: refused without a message.
    LogCapture log;
    // One frame takes 10000 * 10000 * 4 = 400,000,000 bytes, so six take 2,400,000,000, above the
    // signed 32-bit maximum of 2,147,483,647. Width, height and format are each valid, hence
    // neither of the messages above.
    EXPECT_FALSE(texture.InitTexture(10000, 10000, kTexFormatRGBA32, 0, 6));
    EXPECT_TRUE(log.Messages().empty());
    // No frames: nothing reaches the device.
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 0));
    // InitTexture accepts a frame count of zero, so the upload itself has to cope with a texture
    // that holds no image.
    texture.UploadTexture(false);
    EXPECT_TRUE(device.uploads.empty());
}

TEST_F(Texture2DTest, InitTextureSizesTheMipChainAndZeroesTheBuffer)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    // 4 x 4, 2 x 2 and 1 x 1 texels of four bytes: 64 + 16 + 4 = 84.
    EXPECT_EQ(texture.GetCompleteImageSize(), 84);
    EXPECT_EQ(texture.CountMipmaps(), 3);
    EXPECT_EQ(texture.GetDimension(), kTexDim2D);
    const std::vector<std::uint8_t> zero(84, 0);
    EXPECT_EQ(std::memcmp(texture.GetRawImageData(), zero.data(), 84), 0);
    EXPECT_FLOAT_EQ(texture.GetTexelSize().x, 0.25f);
}

TEST_F(Texture2DTest, APowerOfTwoTextureUploadsItsOwnPixelsOnTheMainID)
{
    Texture2D& texture = MakeGradientTexture(8, 4);
    texture.UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 1u);
    const RecordedUpload& upload = device.uploads[0];
    EXPECT_EQ(upload.texture, texture.GetMainTextureID());
    // The device is handed the texture's own buffer, not a converted or resized copy, because the
    // size is already a power of two.
    EXPECT_EQ(upload.source, texture.GetRawImageData());
    EXPECT_EQ(upload.width, 8);
    EXPECT_EQ(upload.height, 4);
    EXPECT_EQ(upload.format, kTexFormatRGBA32);
    // Flag 1 has the device make the storage. It comes with the first upload, and the repeat below
    // sends 0 because the size and format are unchanged.
    EXPECT_EQ(upload.flags, 1u);
    EXPECT_TRUE(texture.IsUploaded());
    EXPECT_FALSE(texture.IsSecondaryUploaded());
    EXPECT_EQ(texture.GetTextureID(), texture.GetMainTextureID());
    // A second upload updates the storage it made.
    texture.UploadTexture(false);
    EXPECT_EQ(device.uploads.back().flags, 0u);
}

// The scaled copy goes to the main ID so that coordinates from 0 to 1 cover the whole picture; the
// padded copy goes to the secondary ID and keeps texels one to one, with the picture in its lower
// 100 x 60 corner.
TEST_F(Texture2DTest, A100x60TextureUploadsAScaledAndAPaddedPowerOfTwoImage)
{
    Texture2D& texture = MakeGradientTexture(100, 60);
    EXPECT_FALSE(texture.IsPowerOfTwoSize());
    // Each side is rounded up on its own to the next power of two: 100 to 128 and 60 to 64.
    EXPECT_EQ(texture.GetGLWidth(), 128);
    EXPECT_EQ(texture.GetGLHeight(), 64);
    texture.UploadTexture(false);
    // The checks below rely on the order of the uploads: scaled first, padded second.
    ASSERT_EQ(device.uploads.size(), 2u);
    const RecordedUpload& scaled = device.uploads[0];
    const RecordedUpload& padded = device.uploads[1];
    EXPECT_EQ(scaled.texture, texture.GetMainTextureID());
    EXPECT_EQ(padded.texture, texture.GetSecondaryTextureID());
    for (const RecordedUpload* upload : {&scaled, &padded})
    {
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        EXPECT_EQ(upload->format, kTexFormatRGBA32);
        EXPECT_EQ(upload->dataSize, 128 * 64 * 4);
    }
    // The padded image holds the pixels as they are, the last column and row repeated.
    EXPECT_EQ(PixelAt(padded.data.data(), 128, 37, 21), PixelAt(texture.GetRawImageData(), 100, 37, 21));
    // Repeating the edge keeps filtering at the picture's border from blending in unrelated
    // colours.
    for (int x = 100; x < 128; ++x)
        EXPECT_EQ(PixelAt(padded.data.data(), 128, x, 10), PixelAt(padded.data.data(), 128, 99, 10)) << x;
    for (int y = 60; y < 64; ++y)
        EXPECT_EQ(PixelAt(padded.data.data(), 128, 5, y), PixelAt(padded.data.data(), 128, 5, 59)) << y;
    // The corner beyond both edges takes the last texel of the last row, so the repetition works
    // along both axes together.
    EXPECT_EQ(PixelAt(padded.data.data(), 128, 127, 63), PixelAt(texture.GetRawImageData(), 100, 99, 59));
    // The scaled image stretches the picture over the whole size.
    EXPECT_EQ(PixelAt(scaled.data.data(), 128, 0, 0), PixelAt(texture.GetRawImageData(), 100, 0, 0));
    EXPECT_EQ(PixelAt(scaled.data.data(), 128, 127, 63), PixelAt(texture.GetRawImageData(), 100, 99, 59));
    // The gradient's red equals its column, and column 64 of 128 lies at 64 * 100 / 128 = 50 in
    // the source. The tolerance of 1 leaves room for rounding in the filter.
    EXPECT_NEAR(PixelAt(scaled.data.data(), 128, 64, 0)[0], 50, 1);

    // With the padded copy uploaded, GetTextureID switches to the secondary ID, so whoever binds
    // it must scale texture coordinates to the used part.
    EXPECT_EQ(texture.GetTextureID(), texture.GetSecondaryTextureID());
    EXPECT_NE(texture.GetRawImageData(), nullptr);
    // The texel size follows the padded width of 128, not the picture's 100, to match the
    // coordinates used with the padded copy.
    EXPECT_FLOAT_EQ(texture.GetTexelSize().x, 1.0f / 128.0f);
    // Both IDs got their sampler settings.
    ASSERT_EQ(device.params.size(), 2u);
    EXPECT_EQ(device.params[0].texture, texture.GetMainTextureID());
    EXPECT_EQ(device.params[1].texture, texture.GetSecondaryTextureID());
}

TEST_F(Texture2DTest, NonPowerOfTwoMipLevelsComeFromTheNearestSourceLevel)
{
    Texture2D& texture = MakeGradientTexture(100, 60, true);
    // The source's smaller levels must be filled before the upload, since the padded chain takes
    // its levels from them.
    texture.RebuildMipMap();
    texture.UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 2u);
    const RecordedUpload& padded = device.uploads[1];
    // The longer side decides the count: 128, 64, 32, 16, 8, 4, 2 and 1 make eight levels.
    EXPECT_EQ(padded.mipCount, 8);
    EXPECT_EQ(padded.dataSize, int(CalculateImageMipMapSize(128, 64, kTexFormatRGBA32)));
    // Level 1 (64 x 32) holds source level 1 (50 x 30), padded.
    const std::uint8_t* level1 = padded.data.data() + 128 * 64 * 4;
    // Level 1 starts after the 24,000 bytes of the 100 x 60 level 0; in the padded chain it starts
    // after 32,768.
    const std::uint8_t* source1 = texture.GetRawImageData() + 100 * 60 * 4;
    EXPECT_EQ(PixelAt(level1, 64, 10, 10), PixelAt(source1, 50, 10, 10));
    // The far corner of the 64 x 32 level repeats texel (49, 29), the last one of the 50 x 30
    // source level.
    EXPECT_EQ(PixelAt(level1, 64, 63, 31), PixelAt(source1, 50, 49, 29));
}

TEST_F(Texture2DTest, CompressedNonPowerOfTwoTexturesPadTheirBlocksOrUploadThemDecoded)
{
    Texture2D& dxt = MakeTexture();
    // 12 x 4 texels are three DXT1 blocks of 8 bytes, 24 bytes in all. A non-zero fill tells
    // copied blocks from padding.
    ASSERT_TRUE(dxt.InitTexture(12, 4, kTexFormatDXT1, 0, 1));
    std::memset(dxt.GetRawImageData(), 0x5A, std::size_t(dxt.GetCompleteImageSize()));
    dxt.UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 2u);
    EXPECT_EQ(device.uploads[0].format, kTexFormatRGBA32); // the scaled copy: DXT is not decoded here
    const std::vector<std::uint8_t>& padded = device.uploads[1].data;
    ASSERT_EQ(padded.size(), 32u); // 16 x 4: four blocks
    // Compressed padding works in whole blocks: the three source blocks are copied and the fourth
    // stays zero, with no edge repeated as for plain pixels.
    for (std::size_t i = 0; i < padded.size(); ++i)
        ASSERT_EQ(padded[i], i < 24 ? 0x5A : 0) << i;

    // A PVRTC texture of another size (made from code) uploads its decoded
    // scaled copy; its padded copy stays empty.
    device.uploads.clear();
    Texture2D& pvrtc = MakeTexture();
    // 12 x 12 grows to 16 x 16, which at 4 bits per pixel is 16 * 16 / 2 = 128 bytes, the length
    // expected of the empty padded copy.
    ASSERT_TRUE(pvrtc.InitTexture(12, 12, kTexFormatPVRTC_RGB4, 0, 1));
    pvrtc.UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 2u);
    EXPECT_EQ(device.uploads[0].width, 16);
    EXPECT_EQ(device.uploads[1].data, std::vector<std::uint8_t>(128, 0));
}

TEST_F(Texture2DTest, ANonReadableTextureDropsItsPixelsAfterUpload)
{
    Texture2D& texture = MakeGradientTexture(100, 60);
    // Must be set before the upload: the upload is what frees the pixels of a texture that is not
    // readable.
    texture.SetIsReadable(false);
    texture.UploadTexture(false);
    EXPECT_EQ(texture.GetRawImageData(), nullptr);
    EXPECT_EQ(texture.GetCompleteImageSize(), 0);
    EXPECT_TRUE(texture.IsUploaded());

    LogCapture log;
    // A read without pixels logs the message and returns opaque white instead of failing.
    const ColorRGBAf color = texture.GetPixelBilinear(0, 0.5f, 0.5f);
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_TRUE(log.Contains("Texture 'gradient' is not readable, the texture memory can not be accessed from "
                             "scripts. You can make the texture readable in the Texture Import Settings."));
    LogCapture upload;
    // Nothing is left to send a second time, so the upload reports it and the texture needs new
    // pixels first.
    texture.UploadTexture(false);
    EXPECT_TRUE(upload.Contains("No Texture memory available to upload"));
}

TEST_F(Texture2DTest, ApplyMakingTheTextureUnreadableReleasesItsPixelsForGood)
{
    Texture2D& texture = MakeGradientTexture(4, 4);
    // The second argument makes the texture unreadable once the upload is done; the first asks for
    // the mip maps to be rebuilt.
    texture.Apply(true, true);
    EXPECT_FALSE(texture.GetIsReadable());
    EXPECT_TRUE(texture.ArePixelsReleased());
    EXPECT_EQ(texture.GetRawImageData(), nullptr);
    // Counted after Apply, which uploads by itself, so that only an upload made by the reload
    // could change the number.
    const size_t uploads = device.uploads.size();
    texture.ReloadToGfxDevice();
    EXPECT_EQ(device.uploads.size(), uploads);
}

TEST_F(Texture2DTest, ApplyOnAPVRTCTextureUploadsWithoutRebuildingMipMaps)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatPVRTC_RGB4, Texture2D::kMipmapMask, 1));
    LogCapture log;
    // Asking Apply for mip maps on a compressed texture skips the rebuild silently and still
    // uploads all four levels (8, 4, 2, 1); only the direct call to RebuildMipMap below logs a
    // message.
    texture.Apply(true, false);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(device.uploads.size(), 1u);
    EXPECT_EQ(device.uploads[0].format, kTexFormatPVRTC_RGB4);
    EXPECT_EQ(device.uploads[0].mipCount, 4);
    LogCapture rebuild;
    texture.RebuildMipMap();
    EXPECT_TRUE(rebuild.Contains("Rebuilding mipmaps of compressed textures is not supported"));
}

TEST_F(Texture2DTest, SetPixelRefusesFormatsFramesAndMissingDataWithTheirMessages)
{
    Texture2D& dxt = MakeTexture("dxt");
    ASSERT_TRUE(dxt.InitTexture(4, 4, kTexFormatDXT1, 0, 1));
    Texture2D& rgb565 = MakeTexture("rgb565");
    ASSERT_TRUE(rgb565.InitTexture(4, 4, kTexFormatRGB565, 0, 1));
    // Never initialised, so it has no buffer; its name is the one the message must quote.
    Texture2D& empty = MakeTexture("empty");
    Texture2D& rgba = MakeGradientTexture(4, 4);
    // The texture has a single frame, so 0 is the only valid index and the frames on both sides of
    // it, 1 and -1, are refused.
    const struct
    {
        Texture2D* texture;
        int frame;
        const char* message;
    } cases[] = {
        {&dxt, 0, kUnsupportedWrite},
        {&rgb565, 0, kUnsupportedWrite},
        {&rgba, 1, "SetPixel called on an undefined image (valid values are 0 - 0"},
        {&rgba, -1, "SetPixel called on an undefined image (valid values are 0 - 0"},
        {&empty, 0, "Texture 'empty' has no data"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        c.texture->SetPixel(c.frame, 1, 1, ColorRGBAf(1, 0, 0, 1));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // A refused write changes nothing: the RGB 565 texel keeps the zeros of InitTexture and the
    // RGBA one its gradient value.
    EXPECT_EQ(PixelAt(rgb565.GetRawImageData(), 4, 1, 1, 2), std::vector<std::uint8_t>(2, 0));
    EXPECT_EQ(PixelAt(rgba.GetRawImageData(), 4, 1, 1), std::vector<std::uint8_t>({1, 1, 2, 255}));
}

TEST_F(Texture2DTest, SetPixelWrapsByTheTextureWrapModeAndGetPixelBilinearReadsIt)
{
    Texture2D& texture = MakeGradientTexture(4, 4);
    // Repeating maps column -3 to -3 + 4 = 1; a plain remainder would stay negative and point
    // before the row. Channels are clamped and rounded: 1.2 gives 255, -0.1 gives 0 and 0.5 gives
    // 128.
    texture.SetPixel(0, -3, 0, ColorRGBAf(1.2f, -0.1f, 0.5f, 1.0f));
    EXPECT_EQ(PixelAt(texture.GetRawImageData(), 4, 1, 0), std::vector<std::uint8_t>({255, 0, 128, 255}));
    texture.GetSettings().m_WrapMode = kTexWrapClamp;
    // Clamping takes column 9 to the last one, 3.
    texture.SetPixel(0, 9, 0, ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(PixelAt(texture.GetRawImageData(), 4, 3, 0), std::vector<std::uint8_t>({0, 255, 0, 255}));
    // 0.25 * 4 = 1 falls exactly on column 1, written red above, with no half-texel shift; a shift
    // would mix in column 0 and lower the result.
    const ColorRGBAf read = texture.GetPixelBilinear(0, 0.25f, 0.0f);
    EXPECT_NEAR(read.r, 1.0f, 1e-6f);
    LogCapture log;
    texture.GetPixelBilinear(2, 0.0f, 0.0f);
    EXPECT_TRUE(log.Contains("GetPixelBilinear called on an undefined image (valid values are 0 - 0"));
}

TEST_F(Texture2DTest, ExtractionPicksTheCoveringMipLevelAndFailsWithoutPixels)
{
    // The larger of the two ratios decides: 256 / 64 = 4 gives level 2, although the height
    // already fits at level 0.
    EXPECT_EQ(CalculateMipLevelForSize(256, 64, 64, 64), 2);
    EXPECT_EQ(CalculateMipLevelForSize(100, 60, 128, 64), 0);
    // 100 / 13 is about 7.7, with a base-two logarithm near 2.94, which becomes 3 and is not cut
    // down to 2.
    EXPECT_EQ(CalculateMipLevelForSize(100, 60, 13, 60), 3);
    // A target larger than the texture stays at level 0, as there is no level below it.
    EXPECT_EQ(CalculateMipLevelForSize(4, 4, 16, 16), 0);

    Texture2D& texture = MakeGradientTexture(8, 8, true);
    texture.RebuildMipMap();
    // Exactly the size of level 1 of an 8 x 8 texture, so extraction can copy that level.
    Image half(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(texture.ExtractImage(half));
    // Level 1 as it is: no further filtering at equal size.
    EXPECT_EQ(PixelAt(half.GetImageData(), 4, 2, 1),
              PixelAt(texture.GetRawImageData() + 8 * 8 * 4, 4, 2, 1));

    Texture2D& empty = MakeTexture();
    LogCapture log;
    EXPECT_FALSE(empty.ExtractImage(half));
    EXPECT_TRUE(log.Contains("Texture is not accessible."));
}

TEST_F(Texture2DTest, ExtractionDecodesPVRTCAndRefusesOtherCompressedFormats)
{
    Texture2D& pvrtc = MakeTexture();
    // 8 x 8 at 4 bits per pixel is 32 bytes, four blocks of 8.
    ASSERT_TRUE(pvrtc.InitTexture(8, 8, kTexFormatPVRTC_RGB4, 0, 1));
    // Every block opaque white: colour B white, A white, modulation 0.
    for (int block = 0; block < 4; ++block)
    {
        // All blocks are alike with white at both ends, so neither the block order nor the
        // blending between neighbouring blocks can change the result.
        std::uint8_t* data = pvrtc.GetRawImageData() + block * 8;
        const std::uint8_t bytes[8] = {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
        std::memcpy(data, bytes, 8);
    }
    Image out(8, 8, kTexFormatRGBA32);
    ASSERT_TRUE(pvrtc.ExtractImage(out));
    EXPECT_EQ(PixelAt(out.GetImageData(), 8, 3, 5), std::vector<std::uint8_t>({255, 255, 255, 255}));

    Texture2D& dxt = MakeTexture();
    ASSERT_TRUE(dxt.InitTexture(8, 8, kTexFormatDXT5, 0, 1));
    EXPECT_FALSE(dxt.ExtractImage(out));
}

TEST_F(Texture2DTest, UnloadingDeletesBothDeviceTexturesAndTheIDsStay)
{
    Texture2D& texture = MakeGradientTexture(100, 60);
    texture.UploadTexture(false);
    texture.UnloadFromGfxDevice();
    // Main ID first, then secondary. The texture keeps both numbers after the device textures are
    // gone.
    EXPECT_EQ(device.deleted, std::vector<TextureID>({texture.GetMainTextureID(), texture.GetSecondaryTextureID()}));
    EXPECT_FALSE(texture.IsUploaded());
    // Without an uploaded padded copy the main ID is the answer again. The pixels go as well, even
    // though this texture is readable.
    EXPECT_EQ(texture.GetTextureID(), texture.GetMainTextureID());
    EXPECT_EQ(texture.GetRawImageData(), nullptr);
}

TEST_F(Texture2DTest, FinishLoadUploadsOnlyWhatTheModeAsksFor)
{
    Texture2D& empty = MakeTexture();
    // Without pixels no mode uploads, not even 4, which otherwise forces it.
    empty.FinishLoad(4);
    empty.FinishLoad(0);
    EXPECT_TRUE(device.uploads.empty());
    Texture2D& texture = MakeGradientTexture(4, 4);
    // Mode 2 uploads only a texture not yet on the device, so its repeat adds nothing, while mode
    // 4 uploads again regardless.
    texture.FinishLoad(2);
    EXPECT_EQ(device.uploads.size(), 1u);
    texture.FinishLoad(2);
    EXPECT_EQ(device.uploads.size(), 1u);
    texture.FinishLoad(4);
    EXPECT_EQ(device.uploads.size(), 2u);
}

// ---- Sampler settings -------------------------------------------------------------------------
TEST_F(Texture2DTest, AnisotropyFollowsTheQualityLevelsMode)
{
    Texture2D& texture = MakeGradientTexture(4, 4);
    texture.GetSettings().m_Aniso = 4;
    texture.UploadTexture(false);
    // A change of mode applies the settings of every live texture, those other
    // tests left alive included: read this texture's own.
    const auto sentFor = [&](TextureID id) {
        // Stays -1 when nothing was sent for the ID; otherwise the last settings sent win.
        int aniso = -1;
        for (const RecordedParams& sent : device.params)
            if (sent.texture == id)
                aniso = sent.aniso;
        return aniso;
    };
    // With the texture's own value of 4, mode 0 sends 1, mode 2 lifts it to 9 and mode 1 sends 4
    // as it is. Mode 1 comes last because the check after the loop sets it again and expects no
    // change.
    const struct
    {
        int mode, aniso;
    } cases[] = {{0, 1}, {2, 9}, {1, 4}};
    for (const auto& c : cases)
    {
        device.params.clear();
        Texture::SetAnisoLimit(c.mode);
        EXPECT_EQ(sentFor(texture.GetTextureID()), c.aniso) << c.mode;
    }
    device.params.clear();
    Texture::SetAnisoLimit(1);
    EXPECT_TRUE(device.params.empty());
    // Mode 1 uses the texture's own value, still capped: 20 is sent as 16.
    texture.GetSettings().m_Aniso = 20;
    texture.ApplySettings();
    EXPECT_EQ(sentFor(texture.GetTextureID()), 16);
}

TEST_F(Texture2DTest, ChangingTheFilterModeAppliesOnceAndFileValuesAreClamped)
{
    Texture2D& texture = MakeGradientTexture(4, 4);
    // The first call changes the mode and sends it at once; the second finds it unchanged and
    // sends nothing.
    texture.SetFilterMode(2);
    texture.SetFilterMode(2);
    ASSERT_EQ(device.params.size(), 1u);
    EXPECT_EQ(device.params[0].filter, 2);
    // Written past the setters, as loading does, so the range is enforced only by
    // CheckConsistency: 7 comes down to 2 and -1 up to 0.
    texture.GetSettings().m_FilterMode = 7;
    texture.GetSettings().m_WrapMode = -1;
    texture.CheckConsistency();
    EXPECT_EQ(texture.GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture.GetSettings().m_WrapMode, 0);
}

TEST_F(Texture2DTest, TheMasterTextureLimitReachesUploadsAndReloadsOnlyWhenAsked)
{
    Texture2D& texture = MakeGradientTexture(4, 4);
    // This texture's uploads: a reload reaches every texture of the process,
    // the built-in ones too once a test has made them.
    auto uploads = [&] {
        std::vector<RecordedUpload> own;
        for (const RecordedUpload& upload : device.uploads)
            if (upload.texture == texture.GetMainTextureID())
                own.push_back(upload);
        return own;
    };
    texture.UploadTexture(false);
    // The limit is stored for the whole process. The second argument asks for a reload, which
    // happens only if the value changes: repeating 1 with true uploads nothing.
    Texture::SetMasterTextureLimit(1, false);
    EXPECT_EQ(device.uploads.size(), 1u);
    Texture::SetMasterTextureLimit(1, true);
    EXPECT_EQ(device.uploads.size(), 1u);
    texture.UploadTexture(false);
    EXPECT_EQ(uploads().back().skipMipLevels, 1);
    // Going back to 0 is a change, so the reload makes the third upload, with flag 1 because the
    // storage is made anew. It also restores the limit for the tests that follow.
    Texture::SetMasterTextureLimit(0, true);
    ASSERT_EQ(uploads().size(), 3u);
    EXPECT_EQ(uploads().back().skipMipLevels, 0);
    EXPECT_EQ(uploads().back().flags, 1u);
}

namespace
{
// Keeps each notification in order; a UV scale is stored as the sum of its two parts, so 2 and 3
// are recorded as 5.
struct RecordingUser : TextureUser
{
    void SetMipBias(float bias) override { biases.push_back(bias); }
    void SetUVScale(float x, float y) override { scales.push_back(x + y); }
    std::vector<float> biases, scales;
};
} // namespace

TEST_F(Texture2DTest, UsersHearOfMipBiasAndUVScaleAndLeaveWhenTheTextureGoes)
{
    // Declared outside the block so that it outlives the texture and its list node can be examined
    // afterwards.
    RecordingUser user;
    {
        Texture2D& texture = MakeGradientTexture(4, 4);
        texture.AddUser(user);
        texture.GetSettings().m_MipBias = 0.5f;
        texture.ApplySettings();
        texture.SetUVScale(2.0f, 3.0f);
        // Exactly one entry each: adding the user sends nothing, and setting the UV scale does not
        // send the bias again.
        EXPECT_EQ(user.biases, std::vector<float>({0.5f}));
        EXPECT_EQ(user.scales, std::vector<float>({5.0f}));
        DestroyEngineObject(&texture);
        // The texture was the last one made; dropping its pointer keeps the fixture from
        // destroying it a second time.
        made.pop_back();
    }
    // The dying texture must unlink its users, or the node would still point into freed memory.
    EXPECT_FALSE(user.GetTextureUserNode().IsInList());
}
