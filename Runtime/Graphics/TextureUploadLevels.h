#pragma once
// The part of a texture upload every GL device does alike, without GL: the
// upload table's rows and the choice of upload format, the sizes a device
// refuses, the walk over mip levels (levels skipped on request or dropped for
// being larger than the device takes, the rest numbered from GL level 0),
// each level's pixels (as they are, converted through the image blitter, or
// decoded in software) in one reused buffer, and the check that a read-back
// rectangle fits its image.

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Texture format numbers are below this.
const int kTextureUploadTableSize = 41;

class ImageReference;

// One row of a device's upload table: GL internal format, format and type
// (-1 marks a format that cannot be stored as it is), and the format stored
// instead (0: RGBA 32). A format outside the table has all four zero.
struct TextureUploadRow
{
    int internalFormat;
    int format;
    int type;
    int fallback;
};

struct TextureUploadTableEntry
{
    int textureFormat;
    TextureUploadRow row;
};

// A device's table indexed by texture format.
class TextureUploadTable
{
public:
    template <int N>
    explicit TextureUploadTable(const TextureUploadTableEntry (&entries)[N]) : TextureUploadTable(entries, N) {}
    TextureUploadTable(const TextureUploadTableEntry* entries, int count);
    const TextureUploadRow& Row(int textureFormat) const;

private:
    TextureUploadRow m_Rows[kTextureUploadTableSize] = {};
};

// The format the data is stored in: the format itself when the table stores
// it and the device supports it (deviceSupports: the device's
// supportsTextureFormat), else its fallback (RGBA 32 without one).
// compressed: the upload is compressed data; decompress: compressed data is
// decoded in software (announced on the console by compressed family).
int ChooseTextureUploadFormat(const TextureUploadTable& table, const bool* deviceSupports, int textureFormat,
                              bool& compressed, bool& decompress);

// Marks every uncompressed format the table stores as it is as supported
// (deviceSupports: the device's supportsTextureFormat); BGRA 32 is left to
// its extension, and formats without storage stay as they are.
void MarkStoredUncompressedFormats(const TextureUploadTable& table, bool* deviceSupports);

struct TextureUploadFormats
{
    int source;
    int upload;
    bool compressed;
    bool decompress;
};
TextureUploadFormats ChooseTextureUploadFormats(const TextureUploadTable& table, const bool* deviceSupports,
                                                int textureFormat);

// False (with the error) for a format number no texture has, or a width,
// height or level count whose level sizes do not fit GL's 32-bit sizes.
bool CheckTextureUploadSize(int width, int height, int mipCount, int format);
// False (with the error) when a level of size bytes at offset would read past
// dataSize bytes of data (a null data reads nothing).
bool CheckTextureLevelData(const std::uint8_t* data, std::int64_t offset, std::int64_t size, int dataSize, int level,
                           int w, int h);

// One buffer for every level of an upload, allocated for the first level that
// needs it (the largest) and zero-filled, so pixels no decoder or converter
// writes upload black instead of old memory.
class TextureWorkBuffer
{
public:
    // Read-back needs no zero-fill: GL writes every byte.
    explicit TextureWorkBuffer(bool zeroFill = true) : m_ZeroFill(zeroFill) {}
    ~TextureWorkBuffer();
    TextureWorkBuffer(const TextureWorkBuffer&) = delete;
    TextureWorkBuffer& operator=(const TextureWorkBuffer&) = delete;
    std::uint8_t* Get(std::int64_t size);

private:
    std::uint8_t* m_Data = nullptr;
    std::int64_t m_Capacity = 0;
    bool m_ZeroFill;
};

// The pixels GL receives for one level of w x h: decoded (into RGBA 32 of at
// least 4 x 4; DXT3/DXT5 with each pixel's bytes reversed when
// swapDXTChannels), converted, or the source itself (null for a null source).
const std::uint8_t* PrepareTextureLevel(const TextureUploadFormats& formats, const std::uint8_t* source, int w, int h,
                                        bool swapDXTChannels, TextureWorkBuffer& buffer);

// The mip levels of a 2D upload in order. Levels before min(skipped, last)
// are passed over; levels wider or taller than maxTextureSize are dropped;
// the others are uploaded, numbered from GL level 0 so the texture stays
// complete.
class TextureLevelWalk
{
public:
    TextureLevelWalk(int width, int height, int format, int mipCount, int skipMipLevels, int maxTextureSize);
    bool Done() const { return m_Level >= m_MipCount; }
    void Next();

    int Level() const { return m_Level; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Uploaded() const { return m_Uploaded; }
    int GLLevel() const { return m_Level - m_FirstLevel - m_Dropped; }
    // The level's byte offset into the source data and its source size.
    std::int64_t Offset() const { return m_Offset; }
    std::int64_t SourceSize() const;

private:
    void Classify();
    int m_Width, m_Height, m_Format, m_MipCount, m_FirstLevel, m_MaxTextureSize;
    int m_Level = 0, m_Dropped = 0;
    std::int64_t m_Offset = 0;
    bool m_Uploaded = false;
};

// The bytes of a source level that preparing and uploading it reads: its
// image size, or more where GL reads whole compressed blocks beyond it.
std::int64_t TextureLevelBytesRead(const TextureUploadFormats& formats, int w, int h);
// The bytes GL reads for one compressed level: whole 4 x 4 blocks, PVRTC at
// least its smallest image.
std::int64_t CompressedTextureLevelSize(int textureFormat, int width, int height);

// True when a width x height read lands inside the image at (destinationX,
// destinationY) and the image has pixels.
bool ReadbackRectangleFits(const ImageReference& image, int width, int height, int destinationX, int destinationY);
// Image formats read-back accepts: 1, 3, 4, 5 and 7.
bool IsReadbackImageFormat(int format);
