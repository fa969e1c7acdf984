#pragma once
// The texture data formats: their numbers (stored in texture files), the
// predicates the texture code tests them with, and the size of one image in
// each. Sizes are 64-bit so that a damaged width or height cannot wrap them;
// callers that hand a size to GL check it against their own limits.

#include <cstdint>

enum TextureFormat : std::int32_t
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4, // bytes red, green, blue, alpha
    kTexFormatARGB32 = 5, // bytes alpha, red, green, blue
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatRGB24Alt = 8,
    kTexFormatAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatBGRA32 = 37, // bytes blue, green, red, alpha
    kTexFormatMaxValue = 40,
};

// 1 to 13 and 30 to 40.
bool IsValidTextureFormat(std::int32_t format);
// DXT, PVRTC, ETC, ATC and 38 to 40: every uncompressed-only path tests exactly this set.
bool IsCompressedTextureFormat(std::int32_t format);
// A format an ImageReference may carry pixels in: 1 to 8, 13 and 37.
bool IsImageTextureFormat(std::int32_t format);

// 0 for block formats and invalid numbers; 4 for BGRA 32.
int GetBytesPerPixel(std::int32_t format);
// width x bytes per pixel.
std::int64_t GetRowBytesFromWidthAndFormat(int width, std::int32_t format);
// Bytes of one image of width x height (block formats rounded up to whole
// blocks, PVRTC to its smallest image); 0 for a negative width or height.
std::int64_t CalculateImageSize(int width, int height, std::int32_t format);

// floor(log2(max(width, height, depth))) + 1; 1 for sizes below 2.
int CalculateMipMapCount(int width, int height, int depth);
// The bytes of levels 0 .. levels - 1 (each side halved per level, at least
// 1); 0 for an empty size or no levels.
std::int64_t CalculateMipMapsSize(int width, int height, std::int32_t format, int levels);
// The bytes of the full mip chain of width x height.
std::int64_t CalculateImageMipMapSize(int width, int height, std::int32_t format);
