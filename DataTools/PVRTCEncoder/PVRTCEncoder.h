#pragma once
// A small PVRTC encoder for the data tools: opaque 4 bits per pixel, each
// block's two colours the darkest and brightest pixel of its 4 x 4 pixels and
// each pixel the nearest of the four blends between them. Good enough for
// demo and test pictures; the decoder's blending across blocks softens the
// result.

#include <cstdint>
#include <vector>

// rgba: width x height RGBA 32 pixels, the first row first; width and height
// powers of two of at least 8. Empty for other sizes.
std::vector<std::uint8_t> EncodePVRTCRGB4(const std::uint8_t* rgba, int width, int height);
