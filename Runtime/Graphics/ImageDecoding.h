#pragma once
// JPEG and PNG decoding into texture pixels. The decoders ask their target
// for an image of the decoded size and format and write the file's rows into
// it bottom row first (texture order). Any library error, a refused or too
// small target, or an unsupported layout answers false; nothing is thrown.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Image.h"

class ImageDecodeTarget
{
public:
    virtual ~ImageDecodeTarget() = default;
    // The image to fill with width x height pixels of format (the target may
    // re-initialise its storage). An empty reference, or one of another size
    // or format, makes the decode fail before any row is written.
    virtual ImageReference PrepareDecodedImage(int width, int height, std::int32_t format) = 0;
};

// JPEG: RGB 24 (grey files give three equal channels), red first.
bool DecodeJPEGImage(const std::uint8_t* data, std::size_t size, ImageDecodeTarget& target);
// PNG: ARGB 32 (alpha first): 16-bit channels stripped, palettes, low bit
// depths and tRNS expanded, grey made RGB, opaque files filled with alpha 255,
// gamma corrected for a screen gamma of 2.0 when the file has gAMA.
bool DecodePNGImage(const std::uint8_t* data, std::size_t size, ImageDecodeTarget& target);

// The 8 x 8 RGB 24 picture (a red question sign on white, stored bottom row
// first) shown for bytes neither decoder accepts.
const std::uint8_t* GetDecodeErrorPictureRGB24();
const int kDecodeErrorPictureSize = 8;
