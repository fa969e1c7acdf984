/*
 * Checks images and image references: allocation, format conversion, blitting, clipping, scaling,
 * single-pixel access, padding, mip maps, compressed block copies and writing PNG files. Pixels
 * are filled with values that encode their own position or byte index, so a wrong row, column,
 * pitch or channel order shows up as a wrong number. An ImageReference works on memory owned
 * elsewhere, either a local array or an Image, and many tests read the result straight from that
 * memory. Calls that must refuse their input are checked by their return value, by unchanged
 * memory or by the captured log.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Tests/Runtime/Graphics/ImagePixelBytes.h"
#include "Tests/TestSupport/TemporaryFolderTest.h"

namespace
{
// Stores the column in red and the row in green, so each pixel tells where it came from; blue 200
// and alpha 99 are constant. Needs a format of 4 bytes per pixel and rows without padding, because
// the pointer simply runs on from one row to the next.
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

// Reads a PNG file into RGB bytes, file row 0 first, with width * 3 bytes per row. Returns false
// if the file cannot be opened or decoded; on success header still holds the width and height for
// the caller.
bool ReadPNG(const std::string& path, png_image& header, std::vector<std::uint8_t>& rgb)
{
    std::memset(&header, 0, sizeof(header));
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str()))
        return false;
    // The format must be set after the begin call, which fills it from the file, and before
    // PNG_IMAGE_SIZE, which depends on it.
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
    // Pixel data starts on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);

    // A width of 0 leaves nothing to store, so no memory is given out even though the height is 5.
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
    // Pixel (2, 1) in the new layout: the row pitch has shrunk from 12 to 9 bytes, so it starts at
    // byte 15. Its red and green must still say column 2, row 1.
    const std::uint8_t* last = image.GetImageData() + 1 * 9 + 2 * 3;
    EXPECT_EQ(last[0], 2);
    EXPECT_EQ(last[1], 1);
    EXPECT_EQ(last[2], 200);

    // No image can have these: nothing changes.
    EXPECT_FALSE(image.ReformatImage(3, 2, kTexFormatDXT1));
    EXPECT_FALSE(image.ReformatImage(0, 2, kTexFormatRGB24));
    EXPECT_EQ(image.GetWidth(), 3);
}

TEST(ImageReference, KeepsDataOnlyForAnImageFormatAndASize)
{
    std::uint8_t pixels[64] = {};
    EXPECT_NE(ImageReference(4, 4, 16, kTexFormatRGBA32, pixels).GetImageData(), nullptr);
    EXPECT_NE(ImageReference(4, 4, 16, kTexFormatBGRA32, pixels).GetImageData(), nullptr);
    // Compressed, 16-bit alpha and unlisted format numbers all leave the reference without data,
    // so later calls see an empty image and never touch memory they cannot interpret.
    for (const int format : {int(kTexFormatDXT1), int(kTexFormatAlpha16), 0, 14})
        EXPECT_EQ(ImageReference(4, 4, 16, format, pixels).GetImageData(), nullptr) << format;
    EXPECT_EQ(ImageReference(0, 4, 16, kTexFormatRGBA32, pixels).GetImageData(), nullptr);
    EXPECT_EQ(ImageReference(4, 4, 16, kTexFormatRGBA32, nullptr).GetImageData(), nullptr);
    // An owning image follows the same rule as a reference: no data for a format it cannot hold.
    Image dxt(4, 4, kTexFormatDXT1);
    EXPECT_EQ(dxt.GetImageData(), nullptr);
}

// One RGBA 32 pixel (200, 100, 50, 25) converted into each format, then back.
struct BlitCase
{
    int format;
    // Expected bytes in memory order, as many as the format has per pixel.
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> back; // RGBA 32 again
};

TEST(ImageReference, BlitConvertsBetweenFormatsByTheirChannelMasks)
{
    const std::uint8_t source[4] = {200, 100, 50, 25};
    // Narrowing rounds (200 of 255 is 24.3 of 31); widening spreads the range (24 of 31 is 197).
    const std::uint16_t rgb565 = std::uint16_t((24 << 11) | (25 << 5) | 6);
    // Four-bit channels round the same way: 25, 200, 100 and 50 of 255 become 1, 12, 6 and 3 of
    // 15. Going back multiplies by 17, which gives 17, 204, 102 and 51.
    const std::uint16_t argb4444 = std::uint16_t((1 << 12) | (12 << 8) | (6 << 4) | 3);
    const std::uint16_t rgba4444 = std::uint16_t((12 << 12) | (6 << 8) | (3 << 4) | 1);
    // The 16-bit formats are listed low byte first. Formats without alpha come back with alpha
    // 255.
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
        // A single pixel makes the row pitch equal to the pixel size.
        ImageReference to(1, 1, size, c.format, converted);
        to.BlitImage(ImageReference(1, 1, 4, kTexFormatRGBA32, const_cast<std::uint8_t*>(source)));
        EXPECT_EQ(std::vector<std::uint8_t>(converted, converted + size), c.bytes) << c.format;
        std::uint8_t back[4] = {0, 0, 0, 0};
        // Converts the result of the first blit and not the original source, so the expected
        // values include the rounding loss of the narrower format.
        ImageReference(1, 1, 4, kTexFormatRGBA32, back).BlitImage(to);
        EXPECT_EQ(std::vector<std::uint8_t>(back, back + 4), c.back) << c.format;
    }
}

TEST(ImageReference, BlitWritesTheOverlapAndHonoursEachPitch)
{
    // A 3 x 2 ARGB 32 source with 4 bytes of padding per row into a 2 x 3 RGBA 32 destination.
    std::uint8_t source[2 * 16];
    // Each byte holds its own index. Pixel (0, 0) is bytes 0 to 3 with alpha first, and row 1
    // starts at 16, after 12 bytes of pixels and 4 of padding.
    for (int i = 0; i < 32; ++i)
        source[i] = std::uint8_t(i);
    std::uint8_t destination[3 * 8];
    // 0xEE occurs nowhere in the source, so it marks bytes the blit has not written.
    std::memset(destination, 0xEE, sizeof(destination));
    ImageReference to(2, 3, 8, kTexFormatRGBA32, destination);
    to.BlitImage(ImageReference(3, 2, 16, kTexFormatARGB32, source));
    // ARGB 0, 1, 2, 3 becomes RGBA 1, 2, 3, 0. The third source column, bytes 8 to 11, falls
    // outside the destination and must not spill into its next row.
    EXPECT_EQ(std::vector<int>(destination, destination + 8), (std::vector<int>{1, 2, 3, 0, 5, 6, 7, 4}));
    EXPECT_EQ(std::vector<int>(destination + 8, destination + 12), (std::vector<int>{17, 18, 19, 16}));
    EXPECT_EQ(destination[16], 0xEE) << "the third row has no source";
    // An empty side does nothing.
    to.BlitImage(ImageReference(3, 2, 16, kTexFormatDXT1, source));
    // A DXT1 reference holds no data, so the earlier result stays in place.
    EXPECT_EQ(destination[0], 1);
}

// Gives the PNG file tests the Path helper of the temporary folder fixture.
class ImageEncodingTest : public TemporaryFolderTest
{
};

TEST_F(ImageEncodingTest, WritesRGBWithTheLastStoredRowFirst)
{
    Image image(4, 3, kTexFormatRGBA32);
    FillRGBA(image);
    // Reducing to RGB before writing means the file can be compared byte for byte without alpha.
    ASSERT_TRUE(image.ReformatImage(4, 3, kTexFormatRGB24));
    ASSERT_TRUE(ConvertImageToPNGFile(image, Path("shot.png")));

    png_image header;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(ReadPNG(Path("shot.png"), header, rgb));
    EXPECT_EQ(header.width, 4u);
    EXPECT_EQ(header.height, 3u);
    // File row 0 is stored row 2 (the top of a bottom-up image).
    EXPECT_EQ(rgb[0 * 12 + 1 * 3 + 0], 1);
    // Green holds the stored row, so 2 here and 0 in the last file row prove the vertical flip;
    // red and blue show that columns and channels stay in order.
    EXPECT_EQ(rgb[0 * 12 + 1 * 3 + 1], 2);
    EXPECT_EQ(rgb[2 * 12 + 3 * 3 + 1], 0);
    EXPECT_EQ(rgb[2 * 12 + 3 * 3 + 2], 200);
}

TEST_F(ImageEncodingTest, FailsForAnUnwritablePathOrAnEmptyImage)
{
    Image image(2, 2, kTexFormatRGBA32);
    FillRGBA(image);
    // The subfolder is never created, so opening the file for writing fails.
    EXPECT_FALSE(ConvertImageToPNGFile(image, Path("missing/shot.png")));
    Image empty;
    EXPECT_FALSE(ConvertImageToPNGFile(empty, Path("empty.png")));
}

#include "Tests/TestSupport/LogCapture.h"

namespace
{
TEST(ImagePixels, SetPixelConvertsChannelsAndWrapsCoordinates)
{
    Image image(4, 2, kTexFormatRGBA32);
    std::memset(image.GetImageData(), 0, 32);
    // Channels are clamped to 0..1 before scaling: 1.2 gives 255 and -0.1 gives 0. Then 0.5 x 255
    // = 127.5 rounds up to 128.
    SetImagePixel(image, 0, 0, kTexWrapRepeat, ColorRGBAf(1.2f, -0.1f, 0.5f, 1.0f));
    EXPECT_EQ(PixelAt(image, 0, 0), (std::vector<int>{255, 0, 128, 255}));

    struct WrapCase
    {
        // The x asked for, the wrap mode, and the column that must be written.
        int x, wrap, column;
    };
    // Width is 4: repeating takes -3 to -3 + 4 = 1 and 9 to 9 - 8 = 1, while clamping takes them
    // to the edges 0 and 3.
    for (const WrapCase& c : {WrapCase{-3, kTexWrapRepeat, 1}, WrapCase{9, kTexWrapRepeat, 1},
                              WrapCase{-3, kTexWrapClamp, 0}, WrapCase{9, kTexWrapClamp, 3}})
    {
        // Cleared for each case, since the first two expect the same column and a leftover white
        // pixel would let the second one pass.
        std::memset(image.GetImageData(), 0, 32);
        SetImagePixel(image, c.x, 1, c.wrap, ColorRGBAf(1, 1, 1, 1));
        EXPECT_EQ(PixelAt(image, c.column, 1)[0], 255) << c.x << " wrap " << c.wrap;
    }
    // Extreme coordinates cannot overflow the wrap arithmetic.
    EXPECT_EQ(WrapImageCoordinate(std::int64_t(INT32_MIN) - 1, 4, kTexWrapRepeat), 3);
    EXPECT_EQ(WrapImageCoordinate(INT32_MAX, 4, kTexWrapClamp), 3);

    Image argb(1, 1, kTexFormatARGB32);
    SetImagePixel(argb, 0, 0, kTexWrapClamp, ColorRGBAf(1, 0, 0, 0.5f));
    EXPECT_EQ(PixelAt(argb, 0, 0), (std::vector<int>{128, 255, 0, 0}));
}

TEST(ImagePixels, UnsupportedFormatsLogAndReadWhite)
{
    LogCapture log;
    Image rgb565(2, 2, kTexFormatRGB565);
    // A known pattern in all 8 bytes shows whether the refused write touched the pixels.
    std::memset(rgb565.GetImageData(), 0x11, 8);
    SetImagePixel(rgb565, 0, 0, kTexWrapClamp, ColorRGBAf(0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, "
                             "RGBA32, RGB24 or Alpha8"));
    EXPECT_EQ(rgb565.GetImageData()[0], 0x11);

    // DXT blocks: no decoder here, so white and the message, never unwritten
    // memory.
    const std::uint8_t block[16] = {};
    EXPECT_EQ(GetImagePixel(block, 4, 4, kTexFormatDXT5, kTexWrapClamp, 1, 1), ColorRGBA8(255, 255, 255, 255));
    EXPECT_EQ(GetImagePixelBilinear(block, 4, 4, kTexFormatPVRTC_RGB4, kTexWrapClamp, 0.5f, 0.5f),
              ColorRGBAf(1, 1, 1, 1));
    // One message for each of the two reads. The message for writing lists fewer formats, so the
    // earlier SetImagePixel call does not add to this count.
    EXPECT_EQ(log.Count("Unsupported texture format - needs to be ARGB32, "
                        "RGBA32, BGRA32, RGB24, Alpha8 or DXT"),
              2);

    const std::uint8_t alpha[1] = {77};
    // Clamping takes (5, 5) to the only pixel. Alpha 8 has no colour, so it reads as white with
    // the stored alpha.
    EXPECT_EQ(GetImagePixel(alpha, 1, 1, kTexFormatAlpha8, kTexWrapClamp, 5, 5), ColorRGBA8(255, 255, 255, 77));
    const std::uint8_t bgra[4] = {1, 2, 3, 4};
    // With a width of 1 every repeated coordinate lands on column 0, -7 included; the stored blue,
    // green, red order is swapped on reading.
    EXPECT_EQ(GetImagePixel(bgra, 1, 1, kTexFormatBGRA32, kTexWrapRepeat, -7, 0), ColorRGBA8(3, 2, 1, 4));
}

TEST(ImagePixels, BilinearSamplesFromPixelCornersAndWraps)
{
    // 2 x 2 RGBA: red channel 0, 40 / 80, 120.
    const std::uint8_t pixels[16] = {0, 0, 0, 255, 40, 0, 0, 255, 80, 0, 0, 255, 120, 0, 0, 255};
    EXPECT_FLOAT_EQ(GetImagePixelBilinear(pixels, 2, 2, kTexFormatRGBA32, kTexWrapRepeat, 0, 0).r, 0.0f);
    // Coordinates scale by the image size without a half-pixel shift: 0.5 x 2 = 1 is exactly pixel
    // 1, so nothing is blended in.
    EXPECT_FLOAT_EQ(GetImagePixelBilinear(pixels, 2, 2, kTexFormatRGBA32, kTexWrapRepeat, 0.5f, 0).r, 40 / 255.0f);
    // 0.75: half way between pixel (1, 1) and the wrapped column and row 0.
    const float expected = ((120 + 80) / 2.0f + (40 + 0) / 2.0f) / 2.0f / 255.0f;
    // 0.75 x 2 = 1.5 on both axes, so all four pixels weigh the same: (0 + 40 + 80 + 120) / 4 =
    // 60, divided by 255.
    EXPECT_NEAR(GetImagePixelBilinear(pixels, 2, 2, kTexFormatRGBA32, kTexWrapRepeat, 0.75f, 0.75f).r, expected, 1e-6f);
    // NaN and huge coordinates give some pixel of the image, not a fault.
    const ColorRGBAf nan = GetImagePixelBilinear(pixels, 2, 2, kTexFormatRGBA32, kTexWrapRepeat, NAN, 1e30f);
    // Converting NaN or 1e30 directly to an integer is undefined in C++, so no particular pixel is
    // expected. A NaN result would fail both comparisons.
    EXPECT_GE(nan.r, 0.0f);
    EXPECT_LE(nan.r, 1.0f);
}

TEST(ImageReference, ClipCutsAtTheEdges)
{
    Image image(10, 10, kTexFormatRGB24);
    // Only 10 - 8 = 2 columns and rows remain of the 5 asked for.
    const ImageReference inside = image.ClipImage(8, 8, 5, 5);
    EXPECT_EQ(inside.GetWidth(), 2);
    EXPECT_EQ(inside.GetHeight(), 2);
    // The clipped reference points into the image's own memory, 264 bytes in, with no copy made;
    // it is valid only as long as that memory is.
    EXPECT_EQ(inside.GetImageData(), image.GetImageData() + 8 * 3 + 8 * 30);
    // Starting past the right edge leaves a width of 0 and no data.
    const ImageReference outside = image.ClipImage(12, 0, 5, 5);
    EXPECT_EQ(outside.GetWidth(), 0);
    EXPECT_EQ(outside.GetImageData(), nullptr);
}

TEST(ImageReference, BilinearHalvingAveragesBlocksAndAcrossFormatsTakesTheNearest)
{
    Image source(4, 2, kTexFormatRGBA32);
    const std::uint8_t reds[8] = {0, 10, 20, 30, 40, 50, 60, 70};
    for (int i = 0; i < 8; ++i)
    {
        std::uint8_t* p = source.GetImageData() + i * 4;
        p[0] = reds[i], p[1] = 0, p[2] = 0, p[3] = 255;
    }
    Image half(2, 1, kTexFormatRGBA32);
    half.BlitImage(source, ImageReference::kBlitBilinearScale);
    // The 2 added before dividing by 4 rounds to nearest: 102 / 4 gives 25 for the left block and
    // 182 / 4 gives 45 for the right one.
    EXPECT_EQ(PixelAt(half, 0, 0)[0], (0 + 10 + 40 + 50 + 2) / 4);
    EXPECT_EQ(PixelAt(half, 1, 0)[0], (20 + 30 + 60 + 70 + 2) / 4);

    // Upscaling maps the ends onto the ends.
    Image wide(7, 2, kTexFormatRGBA32);
    wide.BlitImage(source, ImageReference::kBlitBilinearScale);
    EXPECT_EQ(PixelAt(wide, 0, 0)[0], 0);
    EXPECT_EQ(PixelAt(wide, 6, 1)[0], 70);
    // The step is (4 - 1) / (7 - 1) = 0.5 source columns, so column 2 falls exactly on source
    // column 1, whose red is 10.
    EXPECT_EQ(PixelAt(wide, 2, 0)[0], 10);

    Image rgb(2, 1, kTexFormatRGB24);
    // Averaging would give 25 and 45 here as well, so the 50 and 70 below show that the nearest
    // pixel was taken.
    rgb.BlitImage(source, ImageReference::kBlitBilinearScale);
    // (i + 0.5) x 4 / 2: columns 1 and 3 of row 1 (0.5 x 2 / 1 = row 1).
    EXPECT_EQ(PixelAt(rgb, 0, 0), (std::vector<int>{50, 0, 0}));
    EXPECT_EQ(PixelAt(rgb, 1, 0), (std::vector<int>{70, 0, 0}));
}

TEST(Image, ReformatResizesAndPadRepeatsTheLastUsedPixels)
{
    Image image(3, 2, kTexFormatRGB24);
    for (int i = 0; i < 18; ++i)
        image.GetImageData()[i] = std::uint8_t(i);
    // Growing keeps the old pixels at their coordinates although the row pitch goes from 9 to 15
    // bytes; the new area holds nothing useful until it is padded.
    ASSERT_TRUE(image.ReformatImage(5, 4, kTexFormatRGB24));
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetRowBytes(), 15);
    PadImageBorder(image, 3, 2);
    // Only 3 x 2 pixels count as used. Right of them, row 0 repeats pixel (2, 0), bytes 6 to 8;
    // below them, column 1 repeats pixel (1, 1), bytes 12 to 14; the far corner repeats pixel (2,
    // 1).
    EXPECT_EQ(PixelAt(image, 4, 0), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(PixelAt(image, 3, 1), (std::vector<int>{15, 16, 17}));
    EXPECT_EQ(PixelAt(image, 1, 3), (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(PixelAt(image, 4, 3), (std::vector<int>{15, 16, 17}));
}

TEST(Image, MipMapsFollowEachOtherAndHalve)
{
    // 4 x 1 RGB: levels 2 x 1 and 1 x 1 right after the first.
    std::vector<std::uint8_t> chain(std::size_t(CalculateImageMipMapSize(4, 1, kTexFormatRGB24)), 0xEE);
    // Only the first level is supplied; the 9 bytes behind it start as 0xEE and must all be
    // overwritten.
    const std::uint8_t level0[12] = {0, 0, 0, 20, 20, 20, 40, 40, 40, 60, 60, 60};
    std::memcpy(chain.data(), level0, 12);
    CreateMipMap(chain.data(), 4, 1, 1, kTexFormatRGB24);
    // 12 + 6 + 3 bytes: the height stays at 1 while the width halves. Level 1 averages 0 with 20
    // and 40 with 60, and the last level averages those results, 10 and 50, to 30.
    EXPECT_EQ(chain.size(), 21u);
    EXPECT_EQ((std::vector<int>(chain.begin() + 12, chain.end())),
              (std::vector<int>{10, 10, 10, 50, 50, 50, 30, 30, 30}));
}
} // namespace

namespace
{
TEST(ImagePixels, BlocksReadRectanglesOrSayWhyNot)
{
    const std::uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; // 2 x 2
    ColorRGBAf out[4];
    ASSERT_TRUE(GetImagePixelBlock(rgb, 2, 2, kTexFormatRGB24, 0, 0, 2, 2, out));
    // The fourth output is pixel (1, 1), bytes 9 to 11, so pixels are delivered row by row; RGB 24
    // supplies alpha 255.
    EXPECT_EQ(out[3], ColorRGBA8(10, 11, 12, 255).ToColorRGBAf());
    LogCapture log;
    EXPECT_FALSE(GetImagePixelBlock(rgb, 2, 2, kTexFormatRGB24, 0, 0, 0, 1, out));
    EXPECT_TRUE(log.Contains("Width and height must be positive"));
    // Both tests fail: the last message formatted is the one logged.
    EXPECT_FALSE(GetImagePixelBlock(rgb, 2, 2, kTexFormatRGB24, -1, 1, 1, 2, out));
    EXPECT_TRUE(log.Contains("Texture rectangle is out of bounds (1 + 2 > 2)"));
    EXPECT_FALSE(log.Contains("(-1 < 0)"));
    EXPECT_FALSE(GetImagePixelBlock(rgb, 2, 2, kTexFormatDXT1, 0, 0, 1, 1, out));
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

TEST(Image, CompressedBlocksArePaddedIntoALargerLevel)
{
    // 8 x 4 DXT1 (2 blocks) into 16 x 8 (4 x 2 blocks), the rest zeroed.
    std::vector<std::uint8_t> source(16, 0xAB), destination(64, 0xCD);
    CopyCompressedImagePadded(kTexFormatDXT1, source.data(), std::int64_t(source.size()), 8, 4, destination.data(),
                              std::int64_t(destination.size()), 16, 8, true);
    // The first block row is 2 copied blocks of 8 bytes, then 2 zeroed ones; the whole second row
    // is zeroed. Starting from 0xCD separates zeroed bytes from bytes never written.
    for (std::size_t i = 0; i < destination.size(); ++i)
        ASSERT_EQ(destination[i], i < 16 ? 0xAB : 0) << i;

    // PVRTC is not stored in block rows; bytes short of whole block rows are not read.
    const struct
    {
        std::int32_t format;
        // The size claimed for the source. 8 x 4 pixels need 16 bytes in these formats, so 15 is
        // one byte short and 8 is a single block of the two.
        std::int64_t sourceSize;
    } refused[] = {{kTexFormatPVRTC_RGB4, 16}, {kTexFormatDXT1, 15}, {kTexFormatETC_RGB4, 8}};
    for (const auto& c : refused)
    {
        std::vector<std::uint8_t> untouched(64, 0xCD);
        CopyCompressedImagePadded(c.format, source.data(), c.sourceSize, 8, 4, untouched.data(),
                                  std::int64_t(untouched.size()), 16, 8, true);
        // A refused copy leaves the whole destination alone, including the part that would
        // otherwise be zeroed.
        EXPECT_EQ(untouched, std::vector<std::uint8_t>(64, 0xCD)) << c.format;
    }
}
} // namespace
