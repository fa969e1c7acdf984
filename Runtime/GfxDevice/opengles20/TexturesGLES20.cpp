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
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- The upload table ------------------------------------------------------------------------
namespace
{
// Sends texture levels and sub-images to GL and reads framebuffer pixels back. An upload checks
// the sizes, chooses a storable format from the table and the device capabilities, binds the
// texture and walks the levels. Each level passes a bounds check, is decoded, converted or taken
// as it is by PrepareLevel, and goes to GL through UploadLevel. The choice travels as one
// UploadFormats value, and one WorkBuffer serves all levels of a call. Rows are packed without
// padding, so the unpack or pack alignment is set to 1 before pixels move.
struct UploadTableRow
{
    int textureFormat;
    UploadFormatGLES20 upload;
};

// Each row gives internal format, pixel format, component type and fallback. Only an internal
// format of 1 or more counts as storable, so 0 and -1 both lead to the fallback, and a fallback of
// 0 leads to RGBA32. The compressed rows have -1 as pixel format and type because GL takes no such
// pair for compressed data. For example, Alpha16 is not storable and names Alpha8, so its pixels
// are converted before the upload.
const UploadTableRow kUploadTable[] = {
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

struct IndexedUploadTable
{
    // The rows start zeroed, so a format number that kUploadTable does not list reads as four
    // zeros, which means not storable and no fallback of its own.
    UploadFormatGLES20 rows[kTexFormatCount] = {};
    IndexedUploadTable()
    {
        // Every textureFormat in kUploadTable must be below kTexFormatCount, since it is used as
        // an index here without a check. If a format were listed twice, the later row would win.
        for (const UploadTableRow& row : kUploadTable)
            rows[row.textureFormat] = row.upload;
    }
};

const IndexedUploadTable& UploadTable()
{
    // Built on the first call and constant afterwards, so the references handed out stay valid for
    // the rest of the run.
    static const IndexedUploadTable table;
    return table;
}

// The console line that announces software decoding, by compressed family.
const char* DecompressionWarning(int format)
{
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return "WARNING: DXT texture format is not supported, decompressing texture\n";
    if (format == kTexFormatETC_RGB4)
        return "WARNING: ETC texture format is not supported, decompressing texture\n";
    if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        return "WARNING: ATC texture format is not supported, decompressing texture\n";
    return nullptr;
}
} // namespace

const UploadFormatGLES20& GetUploadFormatRowGLES20(int textureFormat)
{
    static const UploadFormatGLES20 kNone = {0, 0, 0, 0};
    // The range check comes before the index, so a negative or too large number yields the zero
    // row instead of a read outside the table.
    return textureFormat >= 0 && textureFormat < kTexFormatCount ? UploadTable().rows[textureFormat] : kNone;
}

// ---- Upload formats and compressed sizes ---------------------------------------------------------
int GetUploadFormatGLES20(int textureFormat, bool& compressed, bool& decompress)
{
    compressed = IsCompressedTextureFormat(textureFormat);
    decompress = false;
    const UploadFormatGLES20& row = GetUploadFormatRowGLES20(textureFormat);
    // The bounds are tested again because this indexes the capability array directly, not through
    // the checked row lookup.
    const bool supported = textureFormat >= 0 && textureFormat < kTexFormatCount &&
                           GetDeviceCapabilities().supportsTextureFormat[textureFormat];
    if (row.internalFormat >= 1 && supported)
        return textureFormat;
    // A storable format that this device lacks also arrives here. RGB565 without device support,
    // for instance, has fallback 0 and is therefore converted to RGBA32.
    const int fallback = row.fallback >= 1 ? row.fallback : kTexFormatRGBA32;
    if (compressed)
    {
        // The two flags swap: what reaches GL is now plain pixels, so the caller must take the
        // TexImage2D path and decode first. No compressed row names a fallback, so the result is
        // RGBA32 in this case.
        compressed = false;
        decompress = true;
        if (const char* warning = DecompressionWarning(textureFormat))
            PrintfConsole("%s", warning);
    }
    return fallback;
}

namespace
{
// The bytes GL reads for one compressed level: whole 4 x 4 blocks, PVRTC at
// least its smallest image. ETC1 differs from the image layer's size, which
// counts 4 bits per pixel of the level padded to 4 x 4 only.
std::int64_t CompressedLevelSize(int textureFormat, int width, int height)
{
    // Each side is rounded up to whole blocks, in 64 bits so that large sizes do not overflow. A 5
    // x 5 level has 2 x 2 blocks, which is 32 bytes at 8 bytes a block and 64 at 16. A 1 x 1 level
    // still takes one full block.
    const std::int64_t blocks = ((std::int64_t(width) + 3) / 4) * ((std::int64_t(height) + 3) / 4);
    switch (textureFormat)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
    case kTexFormatETC_RGB4: return blocks * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8: return blocks * 16;
    default: return CalculateImageSize(width, height, textureFormat);
    }
}
} // namespace

void GetCompressedImageSizeGLES20(int textureFormat, int width, int height, GLint& internalFormat, int& size)
{
    internalFormat = GetUploadFormatRowGLES20(textureFormat).internalFormat;
    const std::int64_t bytes = CompressedLevelSize(textureFormat, width, height);
    // GL takes a 32-bit signed size, so a larger byte count is held at INT_MAX instead of wrapping
    // to a negative number.
    size = bytes <= INT_MAX ? int(bytes) : INT_MAX;
}

// ---- Level preparation ----------------------------------------------------------------------------
namespace
{
const char kTextureSizeOutOfRange[] = "Texture size is out of range (%d x %d, %d mip levels, format %d)";
const char kTextureDataTooSmall[] =
    "Texture data is too small (level %d of %d x %d needs %lld bytes from offset %lld, %d given)";

// One buffer for every level of an upload, allocated for the first level that
// needs it (the largest) and zero-filled, so pixels no decoder or converter
// writes upload black instead of old memory.
class WorkBuffer
{
public:
    // Read-back needs no zero-fill: GL writes every byte.
    explicit WorkBuffer(bool zeroFill = true) : m_ZeroFill(zeroFill) {}
    ~WorkBuffer() { OVANA_FREE(kMemTextureTemp, m_Data); }
    // The buffer owns its memory, and a copy would free the same block twice.
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    std::uint8_t* Get(std::int64_t size)
    {
        // The memory only grows. Levels shrink as an upload proceeds, so the later ones usually
        // reuse the first allocation. Growing frees the old block without copying it, so a pointer
        // from an earlier Get must not be used after a larger request.
        if (size > m_Capacity)
        {
            OVANA_FREE(kMemTextureTemp, m_Data);
            m_Data = static_cast<std::uint8_t*>(OVANA_MALLOC(kMemTextureTemp, std::size_t(size)));
            m_Capacity = size;
            if (m_ZeroFill)
                std::memset(m_Data, 0, std::size_t(size));
        }
        return m_Data;
    }

private:
    std::uint8_t* m_Data = nullptr;
    std::int64_t m_Capacity = 0;
    bool m_ZeroFill;
};

// How one upload treats its data: source is the format of the caller's bytes and upload the format
// GL receives. At most one of compressed and decompress is set by GetUploadFormatGLES20. With
// neither set, differing formats mean a pixel conversion and equal ones mean the source goes out
// untouched.
struct UploadFormats
{
    int source;
    int upload;
    bool compressed;
    bool decompress;
};

// The pixels GL receives for one level of w x h: decoded, converted or the
// source itself (null for a null source).
const std::uint8_t* PrepareLevel(const UploadFormats& formats, const std::uint8_t* source, int w, int h,
                                 bool swapDXTChannels, WorkBuffer& buffer)
{
    // Null must stay null, because TexImage2D then allocates the level without filling it.
    if (source == nullptr)
        return nullptr;
    if (formats.decompress)
    {
        // The decoder gets a target of at least 4 x 4 pixels, the size of one block, so a 2 x 1
        // level still has room for a whole decoded block. CheckTextureSize has already made sure
        // that this padded size fits in 32 bits.
        const int paddedWidth = std::max(w, 4), paddedHeight = std::max(h, 4);
        const std::int64_t size = CalculateImageSize(paddedWidth, paddedHeight, formats.upload);
        std::uint8_t* pixels = buffer.Get(size);
        // The level's data was checked against the upload's size before this.
        if (!DecompressPVRTC(formats.source, w, h, source, CalculateImageSize(w, h, formats.source), paddedWidth,
                             paddedHeight, pixels))
            std::memset(pixels, 0, std::size_t(size));
        // The four bytes of each decoded pixel are put in reverse order, so 1, 2, 3, 4 becomes 4,
        // 3, 2, 1. Only the 2D path asks for this, and only for DXT3 and DXT5.
        if (swapDXTChannels && (formats.source == kTexFormatDXT3 || formats.source == kTexFormatDXT5))
        {
            PrintfConsole("swapping DXT channels\n");
            for (std::int64_t i = 0; i < std::int64_t(w) * h; ++i)
                std::reverse(pixels + i * 4, pixels + i * 4 + 4);
        }
        return pixels;
    }
    if (formats.upload != formats.source)
    {
        std::uint8_t* pixels = buffer.Get(CalculateImageSize(w, h, formats.upload));
        // ImageReference takes a non-const pointer, so the const is cast away. The source is only
        // the from side of the blit.
        const ImageReference from(w, h, int(GetRowBytesFromWidthAndFormat(w, formats.source)), formats.source,
                                  const_cast<std::uint8_t*>(source));
        ImageReference to(w, h, int(GetRowBytesFromWidthAndFormat(w, formats.upload)), formats.upload, pixels);
        to.BlitImage(from);
        return pixels;
    }
    // The result is the caller's own memory here and the work buffer's in the other cases. It has
    // to be uploaded before the next Get and before either of them goes away.
    return source;
}

// False (with the error) for a format number no texture has (its size would
// read as 0 and its conversion write nothing), or a width, height or level
// count whose level sizes do not fit GL's 32-bit sizes.
bool CheckTextureSize(int width, int height, int mipCount, int format)
{
    if (!IsValidTextureFormat(format))
    {
        ErrorString(Format("Format not supported: %u!", unsigned(format)));
        return false;
    }
    // The second size stands for the RGBA32 copy that decoding or conversion may need, padded to 4
    // x 4. At 4 bytes a pixel, 16384 x 16384 gives 2^30 bytes and passes, while 32768 x 16384
    // gives 2^31 and is refused. The dimension tests come first, so no size is computed from zero
    // or negative sides.
    const bool valid = width >= 1 && height >= 1 && mipCount >= 1 && mipCount <= 32 &&
                       CalculateImageSize(width, height, format) <= INT_MAX &&
                       CalculateImageSize(std::max(width, 4), std::max(height, 4), kTexFormatRGBA32) <= INT_MAX;
    if (!valid)
        ErrorString(Format(kTextureSizeOutOfRange, width, height, mipCount, format));
    return valid;
}

// False (with the error) when the level would read past the data.
bool CheckLevelData(const std::uint8_t* data, std::int64_t offset, std::int64_t size, int dataSize, int level,
                    int w, int h)
{
    // Null data passes because nothing will be read from it. The end may equal dataSize exactly:
    // 128 bytes at offset 0 fit in 128 given.
    if (data == nullptr || offset + size <= std::int64_t(dataSize))
        return true;
    ErrorString(Format(kTextureDataTooSmall, level, w, h, (long long)size, (long long)offset, dataSize));
    return false;
}

// Sends one prepared level by the call that suits its kind. False stops a 2D upload, and it is
// returned only when reportUnsupported is set and the table has no internal format for the level.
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

// The bytes of a source level that preparing and uploading it reads: its
// image size, or more where GL reads whole compressed blocks beyond it.
std::int64_t LevelBytesRead(const UploadFormats& formats, int w, int h)
{
    const std::int64_t size = CalculateImageSize(w, h, formats.source);
    // Uncompressed and software-decoded levels are read by this program, so the image size is
    // enough for them. For a 5 x 5 ETC1 level GL reads four whole blocks, 32 bytes, which is more
    // than the image layer counts.
    return formats.compressed ? std::max(size, CompressedLevelSize(formats.upload, w, h)) : size;
}

UploadFormats ChooseUploadFormats(int format)
{
    UploadFormats formats;
    formats.source = format;
    formats.upload = GetUploadFormatGLES20(format, formats.compressed, formats.decompress);
    return formats;
}
} // namespace

bool UploadTextureLevelGLES20(GLenum target, int glLevel, int uploadFormat, bool compressed, int width, int height,
                              const std::uint8_t* pixels)
{
    // Source and upload are the same format, since the pixels come already prepared and no
    // decoding or conversion takes place.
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
    if (!CheckTextureSize(width, height, mipCount, format))
        return;
    const UploadFormats formats = ChooseUploadFormats(format);
    BindTextureForUploadGLES20(texture, kTexDim2D);
    GLES20().PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const DeviceCapabilities& caps = GetDeviceCapabilities();
    const int maxLevel = mipCount - 1;
    // At least the smallest level is kept, however many are to be skipped. With 3 levels and a
    // skip of 5, firstLevel is 2 and only the last level is uploaded.
    const int firstLevel = std::min(skipMipLevels, maxLevel);
    if (caps.hasMipMaxLevel)
        GLES20().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, maxLevel);

    WorkBuffer buffer;
    std::int64_t offset = 0;
    int dropped = 0;
    int w = width, h = height;
    for (int level = 0; level <= maxLevel; ++level)
    {
        const std::int64_t sourceSize = CalculateImageSize(w, h, format);
        const bool passedOver = level < firstLevel;
        // A level already passed over is not counted as dropped too, otherwise it would be
        // subtracted twice from the GL level.
        const bool tooLarge = !passedOver && (w > caps.maxTextureSize || h > caps.maxTextureSize);
        dropped += tooLarge ? 1 : 0;
        if (!passedOver && !tooLarge)
        {
            if (!CheckLevelData(data, offset, LevelBytesRead(formats, w, h), dataSize, level, w, h))
                break;
            const std::uint8_t* pixels =
                PrepareLevel(formats, data != nullptr ? data + offset : nullptr, w, h, true, buffer);
            // The first level kept must become GL level 0. With a limit of 2048, no skip and a
            // 4096 x 4096 texture, level 0 is dropped, so level 1 goes to GL level 0 and level 2
            // to GL level 1.
            const int glLevel = level - firstLevel - dropped;
            if (!UploadLevel(GL_TEXTURE_2D, glLevel, formats, w, h, pixels, true))
                break;
        }
        // Left-out levels advance the offset as well, because their bytes are still in the data.
        // For RGBA32 at 8 x 4 the levels take 128, 32 and 8 bytes, so they start at 0, 128 and
        // 160.
        offset += sourceSize;
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
}

// ---- Cube uploads -----------------------------------------------------------------------------------
void UploadTextureCubeGLES20(TextureID texture, const std::uint8_t* data, int faceDataSize, int faceSize, int format,
                             int mipCount)
{
    if (!CheckTextureSize(faceSize, faceSize, mipCount, format))
        return;
    const UploadFormats formats = ChooseUploadFormats(format);
    BindTextureForUploadGLES20(texture, kTexDimCUBE);
    GLES20().PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    static const GLenum kFaces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    WorkBuffer buffer;
    for (int face = 0; face < 6; ++face)
    {
        // Faces lie faceDataSize bytes apart whatever their levels add up to. The product is
        // formed in 64 bits, so a large face does not overflow it.
        const std::uint8_t* faceData = data != nullptr ? data + std::int64_t(face) * faceDataSize : nullptr;
        std::int64_t offset = 0;
        int s = faceSize;
        for (int level = 0; level < mipCount; ++level)
        {
            const std::int64_t sourceSize = CalculateImageSize(s, s, format);
            // A face's levels stay inside the face: past it lies the next face, or nothing.
            if (!CheckLevelData(faceData, offset, LevelBytesRead(formats, s, s), faceDataSize, level, s, s))
                return;
            const std::uint8_t* pixels =
                PrepareLevel(formats, faceData != nullptr ? faceData + offset : nullptr, s, s, false, buffer);
            UploadLevel(kFaces[face], level, formats, s, s, pixels, false);
            offset += sourceSize;
            // A side never falls below 1, so a chain that is longer than the halvings repeats 1 x
            // 1 levels.
            s = std::max(s / 2, 1);
        }
    }
}

// ---- Sub-image uploads --------------------------------------------------------------------------------
void UploadTextureSubData2DGLES20(TextureID texture, const std::uint8_t* data, int dataSize, int mipLevel, int x,
                                  int y, int width, int height, int format)
{
    // All checks run before the texture is bound, so a refused call leaves the binding and the
    // pixel-store state alone.
    if (!CheckTextureSize(width, height, 1, format) ||
        !CheckLevelData(data, 0, CalculateImageSize(width, height, format), dataSize, mipLevel, width, height))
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
    WorkBuffer buffer;
    // Both flags are false because compressed formats were refused above. PrepareLevel can then
    // only convert the pixels or hand them through.
    const UploadFormats formats = {format, upload, false, false};
    const std::uint8_t* pixels = PrepareLevel(formats, data, width, height, false, buffer);
    GLES20().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(row.format), GLenum(row.type), pixels);
}

// ---- Read-back --------------------------------------------------------------------------------------------
bool ReadbackImageGLES20(ImageReference& image, int x, int y, int width, int height, int destinationX,
                         int destinationY)
{
    GLES20().PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int format = image.GetFormat();
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatRGB565)
        return false;
    // The rectangle must lie inside the image: a read past it would write past the pixels.
    if (image.GetImageData() == nullptr || width < 1 || height < 1 || destinationX < 0 || destinationY < 0 ||
        std::int64_t(destinationX) + width > image.GetWidth() || std::int64_t(destinationY) + height > image.GetHeight())
        return false;
    const int pixelSize = GetBytesPerPixel(format);
    // Counted from the start of the destination row. The bounds check above keeps both the row and
    // the column inside the image.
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
    // GL may offer another format pair than the image needs, or the image rows may be longer than
    // the rectangle. The pixels then pass through a tightly packed RGBA copy.
    WorkBuffer buffer(false);
    std::uint8_t* rgba = buffer.Get(std::int64_t(width) * height * 4);
    // OpenGL ES 2.0 accepts RGBA with unsigned bytes for every normal colour framebuffer, whatever
    // pair the implementation prefers.
    GLES20().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const ImageReference from(width, height, width * 4, kTexFormatRGBA32, rgba);
    // A view of just the rectangle: it starts at the destination pixel but keeps the row length of
    // the whole image, so each row of the copy lands below the previous one.
    ImageReference to(width, height, image.GetRowBytes(), format, destination);
    to.BlitImage(from);
    return true;
}
