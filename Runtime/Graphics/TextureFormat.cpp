/*
 * Classifies texture format numbers and works out how many bytes their pixels, images and mip
 * chains take. The predicates test ranges of the enum, so they depend on the order of its numbers.
 * A chain's size is the sum of CalculateImageSize over its levels, which uses block arithmetic for
 * block formats and GetBytesPerPixel for the others. No state is kept and no error is reported: an
 * unknown format simply has size 0.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include <algorithm>

namespace
{
// Bytes per pixel by format number; block formats and gaps hold 0 (BGRA 32
// too: the query answers it apart).
const std::uint8_t kBytesPerPixel[kTexFormatMaxValue + 1] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, // 0 to 13
};
} // namespace

bool IsValidTextureFormat(std::int32_t format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGBA4444) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatMaxValue);
}

bool IsCompressedTextureFormat(std::int32_t format)
{
    // BGRA 32 is number 37, in the middle of the compressed numbers, so the set takes three
    // ranges.
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
           (format > kTexFormatBGRA32 && format <= kTexFormatMaxValue);
}

bool IsImageTextureFormat(std::int32_t format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGB24Alt) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

int GetBytesPerPixel(std::int32_t format)
{
    if (format == kTexFormatBGRA32)
        return 4;
    // The range test comes first because the format indexes the table directly.
    return format >= 0 && format <= kTexFormatMaxValue ? kBytesPerPixel[format] : 0;
}

std::int64_t GetRowBytesFromWidthAndFormat(int width, std::int32_t format)
{
    return std::int64_t(width) * GetBytesPerPixel(format);
}

std::int64_t CalculateImageSize(int width, int height, std::int32_t format)
{
    if (width < 0 || height < 0)
        return 0;
    const std::int64_t w = width, h = height;
    // A started block counts as a whole one: 5 x 5 pixels take 2 x 2 = 4 blocks, which is 32 bytes
    // in DXT1.
    const std::int64_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4: return blocks * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8: return blocks * 16;
    case kTexFormatPVRTC_RGB4:
    // Four bits a pixel with each side raised to at least 8, so a 4 x 4 level counts as 8 x 8 and
    // takes 32 bytes.
    case kTexFormatPVRTC_RGBA4: return (std::max<std::int64_t>(w, 8) * std::max<std::int64_t>(h, 8) * 4 + 7) / 8;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2: return (std::max<std::int64_t>(w, 16) * std::max<std::int64_t>(h, 8) * 2 + 7) / 8;
    case kTexFormatETC_RGB4: return (std::max<std::int64_t>(w, 4) * std::max<std::int64_t>(h, 4) * 4 + 7) / 8;
    case 38:
    case 39:
    case 40: return 0;
    default: return w * GetBytesPerPixel(format) * h;
    }
}

int CalculateMipMapCount(int width, int height, int depth)
{
    const int largest = std::max(std::max(width, height), depth);
    int levels = 1;
    // A side of 256 gives 9 levels, since 256 >> 8 is 1 and 256 >> 9 is 0. The bound of 32 is
    // tested first because shifting a 32-bit int by 32 is undefined.
    while (levels < 32 && (largest >> levels) > 0)
        ++levels;
    return levels;
}

std::int64_t CalculateMipMapsSize(int width, int height, std::int32_t format, int levels)
{
    if (width <= 0 || height <= 0 || levels < 1)
        return 0;
    std::int64_t size = 0;
    // For 4 x 4 in RGBA 32, three levels add up to 64 + 16 + 4 = 84 bytes.
    for (int level = 0; level < levels && level < 32; ++level)
        size += CalculateImageSize(std::max(width >> level, 1), std::max(height >> level, 1), format);
    return size;
}

std::int64_t CalculateImageMipMapSize(int width, int height, std::int32_t format)
{
    return CalculateMipMapsSize(width, height, format, CalculateMipMapCount(width, height, 1));
}
