#pragma once
// PNG encoding of an image, 8 bits per channel.

#include <string>

class Image;

// RGB for format 3, RGBA for format 4, the last stored row first (images are
// stored bottom row first); then writes the bytes to path. False when the image
// is empty or of another format, or encoding or writing fails.
bool ConvertImageToPNGFile(const Image& image, const std::string& path);
