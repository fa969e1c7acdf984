// Sections: the upload table; upload formats and compressed sizes; level
// preparation; 2D uploads; cube uploads; sub-image uploads; read-back.
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PVRTCDecompressor.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureUploadLevels.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- The upload table ------------------------------------------------------------------------
namespace
{
const TextureUploadTableEntry kUploadTable[] = {
    {kTexFormatAlpha8, {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0}},
    {kTexFormatARGB4444, {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0}},
    {kTexFormatRGB24, {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0}},
    {kTexFormatRGBA32, {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0}},
    {kTexFormatARGB32, {-1, -1, -1, kTexFormatRGBA32}},
    {kTexFormatARGBFloat, {0, 0, 0, kTexFormatRGBA32}},
    {kTexFormatRGB565, {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0}},
    {kTexFormatRGB24Alt, {-1, -1, -1, kTexFormatRGB24}},
    {kTexFormatAlpha16, {-1, -1, -1, kTexFormatAlpha8}},
    {kTexFormatDXT1, {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, -1, -1, 0}},
    {kTexFormatDXT3, {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, -1, -1, 0}},
    {kTexFormatDXT5, {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, -1, -1, 0}},
    {kTexFormatRGBA4444, {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0}},
    {kTexFormatPVRTC_RGB2, {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, -1, -1, 0}},
    {kTexFormatPVRTC_RGBA2, {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, -1, -1, 0}},
    {kTexFormatPVRTC_RGB4, {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, -1, -1, 0}},
    {kTexFormatPVRTC_RGBA4, {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, -1, -1, 0}},
    {kTexFormatETC_RGB4, {GL_ETC1_RGB8_OES, -1, -1, 0}},
    {kTexFormatATC_RGB4, {-1, -1, -1, 0}},
    {kTexFormatATC_RGBA8, {-1, -1, -1, 0}},
    {kTexFormatBGRA32, {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0}},
};

const TextureUploadTable& UploadTable()
{
    static const TextureUploadTable table(kUploadTable);
    return table;
}
} // namespace

const UploadFormatGLES20& GetUploadFormatRowGLES20(int textureFormat) { return UploadTable().Row(textureFormat); }
const TextureUploadTable& GetUploadTableGLES20() { return UploadTable(); }

// ---- Upload formats and compressed sizes ---------------------------------------------------------
int GetUploadFormatGLES20(int textureFormat, bool& compressed, bool& decompress)
{
    return ChooseTextureUploadFormat(UploadTable(), GetDeviceCapabilities().supportsTextureFormat, textureFormat,
                                     compressed, decompress);
}

void GetCompressedImageSizeGLES20(int textureFormat, int width, int height, GLint& internalFormat, int& size)
{
    internalFormat = GetUploadFormatRowGLES20(textureFormat).internalFormat;
    const std::int64_t bytes = CompressedTextureLevelSize(textureFormat, width, height);
    size = bytes <= INT_MAX ? int(bytes) : INT_MAX;
}

// ---- Level preparation ----------------------------------------------------------------------------
namespace
{
using UploadFormats = TextureUploadFormats;

bool UploadLevel(GLenum target, int glLevel, const UploadFormats& formats, int w, int h, const std::uint8_t* pixels,
                 bool reportUnsupported)
{
    if (formats.compressed)
    {
        GLint internalFormat = 0;
        int size = 0;
        GetCompressedImageSizeGLES20(formats.upload, w, h, internalFormat, size);
        if (internalFormat <= 0 && reportUnsupported)
        {
            ErrorString(Format("Format not supported: %u!", unsigned(formats.upload)));
            return false;
        }
        GLES20().CompressedTexImage2D(target, glLevel, GLenum(internalFormat), w, h, 0, size, pixels);
        return true;
    }
    const UploadFormatGLES20& row = GetUploadFormatRowGLES20(formats.upload);
    if (row.internalFormat <= 0 && reportUnsupported)
    {
        ErrorString(Format("Format not supported: %u!", unsigned(formats.upload)));
        return false;
    }
    GLES20().TexImage2D(target, glLevel, row.internalFormat, w, h, 0, GLenum(row.format), GLenum(row.type), pixels);
    return true;
}

UploadFormats ChooseUploadFormats(int format)
{
    return ChooseTextureUploadFormats(UploadTable(), GetDeviceCapabilities().supportsTextureFormat, format);
}
} // namespace

bool UploadTextureLevelGLES20(GLenum target, int glLevel, int uploadFormat, bool compressed, int width, int height,
                              const std::uint8_t* pixels)
{
    const UploadFormats formats = {uploadFormat, uploadFormat, compressed, false};
    return UploadLevel(target, glLevel, formats, width, height, pixels, true);
}

// ---- 2D uploads ------------------------------------------------------------------------------------
void UploadTexture2DGLES20(TextureID texture, TextureDimension dimension, const std::uint8_t* data, int dataSize,
                           int width, int height, int format, int mipCount, std::uint32_t, int skipMipLevels)
{
    if (dimension != kTexDim2D)
    {
        ErrorString(Format("Incorrect texture dimension! (dimension = %d)", int(dimension)));
        return;
    }
    if (!CheckTextureUploadSize(width, height, mipCount, format))
        return;
    const UploadFormats formats = ChooseUploadFormats(format);
    BindTextureForUploadGLES20(texture, kTexDim2D);
    GLES20().PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (caps.hasMipMaxLevel)
        GLES20().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);

    TextureWorkBuffer buffer;
    for (TextureLevelWalk walk(width, height, format, mipCount, skipMipLevels, caps.maxTextureSize); !walk.Done();
         walk.Next())
    {
        if (!walk.Uploaded())
            continue;
        const int w = walk.Width(), h = walk.Height();
        if (!CheckTextureLevelData(data, walk.Offset(), TextureLevelBytesRead(formats, w, h), dataSize, walk.Level(), w,
                                   h))
            break;
        const std::uint8_t* pixels =
            PrepareTextureLevel(formats, data != nullptr ? data + walk.Offset() : nullptr, w, h, true, buffer);
        if (!UploadLevel(GL_TEXTURE_2D, walk.GLLevel(), formats, w, h, pixels, true))
            break;
    }
}

// ---- Cube uploads -----------------------------------------------------------------------------------
void UploadTextureCubeGLES20(TextureID texture, const std::uint8_t* data, int faceDataSize, int faceSize, int format,
                             int mipCount)
{
    if (!CheckTextureUploadSize(faceSize, faceSize, mipCount, format))
        return;
    const UploadFormats formats = ChooseUploadFormats(format);
    BindTextureForUploadGLES20(texture, kTexDimCUBE);
    GLES20().PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    static const GLenum kFaces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    TextureWorkBuffer buffer;
    for (int face = 0; face < 6; ++face)
    {
        const std::uint8_t* faceData = data != nullptr ? data + std::int64_t(face) * faceDataSize : nullptr;
        std::int64_t offset = 0;
        int s = faceSize;
        for (int level = 0; level < mipCount; ++level)
        {
            const std::int64_t sourceSize = CalculateImageSize(s, s, format);
            // A face's levels stay inside the face: past it lies the next face, or nothing.
            if (!CheckTextureLevelData(faceData, offset, TextureLevelBytesRead(formats, s, s), faceDataSize, level, s, s))
                return;
            const std::uint8_t* pixels =
                PrepareTextureLevel(formats, faceData != nullptr ? faceData + offset : nullptr, s, s, false, buffer);
            UploadLevel(kFaces[face], level, formats, s, s, pixels, false);
            offset += sourceSize;
            s = std::max(s / 2, 1);
        }
    }
}

// ---- Sub-image uploads --------------------------------------------------------------------------------
void UploadTextureSubData2DGLES20(TextureID texture, const std::uint8_t* data, int dataSize, int mipLevel, int x,
                                  int y, int width, int height, int format)
{
    if (!CheckTextureUploadSize(width, height, 1, format) ||
        !CheckTextureLevelData(data, 0, CalculateImageSize(width, height, format), dataSize, mipLevel, width, height))
        return;
    bool compressed = false, decompress = false;
    const int upload = GetUploadFormatGLES20(format, compressed, decompress);
    const UploadFormatGLES20& row = GetUploadFormatRowGLES20(upload);
    if (IsCompressedTextureFormat(format) || row.format <= 0)
    {
        // The table has no GL pixel format for these: a sub-image of them cannot be sent.
        ErrorString(Format("Format not supported: %u!", unsigned(upload)));
        return;
    }
    BindTextureForUploadGLES20(texture, kTexDim2D);
    GLES20().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureWorkBuffer buffer;
    const UploadFormats formats = {format, upload, false, false};
    const std::uint8_t* pixels = PrepareTextureLevel(formats, data, width, height, false, buffer);
    GLES20().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(row.format), GLenum(row.type), pixels);
}

// ---- Read-back --------------------------------------------------------------------------------------------
bool ReadbackImageGLES20(ImageReference& image, int x, int y, int width, int height, int destinationX,
                         int destinationY)
{
    GLES20().PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int format = image.GetFormat();
    // The rectangle must lie inside the image: a read past it would write past the pixels.
    if (!IsReadbackImageFormat(format) || !ReadbackRectangleFits(image, width, height, destinationX, destinationY))
        return false;
    const int pixelSize = GetBytesPerPixel(format);
    std::uint8_t* destination = image.GetRowPtr(destinationY) + std::int64_t(destinationX) * pixelSize;

    GLint readFormat = 0, readType = 0;
    GLES20().GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    GLES20().GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    const UploadFormatGLES20& row = GetUploadFormatRowGLES20(format);
    // Straight into the image only when its rows are exactly the rows GL writes.
    if (readFormat == row.format && readType == row.type && image.GetWidth() == width &&
        std::int64_t(image.GetRowBytes()) == std::int64_t(width) * pixelSize)
    {
        GLES20().ReadPixels(x, y, width, height, GLenum(readFormat), GLenum(readType), destination);
        return true;
    }
    TextureWorkBuffer buffer(false);
    std::uint8_t* rgba = buffer.Get(std::int64_t(width) * height * 4);
    GLES20().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const ImageReference from(width, height, width * 4, kTexFormatRGBA32, rgba);
    ImageReference to(width, height, image.GetRowBytes(), format, destination);
    to.BlitImage(from);
    return true;
}
