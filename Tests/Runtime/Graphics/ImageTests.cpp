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
