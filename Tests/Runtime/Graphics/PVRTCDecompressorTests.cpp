#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/PVRTCDecompressor.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
void AppendWord(std::vector<std::uint8_t>& data, std::uint32_t word)
{
    for (int byte = 0; byte < 4; ++byte)
        data.push_back(std::uint8_t(word >> (8 * byte)));
}

// blocks copies of one block: the modulation word and colours A and B (16-bit fields) with the mode flag.
std::vector<std::uint8_t> Blocks(int blocks, std::uint32_t modulation, std::uint32_t colorA, std::uint32_t colorB,
                                 bool mode)
{
    std::vector<std::uint8_t> data;
    for (int i = 0; i < blocks; ++i)
    {
        AppendWord(data, modulation);
        AppendWord(data, (colorA & 0xFFFEu) | (mode ? 1u : 0u) | (colorB << 16));
    }
    return data;
}

std::int64_t Size(const std::vector<std::uint8_t>& data) { return std::int64_t(data.size()); }

std::vector<int> Pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y)
{
    const std::uint8_t* p = &rgba[std::size_t(y * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(PVRTCDecompressor, FourEqualOpaqueBlocksDecodeToTheirColourEverywhere)
{
    const std::uint32_t opaque = 0x8000u | (31u << 10) | (0u << 5) | 31u; // (31, 0, 31)
    for (const std::uint32_t modulation : {0u, 0xFFFFFFFFu, 0x1B1B1B1Bu})
    {
        const std::vector<std::uint8_t> data = Blocks(4, modulation, opaque, opaque, false);
        std::vector<std::uint8_t> rgba(8 * 8 * 4, 7);
        ASSERT_TRUE(DecompressPVRTC(kTexFormatPVRTC_RGB4, 8, 8, data.data(), Size(data), 8, 8, rgba.data()));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(Pixel(rgba, 8, x, y), (std::vector<int>{255, 0, 255, 255})) << x << ", " << y;
    }
}

TEST(PVRTCDecompressor, TranslucentAlphaAndPunchThroughTransparency)
{
    // Colour B translucent with alpha bits 7 (0xE after the mask) and colour A the same: alpha 238.
    const std::uint32_t translucent = (7u << 12) | (0xFu << 8) | (0xFu << 4) | 0xFu;
    const std::vector<std::uint8_t> data = Blocks(4, 0, translucent, translucent, false);
    std::vector<std::uint8_t> rgba(8 * 8 * 4);
    ASSERT_TRUE(DecompressPVRTC(kTexFormatPVRTC_RGBA4, 8, 8, data.data(), Size(data), 8, 8, rgba.data()));
    EXPECT_EQ(Pixel(rgba, 8, 3, 3)[3], 238);

    // Mode flag set, modulation value 2 everywhere: every pixel transparent.
    const std::uint32_t opaque = 0x8000u | 0x7FFFu;
    const std::vector<std::uint8_t> punch = Blocks(4, 0xAAAAAAAAu, opaque, opaque, true);
    ASSERT_TRUE(DecompressPVRTC(kTexFormatPVRTC_RGBA4, 8, 8, punch.data(), Size(punch), 8, 8, rgba.data()));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(Pixel(rgba, 8, x, y)[3], 0);
}

TEST(PVRTCDecompressor, ModulationBlendsFromColourAToColourB)
{
    const std::uint32_t black = 0x8000u, white = 0xFFFFu;
    std::vector<std::uint8_t> rgba(16 * 8 * 4);
    // 2 bits per pixel, mode 0: a set bit is value 3 (all B), a clear bit value 0 (all A).
    const std::vector<std::uint8_t> allB = Blocks(4, 0xFFFFFFFFu, black, white, false);
    ASSERT_TRUE(DecompressPVRTC(kTexFormatPVRTC_RGB2, 16, 8, allB.data(), Size(allB), 16, 8, rgba.data()));
    EXPECT_EQ(Pixel(rgba, 16, 5, 2), (std::vector<int>{255, 255, 255, 255}));
    const std::vector<std::uint8_t> allA = Blocks(4, 0, black, white, false);
    ASSERT_TRUE(DecompressPVRTC(kTexFormatPVRTC_RGB2, 16, 8, allA.data(), Size(allA), 16, 8, rgba.data()));
    EXPECT_EQ(Pixel(rgba, 16, 5, 2), (std::vector<int>{0, 0, 0, 255}));
    // 4 bits per pixel, value 1 everywhere: weight 3 of 8.
    const std::vector<std::uint8_t> threeEighths = Blocks(4, 0x55555555u, black, white, false);
    std::vector<std::uint8_t> small(8 * 8 * 4);
    ASSERT_TRUE(
        DecompressPVRTC(kTexFormatPVRTC_RGB4, 8, 8, threeEighths.data(), Size(threeEighths), 8, 8, small.data()));
    EXPECT_EQ(Pixel(small, 8, 1, 6)[0], (255 * 3) >> 3);
}

TEST(PVRTCDecompressor, BlocksAreFoundInTwiddledOrder)
{
    // A 32 x 16 image at 2 bits per pixel has 4 x 4 blocks; block (3, 1) is at index 11
    // (y bit 0 to bit 0, x bits 0 and 1 to bits 1 and 3). Only that block is white.
    const std::uint32_t black = 0x8000u, white = 0xFFFFu;
    std::vector<std::uint8_t> data;
    for (int index = 0; index < 16; ++index)
    {
        const std::vector<std::uint8_t> block = Blocks(1, 0, index == 11 ? white : black, index == 11 ? white : black,
                                                       false);
        data.insert(data.end(), block.begin(), block.end());
    }
    std::vector<std::uint8_t> rgba(32 * 16 * 4);
    ASSERT_TRUE(DecompressPVRTC(kTexFormatPVRTC_RGBA2, 32, 16, data.data(), Size(data), 32, 16, rgba.data()));
    // The centre of block (3, 1) takes that block's colour alone.
    EXPECT_EQ(Pixel(rgba, 32, 28, 6), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(rgba, 32, 12, 6), (std::vector<int>{0, 0, 0, 255}));
}

TEST(PVRTCDecompressor, OtherFormatsAndSizesAreRefusedAndNothingIsWritten)
{
    const std::vector<std::uint8_t> data(64, 0x55);
    std::vector<std::uint8_t> rgba(8 * 8 * 4, 7);
    for (const int format : {int(kTexFormatDXT1), int(kTexFormatETC_RGB4), int(kTexFormatATC_RGBA8),
                             int(kTexFormatRGBA32), 34, 29})
        EXPECT_FALSE(DecompressPVRTC(format, 8, 8, data.data(), Size(data), 8, 8, rgba.data())) << format;
    EXPECT_FALSE(DecompressPVRTC(kTexFormatPVRTC_RGB4, 6, 8, data.data(), Size(data), 8, 8, rgba.data()))
        << "not a power of two";
    EXPECT_FALSE(DecompressPVRTC(kTexFormatPVRTC_RGB4, 8, 8, nullptr, 32, 8, 8, rgba.data()));
    // Short data: 16 x 16 at 4 bits needs 4 x 4 blocks (128 bytes); 64 are given.
    EXPECT_FALSE(DecompressPVRTC(kTexFormatPVRTC_RGB4, 16, 16, data.data(), Size(data), 16, 16, rgba.data()));
    EXPECT_FALSE(DecompressPVRTC(kTexFormatPVRTC_RGB2, 16, 8, data.data(), 31, 16, 8, rgba.data()));
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatDXT5, 8, 8, 0, data.data(), Size(data), 8, 8, rgba.data()));
    for (const std::uint8_t byte : rgba)
        ASSERT_EQ(byte, 7);
}

TEST(PVRTCDecompressor, SmallImagesReadOnlyTheirMinimumGrid)
{
    // A 1 x 1 level still has its 2 x 2 blocks (32 bytes); the decoder reads no more (ASan watches).
    for (const int format : {int(kTexFormatPVRTC_RGB2), int(kTexFormatPVRTC_RGBA4)})
    {
        const std::vector<std::uint8_t> data(std::size_t(CalculateImageSize(1, 1, format)), 0x3C);
        std::vector<std::uint8_t> rgba(4);
        EXPECT_TRUE(DecompressPVRTC(format, 1, 1, data.data(), Size(data), 4, 4, rgba.data()));
        const std::vector<std::uint8_t> wide(std::size_t(CalculateImageSize(64, 4, format)), 0x3C);
        std::vector<std::uint8_t> row(64 * 4 * 4);
        EXPECT_TRUE(DecompressPVRTC(format, 64, 4, wide.data(), Size(wide), 64, 4, row.data()));
    }
}
} // namespace
