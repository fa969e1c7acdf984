#pragma once
// The pixel blitter: converts rows of pixels between formats described by
// their bit count and channel masks. The image layer describes each texture
// format to it (GetBlitterPixelFormat) and asks it to convert whole images.

#include <cstdint>

struct BlitterPixelFormat
{
    int bits = 0; // 0: the format has no description and is never converted
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    // The intensity-plus-alpha form (alpha 8): colour reads as white.
    bool intensity = false;
    // Floating-point channels; the blitter here converts integer formats only.
    bool isFloat = false;
};

struct BlitterSurface
{
    int width;
    int height;
    int pitch;
    BlitterPixelFormat format;
    std::uint8_t* data;
};

// The description of a texture format; all zero for formats without one.
BlitterPixelFormat GetBlitterPixelFormat(std::int32_t textureFormat);

// Converts the overlapping top-left rectangle of source into destination.
// Channels widen by replicating the value's range (a 5-bit 31 becomes 255)
// and narrow with rounding; a channel the source lacks reads as 255. Nothing
// happens when either side is undescribed or a float format.
void BlitPixels(const BlitterSurface& destination, const BlitterSurface& source);

// Resamples source to the destination's size (equal sizes: as BlitPixels).
// Equal formats blend bilinearly with 16-bit weights (halving a size averages
// each 2 x 2 block); different formats take the nearest source pixel and
// convert it. Nothing happens when either side is undescribed or a float
// format.
void BlitPixelsScaled(const BlitterSurface& destination, const BlitterSurface& source);
