// Resampling blits: positions in 16.16 fixed point per axis, then either a
// bilinear blend (equal formats, done on 8-bit channels of an RGBA 32 copy so
// every described format blends the same way) or the nearest pixel.
#include <cstring>
#include <vector>

#include "Runtime/Graphics/PixelBlitter.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// Worked out once per column and once per row, so BlendBilinear does no position arithmetic inside
// its pixel loop.
struct AxisSample
{
    int index;          // the first source pixel
    std::uint32_t frac; // weight of the next one, 0 to 65535
};

// Where destination index i samples the source on one axis.
std::vector<AxisSample> BilinearAxis(int sourceSize, int destinationSize)
{
    std::vector<AxisSample> samples(static_cast<std::size_t>(destinationSize));
    for (int i = 0; i < destinationSize; ++i)
    {
        std::int64_t position; // 16.16
        // Shrinking maps pixel centres to pixel centres, so the half pixel that 2i + 1 adds is
        // taken off again as 32768. For 4 pixels into 2, i = 0 gives 65536 - 32768 = 32768: index
        // 0 with half the weight on pixel 1. Enlarging pins the end pixels of both sides together:
        // for 2 into 4, i = 3 gives 65536, index 1 with weight 0. The divisor 1 avoids a division
        // by zero for a one-pixel destination.
        if (destinationSize < sourceSize)
            position = ((2 * std::int64_t(i) + 1) * sourceSize * 65536) / (2 * std::int64_t(destinationSize)) - 32768;
        else
            position = std::int64_t(i) * (sourceSize - 1) * 65536 / (destinationSize > 1 ? destinationSize - 1 : 1);
        if (position < 0)
            position = 0;
        samples[std::size_t(i)] = {int(position >> 16), std::uint32_t(position & 0xFFFF)};
    }
    return samples;
}

// Picks the source pixel under the centre of destination pixel i: for 5 pixels into 2, 5 / 4 gives
// 1 and 15 / 4 gives 3.
int NearestIndex(int i, int sourceSize, int destinationSize)
{
    const std::int64_t index = ((2 * std::int64_t(i) + 1) * sourceSize) / (2 * std::int64_t(destinationSize));
    return int(index < sourceSize ? index : sourceSize - 1);
}

// The returned surface points into pixels, so the caller must keep that vector alive and unresized
// while using the surface.
BlitterSurface Rgba32Surface(int width, int height, std::vector<std::uint8_t>& pixels)
{
    pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    return BlitterSurface{width, height, width * 4, GetBlitterPixelFormat(kTexFormatRGBA32), pixels.data()};
}

void BlendBilinear(const BlitterSurface& destination, const BlitterSurface& source)
{
    std::vector<std::uint8_t> from, to;
    const BlitterSurface wideSource = Rgba32Surface(source.width, source.height, from);
    BlitPixels(wideSource, source);
    const BlitterSurface wideDestination = Rgba32Surface(destination.width, destination.height, to);
    const std::vector<AxisSample> xs = BilinearAxis(source.width, destination.width);
    const std::vector<AxisSample> ys = BilinearAxis(source.height, destination.height);
    for (int y = 0; y < destination.height; ++y)
    {
        const AxisSample sy = ys[std::size_t(y)];
        // An enlarged axis ends exactly on the last source row, which has no next one; repeating
        // it keeps the read inside the buffer.
        const int y1 = sy.index + 1 < source.height ? sy.index + 1 : source.height - 1;
        const std::uint8_t* row0 = from.data() + std::size_t(sy.index) * wideSource.pitch;
        const std::uint8_t* row1 = from.data() + std::size_t(y1) * wideSource.pitch;
        std::uint8_t* out = to.data() + std::size_t(y) * wideDestination.pitch;
        const std::uint64_t wy1 = sy.frac, wy0 = 65536 - wy1;
        for (int x = 0; x < destination.width; ++x, out += 4)
        {
            const AxisSample sx = xs[std::size_t(x)];
            const int x1 = sx.index + 1 < source.width ? sx.index + 1 : source.width - 1;
            const std::uint64_t wx1 = sx.frac, wx0 = 65536 - wx1;
            for (int c = 0; c < 4; ++c)
            {
                // Each axis has weights that add up to 65536, so the four products weigh 2^32 in
                // total and the sum needs 64 bits. Adding 2^31 before the shift rounds to nearest:
                // with all weights at 32768, samples 10, 20, 30 and 42 average 25.5 and are stored
                // as 26.
                const std::uint64_t sum = (row0[sx.index * 4 + c] * wx0 + row0[x1 * 4 + c] * wx1) * wy0 +
                                          (row1[sx.index * 4 + c] * wx0 + row1[x1 * 4 + c] * wx1) * wy1;
                out[c] = std::uint8_t((sum + (std::uint64_t(1) << 31)) >> 32);
            }
        }
    }
    BlitPixels(destination, wideDestination);
}

int BytesOf(const BlitterPixelFormat& format) { return format.bits / 8; }

void ConvertNearest(const BlitterSurface& destination, const BlitterSurface& source)
{
    // Gather the nearest source pixels into a destination-sized copy in the
    // source's format, then convert it in one blit.
    const int bytes = BytesOf(source.format);
    std::vector<std::uint8_t> gathered(std::size_t(destination.width) * destination.height * bytes);
    for (int y = 0; y < destination.height; ++y)
    {
        // Source rows are found through the surface's own pitch, which may include padding, while
        // the gathered rows are packed tightly.
        const std::uint8_t* row =
            source.data + std::int64_t(NearestIndex(y, source.height, destination.height)) * source.pitch;
        std::uint8_t* out = gathered.data() + std::size_t(y) * destination.width * bytes;
        for (int x = 0; x < destination.width; ++x)
            std::memcpy(out + std::size_t(x) * bytes,
                        row + std::size_t(NearestIndex(x, source.width, destination.width)) * bytes,
                        std::size_t(bytes));
    }
    const BlitterSurface from{destination.width, destination.height, destination.width * bytes, source.format,
                              gathered.data()};
    BlitPixels(destination, from);
}
} // namespace

void BlitPixelsScaled(const BlitterSurface& destination, const BlitterSurface& source)
{
    // The axis helpers divide by the destination size and index up to the source size minus one,
    // so sizes must be positive from here on.
    if (destination.data == nullptr || source.data == nullptr || destination.format.bits == 0 ||
        source.format.bits == 0 || destination.format.isFloat || source.format.isFloat || destination.width <= 0 ||
        destination.height <= 0 || source.width <= 0 || source.height <= 0)
        return;
    // Tested first so that an unscaled blit skips the detour through an intermediate copy.
    if (destination.width == source.width && destination.height == source.height)
        BlitPixels(destination, source);
    else if (std::memcmp(&destination.format, &source.format, sizeof(BlitterPixelFormat)) == 0)
        BlendBilinear(destination, source);
    else
        ConvertNearest(destination, source);
}
