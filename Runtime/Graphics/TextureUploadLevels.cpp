// Sections: the upload table and formats; size checks; the work buffer and
// level preparation; the level walk; read-back rectangles.
#include "Runtime/Graphics/TextureUploadLevels.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PVRTCDecompressor.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- The upload table and formats ------------------------------------------------------------
TextureUploadTable::TextureUploadTable(const TextureUploadTableEntry* entries, int count)
{
    // The format number is used as the index, so it must be from 0 to 40. Formats without an entry
    // keep the all-zero row, and a later entry for the same format replaces an earlier one.
    for (int i = 0; i < count; ++i)
        m_Rows[entries[i].textureFormat] = entries[i].row;
}

const TextureUploadRow& TextureUploadTable::Row(int textureFormat) const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const TextureUploadRow kNone = {0, 0, 0, 0};
    return textureFormat >= 0 && textureFormat < kTextureUploadTableSize ? m_Rows[textureFormat] : kNone;
}

namespace
{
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
    // Formats 38 to 40 count as compressed but belong to no family here, so the caller must test
    // for null before printing.
    return nullptr;
}
} // namespace

int ChooseTextureUploadFormat(const TextureUploadTable& table, const bool* deviceSupports, int textureFormat,
                              bool& compressed, bool& decompress)
{
    compressed = IsCompressedTextureFormat(textureFormat);
    decompress = false;
    const TextureUploadRow& row = table.Row(textureFormat);
    // The range is tested before deviceSupports is indexed.
    const bool supported = textureFormat >= 0 && textureFormat < kTextureUploadTableSize &&
                           deviceSupports[textureFormat];
    // The internal format is -1 for a format that cannot be stored and 0 for one outside the
    // table, so a single test for at least 1 refuses both.
    if (row.internalFormat >= 1 && supported)
        return textureFormat;
    // The fallback is returned without a lookup of its own, so the table must name one the device
    // can store.
    const int fallback = row.fallback >= 1 ? row.fallback : kTexFormatRGBA32;
    if (compressed)
    {
        // What reaches GL is now decoded pixels, so the upload no longer counts as compressed even
        // though the source does.
        compressed = false;
        decompress = true;
        if (const char* warning = DecompressionWarning(textureFormat))
            PrintfConsole("%s", warning);
    }
    return fallback;
}

void MarkStoredUncompressedFormats(const TextureUploadTable& table, bool* deviceSupports)
{
    // Entries are only ever set to true. This has to run before formats are chosen, since an
    // unmarked format is sent to its fallback.
    for (int format = 0; format < kTextureUploadTableSize; ++format)
        if (!IsCompressedTextureFormat(format) && format != kTexFormatBGRA32 && table.Row(format).internalFormat >= 1)
            deviceSupports[format] = true;
}

TextureUploadFormats ChooseTextureUploadFormats(const TextureUploadTable& table, const bool* deviceSupports,
                                                int textureFormat)
{
    TextureUploadFormats formats;
    formats.source = textureFormat;
    // The result tells PrepareTextureLevel which path to take: decompress set means decode,
    // differing formats without it mean convert, and equal formats mean the source goes up as it
    // is.
    formats.upload = ChooseTextureUploadFormat(table, deviceSupports, textureFormat, formats.compressed, formats.decompress);
    return formats;
}

// ---- Size checks ------------------------------------------------------------------------------
bool CheckTextureUploadSize(int width, int height, int mipCount, int format)
{
    if (!IsValidTextureFormat(format))
    {
        ErrorString(Format("Format not supported: %u!", unsigned(format)));
        return false;
    }
    // No later level is larger than level 0, so checking that one covers them all. The second size
    // allows for software decoding to RGBA 32: 32768 x 32768 in DXT1 is 512 MiB as stored but 4
    // GiB once decoded.
    const bool valid = width >= 1 && height >= 1 && mipCount >= 1 && mipCount <= 32 &&
                       CalculateImageSize(width, height, format) <= INT_MAX &&
                       CalculateImageSize(std::max(width, 4), std::max(height, 4), kTexFormatRGBA32) <= INT_MAX;
    if (!valid)
        ErrorString(Format("Texture size is out of range (%d x %d, %d mip levels, format %d)", width, height,
                           mipCount, format));
    return valid;
}

bool CheckTextureLevelData(const std::uint8_t* data, std::int64_t offset, std::int64_t size, int dataSize, int level,
                           int w, int h)
{
    // A level may end exactly at the end of the data: one of 4 bytes at offset 80 passes with 84
    // bytes given.
    if (data == nullptr || offset + size <= std::int64_t(dataSize))
        return true;
    ErrorString(Format("Texture data is too small (level %d of %d x %d needs %lld bytes from offset %lld, %d given)",
                       level, w, h, (long long)size, (long long)offset, dataSize));
    return false;
}

// ---- The work buffer and level preparation ----------------------------------------------------
TextureWorkBuffer::~TextureWorkBuffer() { OVANA_FREE(kMemTextureTemp, m_Data); }

// The block only grows. Growing frees the old block without copying it, so a pointer from an
// earlier call must not be used after a larger request.
std::uint8_t* TextureWorkBuffer::Get(std::int64_t size)
{
    if (size > m_Capacity)
    {
        OVANA_FREE(kMemTextureTemp, m_Data);
        m_Data = static_cast<std::uint8_t*>(OVANA_MALLOC(kMemTextureTemp, std::size_t(size)));
        m_Capacity = size;
        // Only a new block is cleared. A smaller request gets the same block back with the
        // previous level's bytes still in it.
        if (m_ZeroFill)
            std::memset(m_Data, 0, std::size_t(size));
    }
    return m_Data;
}

// The result points either into the source or into the buffer. In the second case the next level
// overwrites it, so it must be uploaded before the next call with the same buffer.
const std::uint8_t* PrepareTextureLevel(const TextureUploadFormats& formats, const std::uint8_t* source, int w, int h,
                                        bool swapDXTChannels, TextureWorkBuffer& buffer)
{
    if (source == nullptr)
        return nullptr;
    if (formats.decompress)
    {
        // Small levels are decoded into at least 4 x 4 pixels: a 2 x 1 level fills 64 bytes in
        // RGBA 32.
        const int paddedWidth = std::max(w, 4), paddedHeight = std::max(h, 4);
        const std::int64_t size = CalculateImageSize(paddedWidth, paddedHeight, formats.upload);
        std::uint8_t* pixels = buffer.Get(size);
        // A format the decoder cannot read leaves black, not the previous level.
        // The level's data was checked against its size before this.
        if (!DecompressPVRTC(formats.source, w, h, source, CalculateImageSize(w, h, formats.source), paddedWidth,
                             paddedHeight, pixels))
            std::memset(pixels, 0, std::size_t(size));
        if (swapDXTChannels && (formats.source == kTexFormatDXT3 || formats.source == kTexFormatDXT5))
        {
            PrintfConsole("swapping DXT channels\n");
            // Each pixel's bytes 1 2 3 4 become 4 3 2 1, which relies on an upload format of 4
            // bytes a pixel.
            for (std::int64_t i = 0; i < std::int64_t(w) * h; ++i)
                std::reverse(pixels + i * 4, pixels + i * 4 + 4);
        }
        return pixels;
    }
    if (formats.upload != formats.source)
    {
        std::uint8_t* pixels = buffer.Get(CalculateImageSize(w, h, formats.upload));
        // The constructor takes a writable pointer, hence the cast; this image is only the source
        // of the blit.
        const ImageReference from(w, h, int(GetRowBytesFromWidthAndFormat(w, formats.source)), formats.source,
                                  const_cast<std::uint8_t*>(source));
        ImageReference to(w, h, int(GetRowBytesFromWidthAndFormat(w, formats.upload)), formats.upload, pixels);
        to.BlitImage(from);
        return pixels;
    }
    return source;
}

std::int64_t CompressedTextureLevelSize(int textureFormat, int width, int height)
{
    // ETC1 differs from the image layer's size, which counts 4 bits per pixel
    // of the level padded to 4 x 4 only.
    const std::int64_t blocks = ((std::int64_t(width) + 3) / 4) * ((std::int64_t(height) + 3) / 4);
    // A 5 x 5 ETC level has 4 blocks and takes 32 bytes here, while CalculateImageSize gives (5 x
    // 5 x 4 + 7) / 8 = 13. PVRTC goes to the default case, where the image size already includes
    // its smallest image.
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

std::int64_t TextureLevelBytesRead(const TextureUploadFormats& formats, int w, int h)
{
    const std::int64_t size = CalculateImageSize(w, h, formats.source);
    // Only compressed data that is uploaded as it is gets read by GL in whole blocks. Decoded and
    // converted levels are read by the code above, so their image size is enough.
    return formats.compressed ? std::max(size, CompressedTextureLevelSize(formats.upload, w, h)) : size;
}

// ---- The level walk ---------------------------------------------------------------------------
TextureLevelWalk::TextureLevelWalk(int width, int height, int format, int mipCount, int skipMipLevels,
                                   int maxTextureSize)
    : m_Width(width), m_Height(height), m_Format(format), m_MipCount(mipCount),
      m_FirstLevel(std::min(skipMipLevels, mipCount - 1)), m_MaxTextureSize(maxTextureSize)
{
    // Level 0 is classified here, so Uploaded is valid before the first call to Next. The first
    // level is held to mipCount - 1, so a large skip count still leaves the last level to
    // consider.
    Classify();
}

std::int64_t TextureLevelWalk::SourceSize() const { return CalculateImageSize(m_Width, m_Height, m_Format); }

void TextureLevelWalk::Classify()
{
    const bool passedOver = m_Level < m_FirstLevel;
    // A level that is passed over is not also too large, which keeps it out of the dropped count;
    // GLLevel subtracts the two separately.
    const bool tooLarge = !passedOver && (m_Width > m_MaxTextureSize || m_Height > m_MaxTextureSize);
    m_Uploaded = !passedOver && !tooLarge;
}

// With 1024 x 1024, one level skipped and a limit of 256, level 0 is passed over and level 1 (512)
// is dropped, so level 2 (256) becomes GL level 2 - 1 - 1 = 0.
void TextureLevelWalk::Next()
{
    // This judges the level being left, so it must run before the level number and the flag
    // change.
    if (!m_Uploaded && m_Level >= m_FirstLevel)
        ++m_Dropped;
    // Levels that are not uploaded still take up space in the source data, so the offset moves
    // past each one. It is advanced before the sides are halved because SourceSize uses the
    // current sides.
    m_Offset += SourceSize();
    m_Width = std::max(m_Width / 2, 1);
    m_Height = std::max(m_Height / 2, 1);
    ++m_Level;
    Classify();
}

// ---- Read-back rectangles ---------------------------------------------------------------------
bool ReadbackRectangleFits(const ImageReference& image, int width, int height, int destinationX, int destinationY)
{
    // The sums are made in 64 bits so that a large destination cannot wrap around and appear to
    // fit. A width of 10 at x = 6 needs an image at least 16 wide.
    return image.GetImageData() != nullptr && width >= 1 && height >= 1 && destinationX >= 0 && destinationY >= 0 &&
           std::int64_t(destinationX) + width <= image.GetWidth() &&
           std::int64_t(destinationY) + height <= image.GetHeight();
}

bool IsReadbackImageFormat(int format)
{
    // Narrower than IsImageTextureFormat, which also takes 2, 6, 8, 13 and 37.
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatRGB565;
}
