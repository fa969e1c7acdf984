#include "Runtime/Graphics/Image.h"

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"

int GetBytesPerPixel(std::int32_t format)
{
    switch (format)
    {
    case kTexFormatRGB24: return 3;
    case kTexFormatRGBA32: return 4;
    default: return 0;
    }
}

namespace
{
std::uint8_t* AllocatePixels(int width, int height, int bytesPerPixel)
{
    if (width <= 0 || height <= 0 || bytesPerPixel == 0)
        return nullptr;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel;
    return static_cast<std::uint8_t*>(MallocWithLabel(size, 16, kMemGLibImage, kAllocateOptionReturnNullIfOutOfMemory,
                                                      OVANA_SOURCE_FILE, __LINE__));
}
} // namespace

Image::Image(int width, int height, std::int32_t format) { Allocate(width, height, format); }

Image::~Image() { OVANA_FREE(kMemGLibImage, m_Data); }

void Image::Allocate(int width, int height, std::int32_t format)
{
    m_Format = format;
    m_Data = AllocatePixels(width, height, GetBytesPerPixel(format));
    m_Width = m_Data ? width : 0;
    m_Height = m_Data ? height : 0;
    m_RowBytes = m_Width * GetBytesPerPixel(format);
}

bool Image::ReformatImage(int width, int height, std::int32_t format, int)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return true;
    const int fromBytes = GetBytesPerPixel(m_Format);
    const int toBytes = GetBytesPerPixel(format);
    if (width != m_Width || height != m_Height || fromBytes == 0 || toBytes == 0)
        return false;

    std::uint8_t* converted = AllocatePixels(width, height, toBytes);
    if (converted == nullptr && m_Data != nullptr)
        return false;
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; converted != nullptr && i < pixelCount; ++i)
    {
        const std::uint8_t* from = m_Data + i * fromBytes;
        std::uint8_t* to = converted + i * toBytes;
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        if (toBytes == 4)
            to[3] = fromBytes == 4 ? from[3] : 255;
    }
    OVANA_FREE(kMemGLibImage, m_Data);
    m_Data = converted;
    m_Format = format;
    m_RowBytes = m_Width * toBytes;
    return true;
}
