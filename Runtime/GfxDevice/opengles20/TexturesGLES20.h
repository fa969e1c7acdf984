#pragma once
// Texture storage on OpenGL ES 2.0: which GL format each texture format is
// stored in (the upload table), the fallback for formats the device cannot
// store (conversion, or software decoding of compressed data), mip levels
// skipped on request or dropped for being too large, compressed sizes, and
// reading pixels back into images. Textures are bound through the device's
// SetTexture on unit 0, so its texture-unit cache stays right.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureUploadLevels.h"

class ImageReference;

// One row of the upload table: -1 marks a format that cannot be stored as it
// is; a format outside the table has all four zero.
using UploadFormatGLES20 = TextureUploadRow;
const UploadFormatGLES20& GetUploadFormatRowGLES20(int textureFormat);
const TextureUploadTable& GetUploadTableGLES20();

// The format the data is stored in: the format itself when the table stores
// it and the device supports it, else its fallback (4 without one).
// compressed: the upload is compressed data; decompress: compressed data is
// decoded in software (announced once on the console).
int GetUploadFormatGLES20(int textureFormat, bool& compressed, bool& decompress);

// The GL internal format (-1 or 0 when GL cannot take it) and the byte size
// of one compressed level.
void GetCompressedImageSizeGLES20(int textureFormat, int width, int height, GLint& internalFormat, int& size);

// One level of pixels already in uploadFormat, compressed or not; false after
// the error "Format not supported: %u!" when GL has no storage for it.
bool UploadTextureLevelGLES20(GLenum target, int glLevel, int uploadFormat, bool compressed, int width, int height,
                              const std::uint8_t* pixels);

// Uploads mipCount levels of width x height (halving) from data of dataSize
// bytes; the first skipMipLevels levels, and levels above maxTextureSize, are
// left out and the rest renumbered from GL level 0. A level that would read
// past dataSize stops the upload with an error. The upload flags are not used
// on this device.
void UploadTexture2DGLES20(TextureID texture, TextureDimension dimension, const std::uint8_t* data, int dataSize,
                           int width, int height, int format, int mipCount, std::uint32_t uploadFlags,
                           int skipMipLevels);
// Six faces of faceDataSize bytes each, in the GL face order.
void UploadTextureCubeGLES20(TextureID texture, const std::uint8_t* data, int faceDataSize, int faceSize, int format,
                             int mipCount);
void UploadTextureSubData2DGLES20(TextureID texture, const std::uint8_t* data, int dataSize, int mipLevel, int x,
                                  int y, int width, int height, int format);

// Reads width x height pixels at (x, y) of the bound framebuffer into image at
// (destinationX, destinationY). False for an image format other than 1, 3, 4,
// 5 and 7, or a rectangle that does not fit in the image.
bool ReadbackImageGLES20(ImageReference& image, int x, int y, int width, int height, int destinationX,
                         int destinationY);
