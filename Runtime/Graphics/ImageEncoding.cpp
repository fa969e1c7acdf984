/*
 * Turns an image into PNG bytes in memory and, if asked, writes them to a file. The pixels are
 * first blitted into a temporary RGB or RGBA image, whose rows are then handed to libpng from last
 * to first. libpng returns the compressed bytes through a callback that appends them to the
 * caller's vector. The file functions build on the buffer one, and the frame variant first
 * overwrites alpha in the caller's own pixels.
 */
#include "Runtime/Graphics/ImageEncoding.h"

#include <png.h>

#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelBlitter.h"
#include "Runtime/Utilities/File.h"

namespace
{
// libpng calls this many times, each time with the next piece of the file.
void AppendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    auto* buffer = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    buffer->insert(buffer->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// libpng reports errors by longjmp: nothing with a destructor may live in this
// frame, so the buffers are the caller's.
bool EncodePNG(int width, int height, int colorType, png_bytep* rows, std::vector<std::uint8_t>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // Both a missing info struct and a later libpng error end in this one clean-up.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, &AppendToBuffer, &FlushNothing);
    // Level 1 favours speed over file size.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Only the pointers are handed over, so the rows must stay alive until png_write_png is done.
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool ConvertImageToPNGBuffer(const ImageReference& source, std::vector<std::uint8_t>& out)
{
    out.clear();
    const bool rgb = source.GetFormat() == kTexFormatRGB24 || source.GetFormat() == kTexFormatRGB565;
    Image image(source.GetWidth(), source.GetHeight(), rgb ? kTexFormatRGB24 : kTexFormatRGBA32);
    // Zero bits marks a format the blitter cannot convert; float formats are refused as well.
    if (source.GetImageData() == nullptr || image.GetImageData() == nullptr ||
        GetBlitterPixelFormat(source.GetFormat()).bits == 0 || GetBlitterPixelFormat(source.GetFormat()).isFloat)
        return false;
    image.BlitImage(source);

    const int height = image.GetHeight();
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        rows[row] = image.GetRowPtr(height - 1 - row);
    out.reserve(4096);
    // A failed encode may have appended part of a file, which must not pass for a result.
    if (!EncodePNG(image.GetWidth(), height, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, rows.data(), &out))
        out.clear();
    return !out.empty();
}

bool ConvertImageToPNGFile(const ImageReference& image, const std::string& path)
{
    std::vector<std::uint8_t> encoded;
    return ConvertImageToPNGBuffer(image, encoded) && WriteFileBytes(encoded.data(), encoded.size(), path);
}

bool ConvertFrameToPNGFile(ImageReference& frame, const std::string& path)
{
    if (frame.GetFormat() == kTexFormatRGBA32)
    {
        for (int y = 0; y < frame.GetHeight(); ++y)
        {
            std::uint8_t* row = frame.GetRowPtr(y);
            // Alpha is the fourth byte of each pixel. This changes the caller's frame, not a copy.
            for (int x = 0; x < frame.GetWidth(); ++x)
                row[x * 4 + 3] = 255;
        }
    }
    return ConvertImageToPNGFile(frame, path);
}
