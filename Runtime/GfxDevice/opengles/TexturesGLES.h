#pragma once
// Texture storage on OpenGL ES 1.1: the ES 1.1 upload table, the upload of a
// 2D texture's mip levels and of sub-images, and reading pixels back into
// images. The level walk, conversion and software decoding are the ones the
// ES 2.0 device uses (Runtime/Graphics/TextureUploadLevels.h).

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureUploadLevels.h"

class GfxDeviceGLES;
class ImageReference;

const TextureUploadRow& GetUploadFormatRowGLES(int textureFormat);
const TextureUploadTable& GetUploadTableGLES();

// The format the data is stored in (see ChooseTextureUploadFormat).
int GetUploadFormatGLES(int textureFormat, bool& compressed, bool& decompress);

// Uploads mipCount levels of width x height (halving) from data of dataSize
// bytes, bound on unit 0 through the device. The first skipMipLevels levels
// and levels above maxTextureSize are left out and the rest numbered from GL
// level 0; no GL level above log2(maxTextureSize) is sent. A level that would
// read past dataSize stops the upload with an error. The upload flags are not
// used on this device.
void UploadTexture2DGLES(GfxDeviceGLES& device, TextureID texture, TextureDimension dimension,
                         const std::uint8_t* data, int dataSize, int width, int height, int format, int mipCount,
                         std::uint32_t uploadFlags, int skipMipLevels);
void UploadTextureSubData2DGLES(GfxDeviceGLES& device, TextureID texture, const std::uint8_t* data, int dataSize,
                                int mipLevel, int x, int y, int width, int height, int format);

// Reads width x height pixels at (x, y) of the bound framebuffer into image at
// (destinationX, destinationY). False for an image format other than 1, 3, 4,
// 5 and 7, or a rectangle that does not fit in the image.
bool ReadbackImageGLES(ImageReference& image, int x, int y, int width, int height, int destinationX,
                       int destinationY);
