#include "Runtime/Graphics/ImageEncoding.h"

#include <png.h>

#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Utilities/File.h"

namespace
{
void AppendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    auto* buffer = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    buffer->insert(buffer->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// libpng reports errors by longjmp: nothing with a destructor may live in this
// frame, so the buffers are the caller's.
bool EncodePNG(int width, int height, int colorType, png_bytep* rows, std::vector<unsigned char>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, &AppendToBuffer, &FlushNothing);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool ConvertImageToPNGFile(const Image& image, const std::string& path)
{
    const int format = image.GetFormat();
    if (image.GetImageData() == nullptr || (format != kTexFormatRGB24 && format != kTexFormatRGBA32))
        return false;

    const int height = image.GetHeight();
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        rows[row] = const_cast<png_bytep>(image.GetImageData() + static_cast<size_t>(height - 1 - row) * image.GetRowBytes());

    std::vector<unsigned char> encoded;
    const int colorType = format == kTexFormatRGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    if (!EncodePNG(image.GetWidth(), height, colorType, rows.data(), &encoded))
        return false;
    return WriteFileBytes(encoded.data(), encoded.size(), path);
}
