#pragma once
// JPEG files written through the system's JPEG library, for test pictures and
// fuzz seeds: baseline colour, progressive colour and greyscale, so that every
// scan layout the decoder meets in a file can be made at run time.

#include <cstdint>
#include <vector>

enum class JPEGLayout
{
    kBaseline,    // one sequential scan, colour (chroma subsampled 2x2)
    kProgressive, // a spectral-selection and successive-approximation series of scans
    kGreyscale,   // one component
};

// pixels: width * height samples, top row first; three per pixel (red first)
// for the colour layouts, one for greyscale. False (and out empty) when the
// library refuses the picture.
bool WriteJPEG(JPEGLayout layout, int width, int height, const std::uint8_t* pixels, int quality,
               std::vector<std::uint8_t>& out);
