#include "Runtime/Graphics/Image.h"

#include <climits>
#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/PixelBlitter.h"

// ---- ImageReference ------------------------------------------------------------------------
ImageReference::ImageReference(int width, int height, int rowBytes, std::int32_t format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    if (data != nullptr && width >= 1 && height >= 1 && format != 0 && IsImageTextureFormat(format))
        m_Data = static_cast<std::uint8_t*>(data);
}

void ImageReference::BlitImage(const ImageReference& source, BlitMode)
{
    if (m_Data == nullptr || source.m_Data == nullptr)
        return;
    const BlitterSurface to = {m_Width, m_Height, m_RowBytes, GetBlitterPixelFormat(m_Format), m_Data};
    const BlitterSurface from = {source.m_Width, source.m_Height, source.m_RowBytes,
                                 GetBlitterPixelFormat(source.m_Format), const_cast<std::uint8_t*>(source.m_Data)};
    BlitPixels(to, from);
}

// ---- Image -----------------------------------------------------------------------------------
namespace
{
std::uint8_t* AllocatePixels(std::int64_t size)
{
    return static_cast<std::uint8_t*>(MallocWithLabel(std::size_t(size) + kImageAllocationPadding, 16, kMemGLibImage,
                                                      kAllocateOptionReturnNullIfOutOfMemory, OVANA_SOURCE_FILE,
                                                      __LINE__));
}

// The packed row size, or 0 when the image cannot exist (empty, not an
// image format, or rows too long for the reference's pitch).
int PackedRowBytes(int width, int height, std::int32_t format)
{
    if (width < 1 || height < 1 || !IsImageTextureFormat(format))
        return 0;
    const std::int64_t rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    return rowBytes > 0 && rowBytes <= INT_MAX ? int(rowBytes) : 0;
}
} // namespace

Image::Image(int width, int height, std::int32_t format) { Allocate(width, height, format); }

Image::~Image() { OVANA_FREE(kMemGLibImage, m_Data); }

void Image::Allocate(int width, int height, std::int32_t format)
{
    m_Format = format;
    const int rowBytes = PackedRowBytes(width, height, format);
    m_Data = rowBytes != 0 ? AllocatePixels(std::int64_t(rowBytes) * height) : nullptr;
    m_Width = m_Data ? width : 0;
    m_Height = m_Data ? height : 0;
    m_RowBytes = m_Data ? rowBytes : 0;
}

bool Image::ReformatImage(int width, int height, std::int32_t format, int)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return true;
    const int rowBytes = PackedRowBytes(width, height, format);
    if (width != m_Width || height != m_Height || rowBytes == 0 || GetBlitterPixelFormat(format).bits == 0)
        return false;
    std::uint8_t* converted = AllocatePixels(std::int64_t(rowBytes) * height);
    if (converted == nullptr)
        return false;
    ImageReference destination(width, height, rowBytes, format, converted);
    destination.BlitImage(*this);
    OVANA_FREE(kMemGLibImage, m_Data);
    m_Data = converted;
    m_Format = format;
    m_RowBytes = rowBytes;
    return true;
}
