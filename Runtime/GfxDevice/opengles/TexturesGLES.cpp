// Sections: the upload table; 2D uploads; sub-image uploads; read-back.
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- The upload table ------------------------------------------------------------------------
// The ES 1.1 headers name only DXT1 of the S3TC formats.
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

namespace
{
// Each row gives internal format, pixel format and type, then another texture format or 0, as
// ARGB32 names RGBA32. An internal format below 1 makes UploadLevel fail; a pixel format of 0 or
// less rules out sub-image uploads. Compressed rows therefore carry only the internal format.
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
    // ES 1.1's BGRA extension takes GL_BGRA_EXT as both internal format and
    // format; GL_RGBA as the format is refused (or swaps red and blue).
    {kTexFormatBGRA32, {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0}},
};

// The table is built on the first call and lives until the program ends, so references to it can
// be kept.
const TextureUploadTable& UploadTable()
{
    static const TextureUploadTable table(kUploadTable);
    return table;
}

// GL's upload calls write to whatever texture is bound, so this must run before them. Going
// through SetTexture keeps the device's cache for unit 0 correct.
void BindForUpload(GfxDeviceGLES& device, TextureID texture)
{
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, std::numeric_limits<float>::infinity());
}

// False after "Format not supported: %d!" when GL has no storage for the format.
bool UploadLevel(int glLevel, const TextureUploadFormats& formats, int w, int h, const std::uint8_t* pixels)
{
    // The row is looked up by the upload format, which can differ from the format of the source
    // data.
    const TextureUploadRow& row = GetUploadFormatRowGLES(formats.upload);
    if (row.internalFormat < 1)
    {
        ErrorString(Format("Format not supported: %d!", formats.upload));
        return false;
    }
    if (formats.compressed)
    {
        // GL refuses a compressed level whose byte count does not match its size. Blocks are
        // counted whole: a 2 x 2 DXT1 level still takes one 4 x 4 block of 8 bytes.
        const std::int64_t size = CompressedTextureLevelSize(formats.upload, w, h);
        GLES().CompressedTexImage2D(GL_TEXTURE_2D, glLevel, GLenum(row.internalFormat), w, h, 0, GLsizei(size), pixels);
    }
    else
        GLES().TexImage2D(GL_TEXTURE_2D, glLevel, row.internalFormat, w, h, 0, GLenum(row.format), GLenum(row.type),
                          pixels);
    return true;
}
} // namespace

const TextureUploadRow& GetUploadFormatRowGLES(int textureFormat) { return UploadTable().Row(textureFormat); }
const TextureUploadTable& GetUploadTableGLES() { return UploadTable(); }

// Applies the table and the context's supported formats to one texture format. The result is the
// format to look up with GetUploadFormatRowGLES, and both flags are passed by reference to be
// filled in.
int GetUploadFormatGLES(int textureFormat, bool& compressed, bool& decompress)
{
    return ChooseTextureUploadFormat(UploadTable(), GetDeviceCapabilities().supportsTextureFormat, textureFormat,
                                     compressed, decompress);
}

// ---- 2D uploads ------------------------------------------------------------------------------------
void UploadTexture2DGLES(GfxDeviceGLES& device, TextureID texture, TextureDimension dimension,
                         const std::uint8_t* data, int dataSize, int width, int height, int format, int mipCount,
                         std::uint32_t, int skipMipLevels)
{
    if (dimension != kTexDim2D)
    {
        ErrorString(Format("Incorrect texture dimension! (dimension = %d)", int(dimension)));
        return;
    }
    // Size and dimension are checked before anything is bound, so a refused upload leaves GL as it
    // was.
    if (!CheckTextureUploadSize(width, height, mipCount, format))
        return;
    // Chosen once for the whole texture, because all levels of a mip chain must have the same
    // internal format.
    const TextureUploadFormats formats =
        ChooseTextureUploadFormats(UploadTable(), GetDeviceCapabilities().supportsTextureFormat, format);
    BindForUpload(device, texture);
    // Rows are packed without padding. With GL's default alignment of 4, an RGB24 level 3 texels
    // wide would be read at 12 bytes a row instead of 9, and the image would be skewed.
    GLES().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // Without this limit, a mipmapping filter expects levels down to 1 x 1 and treats a shorter
    // chain as incomplete. A mipCount of 5 makes level 4 the last one.
    if (caps.hasMipMaxLevel)
        GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);
    // The last level GL can have: a maximum size of 1024 gives 10, from 1024 texels at level 0 to
    // 1 at level 10. The test for at least 1 avoids the logarithm of 0.
    const int maxLevels = caps.maxTextureSize >= 1 ? int(std::log(double(caps.maxTextureSize)) / std::log(2.0)) : 0;

    // Declared outside the loop so that one buffer serves all levels and outlives the pixel
    // pointer that is handed to GL.
    TextureWorkBuffer buffer;
    for (TextureLevelWalk walk(width, height, format, mipCount, skipMipLevels, caps.maxTextureSize); !walk.Done();
         walk.Next())
    {
        // The walk goes on instead of stopping here, since later levels may still need uploading
        // and their offsets depend on stepping past this one.
        if (!walk.Uploaded() || walk.GLLevel() > maxLevels)
            continue;
        const int w = walk.Width(), h = walk.Height();
        // Runs before any byte of the level is read. A failure ends the loop, as the levels after
        // it lie further on in the same data; those already uploaded stay in place.
        if (!CheckTextureLevelData(data, walk.Offset(), TextureLevelBytesRead(formats, w, h), dataSize, walk.Level(), w,
                                   h))
            break;
        // Null has to stay null: adding the offset to it would give a pointer that looks valid but
        // is not.
        const std::uint8_t* pixels =
            PrepareTextureLevel(formats, data != nullptr ? data + walk.Offset() : nullptr, w, h, true, buffer);
        // A format without GL storage would fail the same way for each level, so stopping here
        // leaves one message instead of one per level.
        if (!UploadLevel(walk.GLLevel(), formats, w, h, pixels))
            break;
    }
}

// ---- Sub-image uploads --------------------------------------------------------------------------------
void UploadTextureSubData2DGLES(GfxDeviceGLES& device, TextureID texture, const std::uint8_t* data, int dataSize,
                                int mipLevel, int x, int y, int width, int height, int format)
{
    // The data holds only the rectangle, starting at offset 0, so the size needed comes from width
    // and height and not from the whole mip level.
    if (!CheckTextureUploadSize(width, height, 1, format) ||
        !CheckTextureLevelData(data, 0, CalculateImageSize(width, height, format), dataSize, mipLevel, width, height))
        return;
    bool compressed = false, decompress = false;
    const int upload = GetUploadFormatGLES(format, compressed, decompress);
    const TextureUploadRow& row = GetUploadFormatRowGLES(upload);
    // Both tests are needed: a compressed source may be given an uncompressed upload format, whose
    // row does have a pixel format.
    if (IsCompressedTextureFormat(format) || row.format <= 0)
    {
        // The table has no GL pixel format for these: a sub-image of them cannot be sent.
        ErrorString(Format("Format not supported: %d!", upload));
        return;
    }
    BindForUpload(device, texture);
    GLES().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureWorkBuffer buffer;
    // Both flags can be false because compressed sources have already returned above.
    const TextureUploadFormats formats = {format, upload, false, false};
    const std::uint8_t* pixels = PrepareTextureLevel(formats, data, width, height, false, buffer);
    // x and y count texels of mipLevel, not of level 0. That level must already have storage and
    // contain the whole rectangle, or GL refuses the call.
    GLES().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(row.format), GLenum(row.type), pixels);
}

// ---- Read-back --------------------------------------------------------------------------------------------
bool ReadbackImageGLES(ImageReference& image, int x, int y, int width, int height, int destinationX,
                       int destinationY)
{
    const int format = image.GetFormat();
    // The rectangle must lie inside the image: a read past it would write past the pixels.
    if (!IsReadbackImageFormat(format) || !ReadbackRectangleFits(image, width, height, destinationX, destinationY))
        return false;
    // GL pads rows to 4 bytes by default when reading; with 1 it writes exactly width times the
    // pixel size, which both paths below count on.
    GLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int pixelSize = GetBytesPerPixel(format);
    // The address of the first pixel to fill: a destinationX of 10 at 4 bytes a pixel starts 40
    // bytes into the row. The cast makes the product 64 bits wide.
    std::uint8_t* destination = image.GetRowPtr(destinationY) + std::int64_t(destinationX) * pixelSize;

    // Besides GL_RGBA with GL_UNSIGNED_BYTE, ES reads one more format and type of the
    // implementation's choice. Both stay 0 if the queries are refused.
    GLint readFormat = 0, readType = 0;
    GLES().GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &readFormat);
    GLES().GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &readType);
    // A row of -1 matches no GL value, so image formats without a GL equivalent take the
    // converting path. So does padding: an RGB24 image 100 wide is read directly with 300 bytes a
    // row, but not with 304.
    const TextureUploadRow& row = GetUploadFormatRowGLES(format);
    // Straight into the image only when its rows are exactly the rows GL writes.
    if (readFormat == row.format && readType == row.type && image.GetWidth() == width &&
        std::int64_t(image.GetRowBytes()) == std::int64_t(width) * pixelSize)
    {
        GLES().ReadPixels(x, y, width, height, GLenum(readFormat), GLenum(readType), destination);
        return true;
    }
    TextureWorkBuffer buffer(false);
    std::uint8_t* rgba = buffer.Get(std::int64_t(width) * height * 4);
    // This format and type pair is accepted by every ES implementation, so the path works whatever
    // the queries returned.
    GLES().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const ImageReference from(width, height, width * 4, kTexFormatRGBA32, rgba);
    // Describes only the target rectangle, but with the row size of the full image, so each row
    // lands below the last and pixels beside the rectangle are left alone. The blit also converts
    // from RGBA32 to the image's format.
    ImageReference to(width, height, image.GetRowBytes(), format, destination);
    to.BlitImage(from);
    return true;
}

// ---- The device's slots ---------------------------------------------------------------------------------
void GfxDeviceGLES::UploadTexture2D(TextureID texture, TextureDimension dimension, const std::uint8_t* data,
                                    int dataSize, int width, int height, int format, int mipCount,
                                    std::uint32_t uploadFlags, int skipMipLevels)
{
    UploadTexture2DGLES(*this, texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags,
                        skipMipLevels);
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const std::uint8_t* data, int dataSize, int mipLevel,
                                           int x, int y, int width, int height, int format)
{
    UploadTextureSubData2DGLES(*this, texture, data, dataSize, mipLevel, x, y, width, height, format);
}

// Reads from the framebuffer bound at the time of the call. left and bottom count from its
// lower-left corner, as GL does, while destX and destY are positions in the image.
bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                  int destY)
{
    return ReadbackImageGLES(image, left, bottom, width, height, destX, destY);
}
