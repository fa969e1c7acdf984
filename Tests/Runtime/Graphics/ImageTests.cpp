#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Tests/TestSupport/TemporaryFolderTest.h"

namespace
{
void FillRGBA(Image& image)
{
    std::uint8_t* pixel = image.GetImageData();
    for (int row = 0; row < image.GetHeight(); ++row)
        for (int column = 0; column < image.GetWidth(); ++column, pixel += 4)
        {
            pixel[0] = static_cast<std::uint8_t>(column);
            pixel[1] = static_cast<std::uint8_t>(row);
            pixel[2] = 200;
            pixel[3] = 99;
        }
}

bool ReadPNG(const std::string& path, png_image& header, std::vector<std::uint8_t>& rgb)
{
    std::memset(&header, 0, sizeof(header));
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str()))
        return false;
    header.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(header));
    return png_image_finish_read(&header, nullptr, rgb.data(), 0, nullptr) != 0;
}
} // namespace

TEST(Image, AllocatesForItsSizeAndNothingWhenEmpty)
{
    Image image(3, 2, kTexFormatRGBA32);
    EXPECT_NE(image.GetImageData(), nullptr);
    EXPECT_EQ(image.GetRowBytes(), 12);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);

    Image empty(0, 5, kTexFormatRGBA32);
    EXPECT_EQ(empty.GetImageData(), nullptr);
    EXPECT_EQ(empty.GetWidth(), 0);
}

TEST(Image, ReformatToRGBDropsAlphaAndKeepsPixels)
{
    Image image(3, 2, kTexFormatRGBA32);
    FillRGBA(image);
    ASSERT_TRUE(image.ReformatImage(3, 2, kTexFormatRGB24));
    EXPECT_EQ(image.GetFormat(), kTexFormatRGB24);
    EXPECT_EQ(image.GetRowBytes(), 9);
    const std::uint8_t* last = image.GetImageData() + 1 * 9 + 2 * 3;
    EXPECT_EQ(last[0], 2);
    EXPECT_EQ(last[1], 1);
    EXPECT_EQ(last[2], 200);

    // Resizing is not something this buffer does.
    EXPECT_FALSE(image.ReformatImage(4, 2, kTexFormatRGB24));
    EXPECT_EQ(image.GetWidth(), 3);
}

TEST(ImageReference, KeepsDataOnlyForAnImageFormatAndASize)
{
    std::uint8_t pixels[64] = {};
    EXPECT_NE(ImageReference(4, 4, 16, kTexFormatRGBA32, pixels).GetImageData(), nullptr);
    EXPECT_NE(ImageReference(4, 4, 16, kTexFormatBGRA32, pixels).GetImageData(), nullptr);
    for (const int format : {int(kTexFormatDXT1), int(kTexFormatAlpha16), 0, 14})
        EXPECT_EQ(ImageReference(4, 4, 16, format, pixels).GetImageData(), nullptr) << format;
    EXPECT_EQ(ImageReference(0, 4, 16, kTexFormatRGBA32, pixels).GetImageData(), nullptr);
    EXPECT_EQ(ImageReference(4, 4, 16, kTexFormatRGBA32, nullptr).GetImageData(), nullptr);
    Image dxt(4, 4, kTexFormatDXT1);
    EXPECT_EQ(dxt.GetImageData(), nullptr);
}

// One RGBA 32 pixel (200, 100, 50, 25) converted into each format, then back.
struct BlitCase
{
    int format;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> back; // RGBA 32 again
};

TEST(ImageReference, BlitConvertsBetweenFormatsByTheirChannelMasks)
{
    const std::uint8_t source[4] = {200, 100, 50, 25};
    // Narrowing rounds (200 of 255 is 24.3 of 31); widening spreads the range (24 of 31 is 197).
    const std::uint16_t rgb565 = std::uint16_t((24 << 11) | (25 << 5) | 6);
    const std::uint16_t argb4444 = std::uint16_t((1 << 12) | (12 << 8) | (6 << 4) | 3);
    const std::uint16_t rgba4444 = std::uint16_t((12 << 12) | (6 << 8) | (3 << 4) | 1);
    const BlitCase cases[] = {
        {kTexFormatRGBA32, {200, 100, 50, 25}, {200, 100, 50, 25}},
        {kTexFormatARGB32, {25, 200, 100, 50}, {200, 100, 50, 25}},
        {kTexFormatBGRA32, {50, 100, 200, 25}, {200, 100, 50, 25}},
        {kTexFormatRGB24, {200, 100, 50}, {200, 100, 50, 255}},
        {kTexFormatRGB565, {std::uint8_t(rgb565), std::uint8_t(rgb565 >> 8)}, {197, 101, 49, 255}},
        {kTexFormatARGB4444, {std::uint8_t(argb4444), std::uint8_t(argb4444 >> 8)}, {204, 102, 51, 17}},
        {kTexFormatRGBA4444, {std::uint8_t(rgba4444), std::uint8_t(rgba4444 >> 8)}, {204, 102, 51, 17}},
        // Alpha 8 keeps alpha; read back, its colour is white.
        {kTexFormatAlpha8, {25}, {255, 255, 255, 25}},
    };
    for (const BlitCase& c : cases)
    {
        std::uint8_t converted[4] = {0, 0, 0, 0};
        const int size = GetBytesPerPixel(c.format);
        ImageReference to(1, 1, size, c.format, converted);
        to.BlitImage(ImageReference(1, 1, 4, kTexFormatRGBA32, const_cast<std::uint8_t*>(source)));
        EXPECT_EQ(std::vector<std::uint8_t>(converted, converted + size), c.bytes) << c.format;
        std::uint8_t back[4] = {0, 0, 0, 0};
        ImageReference(1, 1, 4, kTexFormatRGBA32, back).BlitImage(to);
        EXPECT_EQ(std::vector<std::uint8_t>(back, back + 4), c.back) << c.format;
    }
}

TEST(ImageReference, BlitWritesTheOverlapAndHonoursEachPitch)
{
    // A 3 x 2 ARGB 32 source with 4 bytes of padding per row into a 2 x 3 RGBA 32 destination.
    std::uint8_t source[2 * 16];
    for (int i = 0; i < 32; ++i)
        source[i] = std::uint8_t(i);
    std::uint8_t destination[3 * 8];
    std::memset(destination, 0xEE, sizeof(destination));
    ImageReference to(2, 3, 8, kTexFormatRGBA32, destination);
    to.BlitImage(ImageReference(3, 2, 16, kTexFormatARGB32, source));
    EXPECT_EQ(std::vector<int>(destination, destination + 8), (std::vector<int>{1, 2, 3, 0, 5, 6, 7, 4}));
    EXPECT_EQ(std::vector<int>(destination + 8, destination + 12), (std::vector<int>{17, 18, 19, 16}));
    EXPECT_EQ(destination[16], 0xEE) << "the third row has no source";
    // An empty side does nothing.
    to.BlitImage(ImageReference(3, 2, 16, kTexFormatDXT1, source));
    EXPECT_EQ(destination[0], 1);
}

class ImageEncodingTest : public TemporaryFolderTest
{
};

TEST_F(ImageEncodingTest, WritesRGBWithTheLastStoredRowFirst)
{
    Image image(4, 3, kTexFormatRGBA32);
    FillRGBA(image);
    ASSERT_TRUE(image.ReformatImage(4, 3, kTexFormatRGB24));
    ASSERT_TRUE(ConvertImageToPNGFile(image, Path("shot.png")));

    png_image header;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(ReadPNG(Path("shot.png"), header, rgb));
    EXPECT_EQ(header.width, 4u);
    EXPECT_EQ(header.height, 3u);
    // File row 0 is stored row 2 (the top of a bottom-up image).
    EXPECT_EQ(rgb[0 * 12 + 1 * 3 + 0], 1);
    EXPECT_EQ(rgb[0 * 12 + 1 * 3 + 1], 2);
    EXPECT_EQ(rgb[2 * 12 + 3 * 3 + 1], 0);
    EXPECT_EQ(rgb[2 * 12 + 3 * 3 + 2], 200);
}

TEST_F(ImageEncodingTest, FailsForAnUnwritablePathOrAnEmptyImage)
{
    Image image(2, 2, kTexFormatRGBA32);
    FillRGBA(image);
    EXPECT_FALSE(ConvertImageToPNGFile(image, Path("missing/shot.png")));
    Image empty;
    EXPECT_FALSE(ConvertImageToPNGFile(empty, Path("empty.png")));
}
