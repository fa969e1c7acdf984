/*
 * Checks the JPEG and PNG decoders and the PNG encoder against small pictures whose bytes are
 * worked out by hand. Input files are built in memory by EncodeGreyJPEG and EncodePNG, or by
 * ConvertImageToPNGBuffer where the encoder is under test too, and decoders deliver into an
 * ImageTarget. Files hold the top row first while images hold the bottom row first, so most
 * expectations turn on which row ends up where. Lossy or gamma-corrected values are compared by
 * bounds, the others exactly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Tests/Runtime/Graphics/ImagePixelBytes.h"

namespace
{
// A target that makes an image of what the decoder asks for (or a wrong one).
class ImageTarget : public ImageDecodeTarget
{
public:
    ImageReference PrepareDecodedImage(int width, int height, std::int32_t format) override
    {
        // Each decode replaces the previous image, so one target can serve several decodes in a
        // test, but references to the earlier image die here. widthError makes the size differ
        // from the one asked for.
        image.reset(new Image(width + widthError, height, format));
        return *image;
    }
    std::unique_ptr<Image> image;
    int widthError = 0;
};

// Takes width x height bytes, top row first with no padding between rows, and returns a complete
// one-component JPEG file. Library errors end the process, because the standard libjpeg error
// handler exits.
std::vector<std::uint8_t> EncodeGreyJPEG(int width, int height, const std::vector<std::uint8_t>& grey)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer and size 0 makes libjpeg allocate the output itself; the caller
    // then has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults are chosen from in_color_space, so that must be set first; the quality is set
    // afterwards or the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // The cast only satisfies the non-const row type. next_scanline is advanced by
        // jpeg_write_scanlines, which also ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(&grey[info.next_scanline * std::size_t(width)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and size are final only after jpeg_finish_compress has flushed the output, and
    // destroying the compressor does not free them.
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

// pixels top row first, in the simplified API's format; colormap optional.
std::vector<std::uint8_t> EncodePNG(int width, int height, png_uint_32 format, const std::vector<std::uint8_t>& pixels,
                                    const std::vector<std::uint8_t>* colormap = nullptr, int colormapEntries = 0)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    image.colormap_entries = png_uint_32(colormapEntries);
    png_alloc_size_t size = 0;
    // With no memory given, this call only reports the size needed. The second call writes the
    // file and sets size to the bytes really used, hence the resize. A row stride of 0 means rows
    // without padding.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap ? colormap->data() : nullptr);
    std::vector<std::uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0,
                                          colormap ? colormap->data() : nullptr));
    bytes.resize(size);
    return bytes;
}

TEST(ImageDecoding, GreyJPEGBecomesRGBWithTheLastScanlineAtTheBottom)
{
    const std::vector<std::uint8_t> grey = {0, 0, 0, 255, 255, 255}; // top row black, bottom row white
    const std::vector<std::uint8_t> jpeg = EncodeGreyJPEG(3, 2, grey);
    ImageTarget target;
    ASSERT_TRUE(DecodeJPEGImage(jpeg.data(), jpeg.size(), target));
    ASSERT_EQ(target.image->GetFormat(), kTexFormatRGB24);
    ASSERT_EQ(target.image->GetWidth(), 3);
    for (int x = 0; x < 3; ++x)
    {
        // Row 0 of the image is the file's last scanline, the white one. The bounds of 250 and 5
        // leave room for JPEG loss even at quality 100.
        const std::vector<int> bottom = PixelAt(*target.image, x, 0);
        EXPECT_GE(bottom[0], 250);
        EXPECT_EQ(bottom[0], bottom[1]);
        EXPECT_EQ(bottom[1], bottom[2]);
        EXPECT_LE(PixelAt(*target.image, x, 1)[0], 5);
    }
    EXPECT_FALSE(DecodePNGImage(jpeg.data(), jpeg.size(), target));
}

TEST(ImageDecoding, BrokenEmptyAndRefusedInputsFailWithoutWriting)
{
    ImageTarget target;
    const std::uint8_t text[] = "not an image";
    EXPECT_FALSE(DecodeJPEGImage(nullptr, 0, target));
    EXPECT_FALSE(DecodeJPEGImage(text, sizeof(text), target));
    // Eight bytes are exactly the length of a PNG signature, so the refusal has to come from the
    // content and not from a short input.
    EXPECT_FALSE(DecodePNGImage(text, 8, target));

    // Truncated files end in a library error, not a hang or a read past the end.
    const std::vector<std::uint8_t> jpeg = EncodeGreyJPEG(16, 16, std::vector<std::uint8_t>(256, 90));
    const std::vector<std::uint8_t> png = EncodePNG(16, 16, PNG_FORMAT_RGB, std::vector<std::uint8_t>(768, 90));
    // Ten bytes end inside the JFIF header segment, which takes 18 after the two-byte start
    // marker; half the file ends somewhere later.
    for (const std::size_t cut : {std::size_t(10), jpeg.size() / 2})
        DecodeJPEGImage(jpeg.data(), cut, target); // may decode a grey remainder; must not crash
    EXPECT_FALSE(DecodePNGImage(png.data(), png.size() / 2, target));

    // A target of the wrong size is refused before any row is written.
    target.widthError = -1;
    EXPECT_FALSE(DecodeJPEGImage(jpeg.data(), jpeg.size(), target));
    EXPECT_FALSE(DecodePNGImage(png.data(), png.size(), target));
}

TEST(ImageDecoding, PNGGivesAlphaFirstPixels)
{
    // RGB without alpha (and without gAMA): alpha 255 in byte 0. The encoder
    // writes the last row first and the decoder puts it back at the top.
    Image rgb(1, 2, kTexFormatRGB24);
    const std::uint8_t pixels[6] = {10, 20, 30, 40, 50, 60};
    // One pixel of RGB 24 makes a row of 3 bytes, so the six bytes fill both rows: row 0 is 10,
    // 20, 30 and row 1 is 40, 50, 60.
    std::memcpy(rgb.GetImageData(), pixels, 6);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(ConvertImageToPNGBuffer(rgb, png));
    ImageTarget target;
    ASSERT_TRUE(DecodePNGImage(png.data(), png.size(), target));
    ASSERT_EQ(target.image->GetFormat(), kTexFormatARGB32);
    EXPECT_EQ(PixelAt(*target.image, 0, 0), (std::vector<int>{255, 10, 20, 30}));
    EXPECT_EQ(PixelAt(*target.image, 0, 1), (std::vector<int>{255, 40, 50, 60}));

    // A file with gAMA is corrected for a screen gamma of 2.0 (1 / 2.2 files get darker mid-tones).
    const std::vector<std::uint8_t> withGamma = EncodePNG(1, 1, PNG_FORMAT_RGB, {128, 128, 128});
    ASSERT_TRUE(DecodePNGImage(withGamma.data(), withGamma.size(), target));
    // Byte 1 is red, as alpha comes first. The exponent is 2.2 / 2.0 = 1.1, which takes 128 to
    // about 119.
    EXPECT_LT(PixelAt(*target.image, 0, 0)[1], 128);

    // A palette with transparency keeps each entry's alpha (0 and 255 are unchanged by gamma).
    const std::vector<std::uint8_t> palette = {255, 0, 0, 128, 0, 255, 0, 255};
    const std::vector<std::uint8_t> indices = {0, 1};
    const std::vector<std::uint8_t> paletted =
        EncodePNG(2, 1, PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, indices, &palette, 2);
    ASSERT_TRUE(DecodePNGImage(paletted.data(), paletted.size(), target));
    EXPECT_EQ(PixelAt(*target.image, 0, 0), (std::vector<int>{128, 255, 0, 0}));
    EXPECT_EQ(PixelAt(*target.image, 1, 0), (std::vector<int>{255, 0, 255, 0}));

    // Grey with alpha becomes RGB with that alpha.
    const std::vector<std::uint8_t> greyAlpha = {70, 9};
    const std::vector<std::uint8_t> gray = EncodePNG(1, 1, PNG_FORMAT_GA, greyAlpha);
    ASSERT_TRUE(DecodePNGImage(gray.data(), gray.size(), target));
    // Only alpha is compared, since the grey value goes through the gamma correction.
    EXPECT_EQ(PixelAt(*target.image, 0, 0)[0], 9);
}

TEST(ImageEncoding, ColourTypeFollowsTheFormatAndTheLastRowComesFirst)
{
    struct Case
    {
        std::int32_t format;
        int colorType;
    };
    for (const Case c : {Case{kTexFormatRGB565, PNG_COLOR_TYPE_RGB}, Case{kTexFormatRGB24, PNG_COLOR_TYPE_RGB},
                         Case{kTexFormatAlpha8, PNG_COLOR_TYPE_RGBA}, Case{kTexFormatARGB32, PNG_COLOR_TYPE_RGBA}})
    {
        Image image(2, 2, c.format);
        std::memset(image.GetImageData(), 0, std::size_t(image.GetRowBytes()) * 2);
        // All bits set reads as opaque white in each of the four formats, so the same two checks
        // below suit every case; row 0 stays zero to tell the rows apart.
        std::memset(image.GetRowPtr(1), 0xFF, std::size_t(image.GetRowBytes())); // the top row
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(ConvertImageToPNGBuffer(image, png)) << c.format;
        // Offset 25 is 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4 of width, 4 of
        // height and 1 of bit depth.
        EXPECT_EQ(png[25], c.colorType) << c.format; // IHDR colour type byte

        png_image header;
        std::memset(&header, 0, sizeof(header));
        header.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&header, png.data(), png.size()));
        // The output format has to be chosen between the begin and finish calls, and before
        // PNG_IMAGE_SIZE, which computes the buffer size from it.
        header.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(header));
        ASSERT_TRUE(png_image_finish_read(&header, nullptr, rgba.data(), 0, nullptr));
        EXPECT_EQ(rgba[0], 255) << c.format; // file row 0 is the image's last row
        EXPECT_EQ(rgba[3], 255) << c.format;
    }
    std::vector<std::uint8_t> png;
    // Alpha 16 has no PNG form here: the call fails and leaves the buffer empty.
    EXPECT_FALSE(ConvertImageToPNGBuffer(Image(2, 2, kTexFormatAlpha16), png));
    EXPECT_TRUE(png.empty());
}

TEST(ImageDecoding, TheErrorPictureIsARedSignOnWhite)
{
    const std::uint8_t* picture = GetDecodeErrorPictureRGB24();
    // The picture is 8 pixels wide with 3 bytes each. Green is the byte tested because it
    // separates red (0) from white (255), which a full red channel cannot do; pixel (3, 0) is
    // looked up at byte 10.
    const auto red = [&](int x, int y) { return picture[(y * 8 + x) * 3 + 1] == 0; };
    EXPECT_TRUE(red(3, 0) && red(4, 0) && !red(2, 0));
    EXPECT_FALSE(red(3, 2));
    EXPECT_TRUE(red(1, 6) && red(6, 5) && red(5, 7) && !red(7, 7));
    EXPECT_EQ(picture[0], 255);
}
} // namespace
