/*
 * Turns a rendered frame into an opaque PNG, decodes it and the stored golden back to RGBA, and
 * counts the pixels that differ. Both images pass through the same decoder, so file compression
 * does not matter. In rewrite mode the frame replaces the golden and nothing is compared.
 */
#include "Tests/TestSupport/GoldenImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"

std::vector<std::uint8_t> DecodePNGFile(const std::string& path, int& width, int& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format, so that has to be set first. Width and height are stored
    // only on success.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

void ExpectImageMatchesGolden(const Image& source, const std::string& goldenPath, const std::string& scratchFolder)
{
    Image frame(source.GetWidth(), source.GetHeight(), kTexFormatRGBA32);
    frame.BlitImage(source);
    if (std::getenv("OVANA_REWRITE_GOLDENS") != nullptr)
    {
        ASSERT_TRUE(ConvertFrameToPNGFile(frame, goldenPath));
        return;
    }
    // Without a slash, find_last_of returns npos and adding 1 wraps to 0, so the whole path serves
    // as the name.
    const std::string actual = scratchFolder + "/" + goldenPath.substr(goldenPath.find_last_of('/') + 1);
    ASSERT_TRUE(ConvertFrameToPNGFile(frame, actual));
    int goldenWidth = 0, goldenHeight = 0, actualWidth = 0, actualHeight = 0;
    const std::vector<std::uint8_t> expected = DecodePNGFile(goldenPath, goldenWidth, goldenHeight);
    const std::vector<std::uint8_t> drawn = DecodePNGFile(actual, actualWidth, actualHeight);
    ASSERT_FALSE(expected.empty()) << "no golden " << goldenPath;
    // A frame that could not be decoded has size 0 x 0 and stops here, before its pixels are
    // indexed.
    ASSERT_EQ(goldenWidth, actualWidth);
    ASSERT_EQ(goldenHeight, actualHeight);
    int translucent = 0;
    for (size_t i = 3; i < expected.size(); i += 4)
        translucent += expected[i] != 255;
    EXPECT_EQ(translucent, 0) << goldenPath << " is not opaque; rewrite it (tools/rewrite-goldens.sh)";
    int different = 0;
    for (size_t i = 0; i < expected.size(); i += 4)
        different += std::memcmp(&expected[i], &drawn[i], 4) != 0;
    EXPECT_EQ(different, 0) << "pixels differ from " << goldenPath << " (frame in " << actual << ")";
}
