#pragma once
// PNG encoding of an image, 8 bits per channel.

#include <cstdint>
#include <string>
#include <vector>

class ImageReference;

// RGB (colour type 2) for RGB 24 and RGB 565 images, RGBA (type 6) for every
// other format the blitter converts; the last stored row first (images are
// stored bottom row first). True when out holds a non-empty PNG.
bool ConvertImageToPNGBuffer(const ImageReference& image, std::vector<std::uint8_t>& out);
// The same, then writes the bytes to path. False when either step fails.
bool ConvertImageToPNGFile(const ImageReference& image, const std::string& path);

// A frame read back from the screen, written as the screen shows it: the
// framebuffer's alpha is what blending left behind, not transparency, so an
// RGBA 32 frame gets alpha 255 everywhere first (its RGB is unchanged).
bool ConvertFrameToPNGFile(ImageReference& frame, const std::string& path);
