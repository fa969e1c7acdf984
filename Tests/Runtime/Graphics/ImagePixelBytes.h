#pragma once
// One pixel of an image as the image tests compare it.

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Image.h"

// The bytes of the pixel at (x, y), one int per byte of its format.
inline std::vector<int> PixelAt(const ImageReference& image, int x, int y)
{
    const int bytes = GetBytesPerPixel(image.GetFormat());
    const std::uint8_t* p = image.GetRowPtr(y) + x * bytes;
    return std::vector<int>(p, p + bytes);
}
