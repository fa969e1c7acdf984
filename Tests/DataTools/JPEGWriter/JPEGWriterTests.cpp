// The JPEG writer's files read back through the engine's decoder in each
// layout, with the frame marker that layout stands for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "DataTools/JPEGWriter/JPEGWriter.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"

namespace
{
class ImageTarget : public ImageDecodeTarget
{
public:
    ImageReference PrepareDecodedImage(int width, int height, std::int32_t format) override
    {
        image.reset(new Image(width, height, format));
        return *image;
    }
    std::unique_ptr<Image> image;
};

// The first start-of-frame marker's second byte (0xC0 baseline, 0xC2
// progressive), its component count and, when asked, where it starts.
void FindFrame(const std::vector<std::uint8_t>& file, int& marker, int& components, std::size_t* at = nullptr)
{
    marker = components = -1;
    for (std::size_t i = 2; i + 9 < file.size();)
    {
        if (file[i] != 0xFF)
            return;
        const int code = file[i + 1];
        const std::size_t length = std::size_t(file[i + 2]) << 8 | file[i + 3];
        if (code >= 0xC0 && code <= 0xC3)
        {
            marker = code;
            components = file[i + 9];
            if (at != nullptr)
                *at = i;
            return;
        }
        i += 2 + length;
    }
}

TEST(JPEGWriter, EachLayoutDecodesToItsPictureWithItsFrameMarker)
{
    const struct
    {
        JPEGLayout layout;
        int marker;
        int components;
    } cases[] = {
        {JPEGLayout::kBaseline, 0xC0, 3},
        {JPEGLayout::kProgressive, 0xC2, 3},
        {JPEGLayout::kGreyscale, 0xC0, 1},
    };
    const int width = 19, height = 11;
    for (const auto& c : cases)
    {
        // Left half dark, right half light, in every channel: survives
        // quantisation and subsampling, and shows a mirrored or flipped image.
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < c.components; ++k)
                    pixels.push_back(x < width / 2 ? 30 : 220);
        std::vector<std::uint8_t> file;
        ASSERT_TRUE(WriteJPEG(c.layout, width, height, pixels.data(), 90, file)) << c.marker;
        int marker = 0, components = 0;
        FindFrame(file, marker, components);
        EXPECT_EQ(marker, c.marker);
        EXPECT_EQ(components, c.components);

        ImageTarget target;
        ASSERT_TRUE(DecodeJPEGImage(file.data(), file.size(), target)) << c.marker;
        ASSERT_EQ(target.image->GetWidth(), width);
        ASSERT_EQ(target.image->GetHeight(), height);
        const std::uint8_t* data = target.image->GetImageData();
        const int rowBytes = target.image->GetRowBytes();
        for (int y : {0, height - 1})
        {
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(data[y * rowBytes + 1 * 3 + k], 30, 12) << c.marker << " row " << y;
                EXPECT_NEAR(data[y * rowBytes + (width - 2) * 3 + k], 220, 12) << c.marker << " row " << y;
            }
        }
    }
}

TEST(JPEGWriter, NoPictureIsRefused)
{
    const std::uint8_t pixel[3] = {};
    std::vector<std::uint8_t> file{1, 2, 3};
    EXPECT_FALSE(WriteJPEG(JPEGLayout::kBaseline, 0, 4, pixel, 75, file));
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(WriteJPEG(JPEGLayout::kBaseline, 1, 1, nullptr, 75, file));
    // Beyond the format's 65500 limit the library reports an error, which
    // must come back as a refusal instead of ending the process.
    std::vector<std::uint8_t> wide(3 * 70000);
    EXPECT_FALSE(WriteJPEG(JPEGLayout::kBaseline, 70000, 1, wide.data(), 75, file));
    EXPECT_TRUE(file.empty());
}
// A damaged frame header can declare any size; past 8192 x 8192 pixels the
// decoder refuses the file before it sets memory aside or asks for an image.
TEST(JPEGWriter, AFrameDeclaringTooManyPixelsIsRefusedBeforeAnyImageIsMade)
{
    class CountingTarget : public ImageDecodeTarget
    {
    public:
        ImageReference PrepareDecodedImage(int, int, std::int32_t) override
        {
            ++asked;
            return ImageReference();
        }
        int asked = 0;
    };
    const struct
    {
        JPEGLayout layout;
        int width, height;
    } cases[] = {
        {JPEGLayout::kProgressive, 8193, 8192},
        {JPEGLayout::kProgressive, 65535, 65535},
        {JPEGLayout::kBaseline, 8192, 8193},
        {JPEGLayout::kGreyscale, 65535, 2000},
    };
    for (const auto& c : cases)
    {
        const int components = c.layout == JPEGLayout::kGreyscale ? 1 : 3;
        std::vector<std::uint8_t> pixels(16 * 16 * components, 128), file;
        ASSERT_TRUE(WriteJPEG(c.layout, 16, 16, pixels.data(), 90, file));
        int marker = 0, found = 0;
        std::size_t at = 0;
        FindFrame(file, marker, found, &at);
        ASSERT_GE(marker, 0xC0);
        file[at + 5] = std::uint8_t(c.height >> 8);
        file[at + 6] = std::uint8_t(c.height);
        file[at + 7] = std::uint8_t(c.width >> 8);
        file[at + 8] = std::uint8_t(c.width);
        CountingTarget target;
        EXPECT_FALSE(DecodeJPEGImage(file.data(), file.size(), target)) << c.width << " x " << c.height;
        EXPECT_EQ(target.asked, 0) << c.width << " x " << c.height;
    }
}
} // namespace
