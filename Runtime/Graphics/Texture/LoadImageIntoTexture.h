#pragma once
// Decoding a JPEG or PNG byte buffer into a Texture2D and uploading it. A
// buffer neither decoder accepts gives the 8 x 8 error picture (RGB 24).

#include <cstddef>
#include <cstdint>

class Texture2D;

// True when the texture now holds the image or the error picture and was
// uploaded. compress asks for run-time DXT compression, which neither
// OpenGL ES device offers: the pixels are always stored uncompressed.
// makeNoLongerReadable drops the CPU copy after the upload, for good.
bool LoadMemoryBufferIntoTexture(Texture2D& texture, const std::uint8_t* data, std::size_t size, bool compress,
                                 bool makeNoLongerReadable);
