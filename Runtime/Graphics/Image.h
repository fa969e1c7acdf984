#pragma once
// A pixel buffer in one texture format: owned pixel data, 16-byte aligned,
// rows packed. Only the formats the screen capture produces are handled.

#include <cstdint>

enum ImageTextureFormat : std::int32_t
{
    kTexFormatRGB24 = 3,  // red, green, blue
    kTexFormatRGBA32 = 4, // red, green, blue, alpha
};

// 0 for a format this buffer does not handle.
int GetBytesPerPixel(std::int32_t format);

class Image
{
public:
    Image() = default;
    // An empty size, or a failed allocation, leaves the image without data.
    Image(int width, int height, std::int32_t format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Converts to another format of the same size. Resizing is not handled:
    // any other request, or a failed allocation, answers false and changes nothing.
    bool ReformatImage(int width, int height, std::int32_t format, int flags = 0);

    std::int32_t GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    std::uint8_t* GetImageData() { return m_Data; }
    const std::uint8_t* GetImageData() const { return m_Data; }

private:
    void Allocate(int width, int height, std::int32_t format);

    std::int32_t m_Format = kTexFormatRGBA32;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    std::uint8_t* m_Data = nullptr;
};
