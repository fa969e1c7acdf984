/*
 * Keeps a volume texture's pixels in one owned block and hands them to the graphics device.
 * InitTexture makes a zeroed block for a size given by code, while the reading transfer fills in
 * the description and then calls PrepareReadImageData to get a block for the stored bytes. Both
 * replace the old pixels and the device texture together, so a block that is kept matches the
 * sides, format and mip flag beside it. FinishLoad and UpdateImageData lead to UploadTexture,
 * which sends all levels at once.
 */
#include "Runtime/Graphics/Texture/Texture3D.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture/TextureLog.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(Texture3D, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

#define Texture3DErrorObject(message, instanceID) \
    LogMessageString((message), 0, "Runtime/Graphics/Texture3D", __LINE__, kLogModeError, (instanceID), 0)

namespace
{
// value & (value - 1) clears the lowest set bit, so only a single-bit number leaves 0: 8 & 7 is 0,
// but 12 & 11 is 8. The first test keeps out 0, which would pass the second.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
// Formats up to 9 are the uncompressed ones a volume can hold.
const int kHighestVolumeFormat = 9;
} // namespace

std::int64_t CalculateVolumeDataSize(int width, int height, int depth, int format, bool mipMap)
{
    const int levels = mipMap ? CalculateMipMapCount(width, height, depth) : 1;
    const std::int64_t bytesPerPixel = GetBytesPerPixel(format);
    std::int64_t size = 0;
    // A side stops at 1 while the others go on halving: 4 x 2 x 1 at 4 bytes a pixel gives 32 + 8
    // + 4 = 44 bytes over three levels. The first factor is widened so that the whole product is
    // formed in 64 bits.
    for (int level = 0; level < levels; ++level)
        size += std::int64_t(std::max(width >> level, 1)) * std::max(height >> level, 1) *
                std::max(depth >> level, 1) * bytesPerPixel;
    return size;
}

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D() { ReleasePixelsAndDeviceTexture(); }

void Texture3D::ReleasePixelsAndDeviceTexture()
{
    FreeWithLabel(m_Data, kMemTexture);
    m_Data = nullptr;
    // The device texture exists only after an upload, and it can be deleted only while there is a
    // device. The flag is cleared in either case, so the next upload is a full one.
    if (m_Uploaded && IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_Uploaded = false;
}

int Texture3D::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, m_Depth) : 1; }

bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMap)
{
    // The three checks come before any member changes, so a refused call leaves the old texture as
    // it was.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth))
    {
        Texture3DErrorObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format) || format > kHighestVolumeFormat)
    {
        Texture3DErrorObject("Invalid texture foramt for Texture3D", GetInstanceID());
        return false;
    }
    // No lower bound is needed here, because the power-of-two test has already refused zero and
    // negative sides.
    if (width > kMaxSize || height > kMaxSize || depth > kMaxSize)
    {
        Texture3DErrorObject("Texture3D has out of range widht / height / depth", GetInstanceID());
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipMap;
    const std::int64_t size = CalculateVolumeDataSize(width, height, depth, format, mipMap);
    // One pixel more than the levels need is allocated, and m_DataSize does not count it. The sum
    // stays in 64 bits because 1024 x 1024 x 1024 at 4 bytes is already 4 GiB; a total above the
    // signed 32-bit limit is treated like a failed allocation.
    const std::int64_t total = size + GetBytesPerPixel(format);
    void* data = total <= std::numeric_limits<std::int32_t>::max()
                     ? MallocWithLabel(std::size_t(total), 32, kMemTexture, 1, OVANA_SOURCE_FILE, __LINE__)
                     : nullptr;
    if (data == nullptr)
    {
        // The old pixels do not fit the new description: they go too.
        ReleasePixelsAndDeviceTexture();
        m_DataSize = 0;
        return false;
    }
    std::memset(data, 0, std::size_t(total));
    // The old block must go before m_Data is overwritten, or its only pointer would be lost.
    ReleasePixelsAndDeviceTexture();
    m_Data = static_cast<std::uint8_t*>(data);
    m_DataSize = std::uint32_t(size);
    SetTexelSize(1.0f / float(width), 1.0f / float(height));
    return true;
}

// Runs in the middle of a reading transfer, after the description and before the pixel bytes. On
// false the transfer passes a null destination for those bytes.
bool Texture3D::PrepareReadImageData(std::uint32_t byteCount)
{
    ReleasePixelsAndDeviceTexture();
    // These are InitTexture's limits applied to values that came from a file. They are tested
    // before the size is calculated, so that calculation only sees sides from 1 to 1024.
    const bool described = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height) && IsPowerOfTwo(m_Depth) &&
                           m_Width <= kMaxSize && m_Height <= kMaxSize && m_Depth <= kMaxSize &&
                           IsValidTextureFormat(m_Format) && m_Format <= kHighestVolumeFormat;
    // The stored count must match exactly: 2 x 2 x 2 at 4 bytes a pixel is 32 bytes without mip
    // maps and 36 with them.
    if (!described || byteCount == 0 ||
        std::int64_t(byteCount) != CalculateVolumeDataSize(m_Width, m_Height, m_Depth, m_Format, m_MipMap))
    {
        m_DataSize = 0;
        return false;
    }
    const std::size_t total = std::size_t(byteCount) + std::size_t(GetBytesPerPixel(m_Format));
    m_Data = static_cast<std::uint8_t*>(MallocWithLabel(total, 32, kMemTexture, 1, OVANA_SOURCE_FILE, __LINE__));
    if (m_Data == nullptr)
    {
        m_DataSize = 0;
        return false;
    }
    std::memset(m_Data, 0, total);
    // The stored "m_DataSize" may disagree with the block; the block's size is what is held.
    m_DataSize = byteCount;
    SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
    return true;
}

void Texture3D::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    if ((mode == 0 || mode == 4) && m_Data == nullptr)
        return;
    UploadTexture(false);
}

bool Texture3D::ExtractImage(ImageReference& destination, int) const
{
    if (m_Data == nullptr)
        return false;
    // Level 0 starts at m_Data, so a 2D image laid over the start of the block is its first slice.
    // The frame argument is ignored.
    ImageReference slice(m_Width, m_Height, int(GetRowBytesFromWidthAndFormat(m_Width, m_Format)), m_Format, m_Data);
    destination.BlitImage(slice, ImageReference::kBlitBilinearScale);
    return true;
}

void Texture3D::RebuildMipMap()
{
    // Without the mip flag the block has room for level 0 only, so there is nowhere to write
    // smaller levels.
    if (m_Data == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        Texture3DErrorObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

void Texture3D::UploadTexture(bool dontUseSubImage)
{
    if (!GetDeviceCapabilities().has3DTextures || m_Data == nullptr || !IsGfxDevice())
        return;
    // The last argument is 1 for the first upload, or when the caller rules out a sub-image
    // update, and 0 otherwise.
    GetGfxDevice().UploadTexture3D(m_TexID, m_Data, m_Width, m_Height, m_Depth, m_Format, CountMipmaps(),
                                   dontUseSubImage || !m_Uploaded ? 1u : 0u);
    ApplySettings();
    m_Uploaded = true;
}

void Texture3D::UpdateImageData(bool rebuildMipMaps)
{
    // The levels are rebuilt before the upload, which sends whatever the block holds at that
    // moment.
    if (rebuildMipMaps)
        RebuildMipMap();
    UploadTexture(false);
}
