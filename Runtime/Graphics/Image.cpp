/*
 * Describes, allocates, converts and samples blocks of pixels in memory. ImageReference is a view
 * that never frees its pixels, while Image allocates and frees its own block and does its
 * conversions through the same views. Blits go from a view through BlitImage to the pixel blitter,
 * and reformatting and mip generation are built on that path. The free functions below work on raw
 * addresses or views: single pixel reads share WrapImageCoordinate and GetImagePixel, which the
 * bilinear and block reads call in turn. Block-compressed data takes its own route, copied as
 * whole 4 x 4 blocks without being decoded.
 */
#include "Runtime/Graphics/Image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/PixelBlitter.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- ImageReference ------------------------------------------------------------------------
ImageReference::ImageReference(int width, int height, int rowBytes, std::int32_t format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    // The sizes, pitch and format are kept whatever they are, but the address is stored only for a
    // non-empty image in an image format. The other methods therefore test just m_Data to know
    // whether there are pixels to touch.
    if (data != nullptr && width >= 1 && height >= 1 && format != 0 && IsImageTextureFormat(format))
        m_Data = static_cast<std::uint8_t*>(data);
}

// Converts from the source's format to this view's own. A side without pixels makes the call a
// silent no-op, so the destination keeps its old bytes and the caller gets no signal.
void ImageReference::BlitImage(const ImageReference& source, BlitMode mode)
{
    if (m_Data == nullptr || source.m_Data == nullptr)
        return;
    // One surface type serves both ends of a blit and holds a writable address, hence the
    // const_cast on the source below.
    const BlitterSurface to = {m_Width, m_Height, m_RowBytes, GetBlitterPixelFormat(m_Format), m_Data};
    const BlitterSurface from = {source.m_Width, source.m_Height, source.m_RowBytes,
                                 GetBlitterPixelFormat(source.m_Format), const_cast<std::uint8_t*>(source.m_Data)};
    if (mode == kBlitBilinearScale)
        BlitPixelsScaled(to, from);
    else
        BlitPixels(to, from);
}

// Returns a view into the same pixels, so it is valid only as long as they are. The corner is
// clamped into the image first and the far edge is cut afterwards: in an image 100 wide, x = 90
// with width 20 gives min(110, 100) - 90 = 10 columns.
ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    x = std::clamp(x, 0, std::max(m_Width, 0));
    y = std::clamp(y, 0, std::max(m_Height, 0));
    // The sum is made in 64 bits because x + width can exceed an int. The outer max turns a
    // negative width into 0.
    const int w = int(std::max<std::int64_t>(std::min<std::int64_t>(std::int64_t(x) + width, m_Width) - x, 0));
    const int h = int(std::max<std::int64_t>(std::min<std::int64_t>(std::int64_t(y) + height, m_Height) - y, 0));
    std::uint8_t* data =
        m_Data ? m_Data + std::int64_t(x) * GetBytesPerPixel(m_Format) + std::int64_t(y) * m_RowBytes : nullptr;
    // The pitch stays that of the whole image, so stepping one row down in the view lands on the
    // next row of the parent. A clipped size of 0 makes the constructor drop the address, which
    // turns later blits into no-ops.
    return ImageReference(w, h, m_RowBytes, m_Format, data);
}

// ---- Image -----------------------------------------------------------------------------------
namespace
{
// Gives null instead of stopping the program when memory runs out, so each caller tests the
// result. The padding lies beyond the size asked for and is not counted in any row or image size.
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
    // Kept in 64 bits until it has been compared with INT_MAX, since m_RowBytes is an int.
    const std::int64_t rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    return rowBytes > 0 && rowBytes <= INT_MAX ? int(rowBytes) : 0;
}
} // namespace

Image::Image(int width, int height, std::int32_t format) { Allocate(width, height, format); }

Image::~Image() { OVANA_FREE(kMemGLibImage, m_Data); }

// Overwrites m_Data without freeing it, so it must run only on an image that holds no pixels yet,
// as in the constructor. On failure the size and pitch become 0 while the requested format is
// still recorded.
void Image::Allocate(int width, int height, std::int32_t format)
{
    m_Format = format;
    const int rowBytes = PackedRowBytes(width, height, format);
    m_Data = rowBytes != 0 ? AllocatePixels(std::int64_t(rowBytes) * height) : nullptr;
    m_Width = m_Data ? width : 0;
    m_Height = m_Data ? height : 0;
    m_RowBytes = m_Data ? rowBytes : 0;
}

bool Image::ReformatImage(int width, int height, std::int32_t format, BlitMode mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return true;
    // The image is its own source here. That works because the overload builds the result in a new
    // block and frees the old one last.
    return ReformatImage(*this, width, height, format, mode);
}

// Replaces this image's pixels by a converted copy of the source. Every check and the allocation
// come before any member changes, so a false result leaves the image as it was.
bool Image::ReformatImage(const ImageReference& source, int width, int height, std::int32_t format, BlitMode mode)
{
    const int rowBytes = PackedRowBytes(width, height, format);
    // The second test refuses formats the blitter has no pixel layout for, which could not be
    // written as a destination.
    if (rowBytes == 0 || GetBlitterPixelFormat(format).bits == 0)
        return false;
    std::uint8_t* converted = AllocatePixels(std::int64_t(rowBytes) * height);
    if (converted == nullptr)
        return false;
    // Zeroed, so a source the blitter cannot convert leaves no unwritten memory.
    std::memset(converted, 0, std::size_t(rowBytes) * std::size_t(height));
    ImageReference destination(width, height, rowBytes, format, converted);
    destination.BlitImage(source, mode);
    // Must stay after the blit, because the source may be this image or a clipped view of it. Any
    // view taken earlier points at freed memory from here on.
    OVANA_FREE(kMemGLibImage, m_Data);
    m_Data = converted;
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = rowBytes;
    return true;
}

// ---- Pixel access --------------------------------------------------------------------------------
namespace
{
const char kUnsupportedRead[] = "Unsupported texture format - needs to be "
                                "ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char kUnsupportedWrite[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
} // namespace

// Maps any coordinate to 0 .. size - 1. With size 4, coordinate -1 becomes 0 when clamping and 3
// when repeating; 5 becomes 3 and 1. Each mode other than clamp repeats.
int WrapImageCoordinate(std::int64_t c, int size, int wrapMode)
{
    // Also keeps a size of 0 away from the remainder below.
    if (size <= 1)
        return 0;
    if (wrapMode == kTexWrapClamp)
        return int(std::clamp<std::int64_t>(c, 0, size - 1));
    // The remainder takes the sign of c in C++, so -1 % 4 is -1 and needs size added to reach 3.
    const std::int64_t wrapped = c % size;
    return int(wrapped < 0 ? wrapped + size : wrapped);
}

// Expects tightly packed rows, as it takes no pitch: data whose rows carry padding would be read
// at the wrong place. Missing data or an empty size reads as opaque white without a message.
ColorRGBA8 GetImagePixel(const std::uint8_t* data, int width, int height, std::int32_t format, int wrapMode, int x,
                         int y)
{
    const ColorRGBA8 white(255, 255, 255, 255);
    const int bytes = GetBytesPerPixel(format);
    if (data == nullptr || width < 1 || height < 1)
        return white;
    // In 64 bits, since width times height may exceed an int. For width 4 with repeat, x = 5 and y
    // = 1 give 1 * 4 + 1 = 5, which is byte 15 in RGB24.
    const std::int64_t index =
        std::int64_t(WrapImageCoordinate(y, height, wrapMode)) * width + WrapImageCoordinate(x, width, wrapMode);
    const std::uint8_t* p = data + index * bytes;
    switch (format)
    {
    case kTexFormatAlpha8: return ColorRGBA8(255, 255, 255, p[0]);
    case kTexFormatRGB24: return ColorRGBA8(p[0], p[1], p[2], 255);
    case kTexFormatRGBA32: return ColorRGBA8(p[0], p[1], p[2], p[3]);
    case kTexFormatARGB32: return ColorRGBA8(p[1], p[2], p[3], p[0]);
    case kTexFormatBGRA32: return ColorRGBA8(p[2], p[1], p[0], p[3]);
    default:
        // DXT included: this system has no DXT block decoder, so those read
        // white like every other unsupported format instead of unwritten memory.
        ErrorString(kUnsupportedRead);
        return white;
    }
}

// Unlike GetImagePixel it follows the view's pitch, so it can write into clipped views. BGRA32 can
// be read but is refused here.
void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color)
{
    std::uint8_t* data = image.GetImageData();
    const std::int32_t format = image.GetFormat();
    // Tested before the data, so an unsupported format is reported even for a view without pixels.
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32)
    {
        ErrorString(kUnsupportedWrite);
        return;
    }
    if (data == nullptr)
        return;
    const int px = WrapImageCoordinate(x, image.GetWidth(), wrapMode);
    const int py = WrapImageCoordinate(y, image.GetHeight(), wrapMode);
    std::uint8_t* p = image.GetRowPtr(py) + std::int64_t(px) * GetBytesPerPixel(format);
    const ColorRGBA8 c(color);
    switch (format)
    {
    case kTexFormatAlpha8: p[0] = c.a; break;
    case kTexFormatRGB24: p[0] = c.r, p[1] = c.g, p[2] = c.b; break;
    case kTexFormatRGBA32: p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; break;
    // Only ARGB32 can arrive here, because the check at the top let through just four formats.
    default: p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b; break;
    }
}

// Texel i sits at u = i / width, with no half-texel shift. For width 4, u = 0.3 gives 1.2, so
// texel 1 weighs 0.8 and texel 2 weighs 0.2.
ColorRGBAf GetImagePixelBilinear(const std::uint8_t* data, int width, int height, std::int32_t format, int wrapMode,
                                 float u, float v)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    // Checked once up front; otherwise each of the four samples would log the same error.
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatBGRA32)
    {
        ErrorString(kUnsupportedRead);
        return white;
    }
    const double fx = double(u) * width, fy = double(v) * height;
    // NaN or huge coordinates: the sample position is pinned to a range the
    // wrap arithmetic handles; the weights of NaN stay 0.
    const double limit = 1e15;
    const double x = std::isfinite(fx) ? std::floor(std::clamp(fx, -limit, limit)) : 0.0;
    const double y = std::isfinite(fy) ? std::floor(std::clamp(fy, -limit, limit)) : 0.0;
    const float ax = std::isfinite(fx) && std::fabs(fx) < limit ? float(fx - x) : 0.0f;
    const float ay = std::isfinite(fy) && std::fabs(fy) < limit ? float(fy - y) : 0.0f;
    // Wraps while the position is still 64 bits wide, because GetImagePixel takes int coordinates.
    // Its own wrapping then leaves the values unchanged.
    const auto sample = [&](std::int64_t sx, std::int64_t sy)
    {
        return GetImagePixel(data, width, height, format, wrapMode, WrapImageCoordinate(sx, width, wrapMode),
                             WrapImageCoordinate(sy, height, wrapMode))
            .ToColorRGBAf();
    };
    const std::int64_t ix = std::int64_t(x), iy = std::int64_t(y);
    // The neighbours follow the wrap mode too: at the last column, ix + 1 is column 0 when
    // repeating and the last column again when clamping.
    const ColorRGBAf s00 = sample(ix, iy), s10 = sample(ix + 1, iy), s01 = sample(ix, iy + 1),
                     s11 = sample(ix + 1, iy + 1);
    return (s00 * (1 - ax) + s10 * ax) * (1 - ay) + (s01 * (1 - ax) + s11 * ax) * ay;
}

// Extends the used top-left part over the rest of the image by repeating its last column and row.
// With 3 x 2 used of 4 x 4, column 3 of rows 0 and 1 copies column 2, then rows 2 and 3 copy row
// 1.
void PadImageBorder(ImageReference& image, int usedWidth, int usedHeight)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    const int bytes = GetBytesPerPixel(image.GetFormat());
    if (image.GetImageData() == nullptr || usedWidth < 1 || usedHeight < 1 || bytes == 0)
        return;
    // A used size larger than the image counts as the full size, which leaves the matching loop
    // nothing to do.
    usedWidth = std::min(usedWidth, width);
    usedHeight = std::min(usedHeight, height);
    for (int y = 0; y < usedHeight; ++y)
    {
        std::uint8_t* row = image.GetRowPtr(y);
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + std::int64_t(x) * bytes, row + std::int64_t(usedWidth - 1) * bytes, std::size_t(bytes));
    }
    // Runs after the columns, since it copies full-width rows: the last used row must already be
    // padded for the corner to be filled.
    for (int y = usedHeight; y < height; ++y)
        std::memcpy(image.GetRowPtr(y), image.GetRowPtr(usedHeight - 1), std::size_t(width) * std::size_t(bytes));
}

// Fills every smaller level from the one before it, in place. Levels lie back to back with packed
// rows, so data must have room for the whole chain: for 8 x 4 RGBA32, level 0 takes 128 bytes,
// level 1 (4 x 2) starts at 128 and level 2 (2 x 1) at 160.
void CreateMipMap(std::uint8_t* data, int width, int height, int depth, std::int32_t format)
{
    const int levels = CalculateMipMapCount(width, height, depth);
    const int bytes = GetBytesPerPixel(format);
    if (data == nullptr || levels - 1 < 1 || bytes == 0)
        return;
    std::vector<std::uint8_t> slice; // the odd source slice of 3D levels
    for (int level = 0; level + 1 < levels; ++level)
    {
        // Each side halves on its own and stops at 1, so a long thin image goes on shrinking in
        // one direction.
        const int w = std::max(width >> level, 1), h = std::max(height >> level, 1), d = std::max(depth >> level, 1);
        const int w1 = std::max(w / 2, 1), h1 = std::max(h / 2, 1);
        const std::int64_t sliceBytes = std::int64_t(w) * h * bytes, nextSliceBytes = std::int64_t(w1) * h1 * bytes;
        std::uint8_t* next = data + sliceBytes * d;
        if (depth <= 1)
        {
            ImageReference to(w1, h1, w1 * bytes, format, next);
            to.BlitImage(ImageReference(w, h, w * bytes, format, data), ImageReference::kBlitBilinearScale);
        }
        else
        {
            slice.resize(std::size_t(nextSliceBytes));
            // Each output slice is the mean of two source slices, both first scaled down in width
            // and height: with depth 4, slices 0 and 1 make slice 0, and 2 and 3 make slice 1.
            for (int j = 0; j < d / 2; ++j)
            {
                std::uint8_t* out = next + nextSliceBytes * j;
                ImageReference to(w1, h1, w1 * bytes, format, out);
                to.BlitImage(ImageReference(w, h, w * bytes, format, data + sliceBytes * (2 * j)),
                             ImageReference::kBlitBilinearScale);
                ImageReference odd(w1, h1, w1 * bytes, format, slice.data());
                odd.BlitImage(ImageReference(w, h, w * bytes, format, data + sliceBytes * (2 * j + 1)),
                              ImageReference::kBlitBilinearScale);
                // The sum is computed as int, so 255 + 255 does not wrap; the halving rounds down,
                // and 10 with 13 gives 11.
                for (std::int64_t i = 0; i < nextSliceBytes; ++i)
                    out[i] = std::uint8_t((out[i] + slice[std::size_t(i)]) / 2);
            }
        }
        // The level just written becomes the source of the next pass.
        data = next;
    }
}

// Writes blockWidth * blockHeight colours to out, row by row starting at row y, and the caller
// provides that room. All checks come first, so nothing is written when it returns false.
bool GetImagePixelBlock(const std::uint8_t* data, int width, int height, std::int32_t format, int x, int y,
                        int blockWidth, int blockHeight, ColorRGBAf* out)
{
    if (blockWidth < 1 || blockHeight < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // Each failing test formats its own message; the last one is logged.
    std::string outside;
    if (x < 0)
        outside = Format("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        outside = Format("Texture rectangle is out of bounds (%d < 0)", y);
    // Widened to 64 bits, so a large x cannot overflow and slip past the bounds test.
    if (std::int64_t(x) + blockWidth > width)
        outside = Format("Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (std::int64_t(y) + blockHeight > height)
        outside = Format("Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
    if (!outside.empty())
    {
        ErrorString(outside);
        return false;
    }
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatBGRA32)
    {
        ErrorString(kUnsupportedRead);
        return false;
    }
    // The rectangle is known to lie inside the image, so the clamp mode never alters a coordinate
    // here.
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            *out++ = GetImagePixel(data, width, height, format, kTexWrapClamp, x + column, y + row).ToColorRGBAf();
    return true;
}

// Copies the top-left blocks that both images share, for differing sizes. With clearRest the
// remaining destination blocks become zero; without it they keep their bytes. The two buffers must
// not overlap.
void CopyCompressedImagePadded(std::int32_t format, const std::uint8_t* source, std::int64_t sourceSize,
                               int sourceWidth, int sourceHeight, std::uint8_t* destination,
                               std::int64_t destinationSize, int destinationWidth, int destinationHeight,
                               bool clearRest)
{
    if (source == nullptr || destination == nullptr)
        return;
    // Only these formats store their 4 x 4 blocks in rows (PVRTC interleaves them).
    const bool eightByteBlocks =
        format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 || format == kTexFormatATC_RGB4;
    if (!eightByteBlocks && format != kTexFormatDXT3 && format != kTexFormatDXT5 && format != kTexFormatATC_RGBA8)
        return;
    const std::int64_t blockBytes = eightByteBlocks ? 8 : 16;
    // Partial blocks count as whole ones: width 10 gives (10 + 3) / 4 = 3 blocks, or 24 bytes a
    // row in DXT1.
    const std::int64_t sourceRow = (std::int64_t(sourceWidth) + 3) / 4 * blockBytes;
    const std::int64_t destinationRow = (std::int64_t(destinationWidth) + 3) / 4 * blockBytes;
    const std::int64_t copied = std::min(sourceRow, destinationRow);
    const std::int64_t sourceRows = (std::int64_t(sourceHeight) + 3) / 4;
    const std::int64_t destinationRows = (std::int64_t(destinationHeight) + 3) / 4;
    // Sizes whose stored bytes are not whole block rows (ETC below 4 x 4) copy nothing.
    if (sourceRows * sourceRow > sourceSize || destinationRows * destinationRow > destinationSize)
        return;
    // Going from 4 x 4 to 8 x 8 in DXT1, row 0 copies 8 bytes and clears 8, and row 1 lies past
    // the source and clears all 16. Source rows beyond the destination are dropped.
    for (std::int64_t row = 0; row < destinationRows; ++row)
    {
        std::uint8_t* out = destination + row * destinationRow;
        if (row < sourceRows)
        {
            std::memcpy(out, source + row * sourceRow, std::size_t(copied));
            if (clearRest)
                std::memset(out + copied, 0, std::size_t(destinationRow - copied));
        }
        else if (clearRest)
            std::memset(out, 0, std::size_t(destinationRow));
    }
}
