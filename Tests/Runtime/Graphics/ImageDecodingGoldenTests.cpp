// Decoded pictures as golden images: PVRTC 2 and 4 bits per pixel from
// blocks made here (colour gradients across the block grid, modulation
// patterns per block), and PNG and JPEG files encoded at run time from a
// drawn picture, all decoded on the CPU and compared by pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/PVRTCDecompressor.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
const int kSize = 64;

std::string GoldenPath(const char* name) { return std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/" + name + ".png"; }

// One block per grid position: colour A dark, colour B a hue by position,
// the modulation a diagonal ramp; stored in twiddled order (square grids:
// y bits even, x bits odd).
std::vector<std::uint8_t> MakePVRTC(bool twoBit)
{
    const int blocksX = kSize / (twoBit ? 8 : 4), blocksY = kSize / 4;
    std::vector<std::uint8_t> data(std::size_t(blocksX) * blocksY * 8);
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            int index = 0;
            const int shared = blocksX < blocksY ? 3 : 4; // log2 of the smaller side (8 or 16)
            for (int bit = 0; bit < shared; ++bit)
                index |= ((by >> bit) & 1) << (2 * bit) | ((bx >> bit) & 1) << (2 * bit + 1);
            index |= (blocksY >= blocksX ? by >> shared : bx >> shared) << (2 * shared);
            const std::uint32_t r = std::uint32_t(bx * 31 / (blocksX - 1)), g = std::uint32_t(by * 31 / (blocksY - 1));
            const std::uint32_t colorB = 0x8000u | r << 10 | g << 5 | 20u;
            const std::uint32_t colorA = 0x8000u | (2u << 10) | (2u << 5) | 8u;
            const std::uint32_t modulation = twoBit ? 0x0F0F3C3Cu ^ std::uint32_t(bx * 0x01010101u)
                                                    : 0xE4E4E4E4u ^ std::uint32_t((bx + by) & 3) * 0x55u;
            const std::uint32_t colors = (colorA & 0xFFFEu) | colorB << 16;
            for (int byte = 0; byte < 4; ++byte)
            {
                data[std::size_t(index) * 8 + byte] = std::uint8_t(modulation >> (8 * byte));
                data[std::size_t(index) * 8 + 4 + byte] = std::uint8_t(colors >> (8 * byte));
            }
        }
    return data;
}

// Circles and bars in RGB.
void DrawPicture(Image& image)
{
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            std::uint8_t* p = image.GetRowPtr(y) + x * 3;
            const int dx = x - 40, dy = y - 24;
            const bool inCircle = dx * dx + dy * dy < 300;
            p[0] = inCircle ? 230 : std::uint8_t(x * 4);
            p[1] = inCircle ? 200 : std::uint8_t(y * 4);
            p[2] = (x / 8 + y / 8) % 2 ? 40 : 160;
        }
}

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

class ImageDecodingGolden : public ::testing::Test
{
protected:
    TemporaryFolder folder;
};

TEST_F(ImageDecodingGolden, PVRTC4And2BitsPerPixel)
{
    for (const bool twoBit : {false, true})
    {
        const std::vector<std::uint8_t> data = MakePVRTC(twoBit);
        Image decoded(kSize, kSize, kTexFormatRGBA32);
        ASSERT_TRUE(DecompressPVRTC(twoBit ? kTexFormatPVRTC_RGB2 : kTexFormatPVRTC_RGB4, kSize, kSize, data.data(),
                                    std::int64_t(data.size()), kSize, kSize, decoded.GetImageData()));
        ExpectImageMatchesGolden(decoded, GoldenPath(twoBit ? "DecodedPVRTC2" : "DecodedPVRTC4"), folder.Path());
    }
}

TEST_F(ImageDecodingGolden, PNGAndJPEGFiles)
{
    Image picture(kSize, kSize, kTexFormatRGB24);
    DrawPicture(picture);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(ConvertImageToPNGBuffer(picture, png));
    ImageTarget target;
    ASSERT_TRUE(DecodePNGImage(png.data(), png.size(), target));
    Image fromPNG(kSize, kSize, kTexFormatRGBA32);
    fromPNG.BlitImage(*target.image);
    ExpectImageMatchesGolden(fromPNG, GoldenPath("DecodedPNG"), folder.Path());

    // The JPEG file: quality 75, file rows top first (the picture's last row).
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kSize;
    info.image_height = kSize;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = picture.GetRowPtr(kSize - 1 - int(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    const std::vector<std::uint8_t> jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    ASSERT_TRUE(DecodeJPEGImage(jpeg.data(), jpeg.size(), target));
    Image fromJPEG(kSize, kSize, kTexFormatRGBA32);
    fromJPEG.BlitImage(*target.image);
    ExpectImageMatchesGolden(fromJPEG, GoldenPath("DecodedJPEG"), folder.Path());
}
} // namespace
