/*
 * Checks the size, classification and mip arithmetic of texture formats with fixed numbers. The
 * image-size test runs a table of cases, the predicate test sweeps a range of format numbers, and
 * the mip test adds up whole chains. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/TextureFormat.h"

namespace
{
struct SizeCase
{
    int width, height, format;
    // 64 bits wide because the largest case does not fit an int.
    std::int64_t bytes;
};

TEST(TextureFormat, ImageSizesRoundBlocksUpAndKeepPVRTCMinimums)
{
    // Block formats round each side up: 5 x 5 in DXT5 covers 2 x 2 blocks of 16 bytes, so 64.
    // PVRTC never drops below 32 bytes, yet 32 x 16 at 2 bits is 1024 bits, the full 128 bytes.
    // Formats without a known size (38 and 14) and a negative width give 0.
    const SizeCase cases[] = {
        {1, 1, kTexFormatPVRTC_RGB4, 32},  {1, 1, kTexFormatPVRTC_RGB2, 32},  {8, 8, kTexFormatPVRTC_RGBA2, 32},
        {4, 4, kTexFormatPVRTC_RGBA4, 32}, {32, 16, kTexFormatPVRTC_RGB2, 128}, {1, 1, kTexFormatETC_RGB4, 8},
        {5, 5, kTexFormatDXT5, 64},        {5, 5, kTexFormatDXT1, 32},        {4, 4, kTexFormatATC_RGB4, 8},
        {4, 4, kTexFormatATC_RGBA8, 16},   {4, 4, 38, 0},                      {3, 2, kTexFormatRGB24, 18},
        {3, 2, kTexFormatBGRA32, 24},      {3, 2, kTexFormatARGBFloat, 96},    {3, 2, kTexFormatRGB565, 12},
        {3, 2, 14, 0},                     {-3, 2, kTexFormatRGBA32, 0},
        // Sizes that do not fit 32 bits stay exact.
        {65536, 65536, kTexFormatRGBA32, std::int64_t(1) << 34},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << " x " << c.height << " format " << c.format;
}

TEST(TextureFormat, PredicatesTestExactlyTheirNumbers)
{
    // Runs past both ends of the valid ranges, so the numbers just outside must be rejected too.
    for (int format = -1; format <= 42; ++format)
    {
        // 37 is left out on purpose: it lies between compressed formats but counts as an image
        // format below.
        const bool compressed = (format >= 10 && format <= 12) || (format >= 30 && format <= 36) ||
                                (format >= 38 && format <= 40);
        EXPECT_EQ(IsCompressedTextureFormat(format), compressed) << format;
        EXPECT_EQ(IsValidTextureFormat(format), (format >= 1 && format <= 13) || (format >= 30 && format <= 40))
            << format;
        EXPECT_EQ(IsImageTextureFormat(format), (format >= 1 && format <= 8) || format == 13 || format == 37) << format;
        if (format >= 10 && format != 13 && format != 37)
        {
            EXPECT_EQ(GetBytesPerPixel(format), 0) << format;
        }
    }
    EXPECT_EQ(GetBytesPerPixel(kTexFormatBGRA32), 4);
    EXPECT_EQ(GetRowBytesFromWidthAndFormat(7, kTexFormatRGB24), 21);
}
} // namespace

namespace
{
TEST(TextureFormat, MipChainsCountHalvingsDownToOnePixel)
{
    // The longer side decides: 256 halves eight times to reach 1, which makes 9 levels. For 100
    // the levels are 100, 50, 25, 12, 6, 3 and 1, so 7.
    EXPECT_EQ(CalculateMipMapCount(256, 64, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount(100, 60, 1), 7);
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatRGBA32), 64 + 16 + 4);
    // No levels, or a side of zero, add up to 0 bytes.
    EXPECT_EQ(CalculateMipMapsSize(4, 4, kTexFormatRGBA32, 0), 0);
    EXPECT_EQ(CalculateMipMapsSize(0, 4, kTexFormatRGBA32, 3), 0);
    // PVRTC levels keep their minimum size: 8 x 8 at 4 bits is 32 bytes on every small level.
    EXPECT_EQ(CalculateImageMipMapSize(8, 8, kTexFormatPVRTC_RGB4), 32 * 4);
}
} // namespace
