#pragma once
// Pixel images: ImageReference, a view of pixels it does not own, and Image,
// the same view over a buffer it owns (16-byte aligned, rows packed, 16 bytes
// of slack). Rows lie in ascending order in memory; texture data stores the
// bottom row of the picture first. Conversion between formats goes through
// the pixel blitter.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h" // TextureWrapMode
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"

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
    // side empty: nothing. kBlitBilinearScale resamples to this image's size
    // (bilinear between equal formats, nearest across formats).
    void BlitImage(const ImageReference& source, BlitMode mode = kBlitCopy);

    // The sub-rectangle at (x, y), both clamped into the image, cut to the
    // image's edges; empty (same format) when nothing is left.
    ImageReference ClipImage(int x, int y, int width, int height) const;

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

    // Converts (and with kBlitBilinearScale resizes) the image through the
    // blitter into a new buffer. Nothing to do: true. A size or format no
    // image can have, an undescribed format or a failed allocation answers
    // false and changes nothing.
    bool ReformatImage(int width, int height, std::int32_t format, BlitMode mode = kBlitCopy);
    // The same from another image.
    bool ReformatImage(const ImageReference& source, int width, int height, std::int32_t format,
                       BlitMode mode = kBlitCopy);

private:
    void Allocate(int width, int height, std::int32_t format);
};

// Maps coordinate c onto [0, size) by a TextureWrapMode: repeat wraps (negative
// values too), clamp holds it at the edges. size must be at least 1.
int WrapImageCoordinate(std::int64_t c, int size, int wrapMode);

// One pixel of an uncompressed image of at least 1 x 1 (alpha 8 reads white
// with its alpha, RGB 24 opaque). Other formats log the unsupported-format
// message and read white.
ColorRGBA8 GetImagePixel(const std::uint8_t* data, int width, int height, std::int32_t format, int wrapMode, int x,
                         int y);
// Writes alpha 8, RGB 24, RGBA 32 or ARGB 32; other formats log the
// unsupported-format message and write nothing.
void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color);
// The bilinear blend of the four pixels around (u x width, v x height), no
// half-texel offset; unsupported formats give (1, 1, 1, 1).
ColorRGBAf GetImagePixelBilinear(const std::uint8_t* data, int width, int height, std::int32_t format, int wrapMode,
                                 float u, float v);
// Fills the columns right of usedWidth and the rows above usedHeight with the
// last used column and row.
void PadImageBorder(ImageReference& image, int usedWidth, int usedHeight);
// Fills levels 1 onwards of an uncompressed mip chain (each level right after
// the previous one) from level 0 by filtered halving.
void CreateMipMap(std::uint8_t* data, int width, int height, int depth, std::int32_t format);
// Fills out (blockWidth x blockHeight colours, row by row) from the rectangle
// at (x, y). False, with a message, for an empty or outside rectangle or an
// unsupported format (DXT included: this system has no DXT decoder).
bool GetImagePixelBlock(const std::uint8_t* data, int width, int height, std::int32_t format, int x, int y,
                        int blockWidth, int blockHeight, ColorRGBAf* out);
// Copies the source's 4 x 4 block rows to the start of the destination's
// (8-byte blocks for DXT1, ETC and ATC RGB, 16 for DXT3, DXT5 and ATC RGBA);
// clearRest zero-fills the rest of each destination block row and the block
// rows below. Other formats, or whole block rows beyond either side's size
// in bytes, copy nothing.
void CopyCompressedImagePadded(std::int32_t format, const std::uint8_t* source, std::int64_t sourceSize,
                               int sourceWidth, int sourceHeight, std::uint8_t* destination,
                               std::int64_t destinationSize, int destinationWidth, int destinationHeight,
                               bool clearRest);
