#pragma once
// Pixel images: ImageReference, a view of pixels it does not own, and Image,
// the same view over a buffer it owns (16-byte aligned, rows packed, 16 bytes
// of slack). Rows lie in ascending order in memory; texture data stores the
// bottom row of the picture first. Conversion between formats goes through
// the pixel blitter.

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

class ImageReference
{
public:
    enum BlitMode
    {
        // Convert without scaling; the overlapping top-left rectangle is written.
        kBlitCopy = 0,
        // Filtered resampling to the destination size (as kBlitCopy for equal sizes).
        kBlitBilinearScale = 2,
    };

    ImageReference() = default;
    // Keeps the data only for a non-null pointer, a size of at least 1 x 1 and
    // an image format (IsImageTextureFormat); otherwise the reference is empty.
    ImageReference(int width, int height, int rowBytes, std::int32_t format, void* data);

    // Copies source into this image, converting between the formats. Either
    // side empty: nothing. Resampling between different sizes (kBlitBilinearScale)
    // belongs to mip-map generation and is not done here: only the overlapping
    // rectangle is converted, as kBlitCopy does.
    void BlitImage(const ImageReference& source, BlitMode mode = kBlitCopy);

    std::int32_t GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    std::uint8_t* GetImageData() { return m_Data; }
    const std::uint8_t* GetImageData() const { return m_Data; }
    // The first byte of row y.
    std::uint8_t* GetRowPtr(int y) { return m_Data + std::int64_t(y) * m_RowBytes; }
    const std::uint8_t* GetRowPtr(int y) const { return m_Data + std::int64_t(y) * m_RowBytes; }

protected:
    std::int32_t m_Format = kTexFormatRGBA32;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    std::uint8_t* m_Data = nullptr;
};

// The slack allocated after every image's pixels.
const int kImageAllocationPadding = 16;

class Image : public ImageReference
{
public:
    Image() = default;
    // An empty size, a non-image format or a failed allocation leaves the image without data.
    Image(int width, int height, std::int32_t format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Converts to another format of the same size through the blitter.
    // Resizing is not handled: any other request, or a failed allocation,
    // answers false and changes nothing.
    bool ReformatImage(int width, int height, std::int32_t format, int flags = 0);

private:
    void Allocate(int width, int height, std::int32_t format);
};
