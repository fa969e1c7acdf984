// Sections: format descriptions; channel layout; conversion.
#include "Runtime/Graphics/PixelBlitter.h"

#include <cstring>

#include "Runtime/Graphics/TextureFormat.h"

// ---- Format descriptions ------------------------------------------------------------------
namespace
{
struct FormatDescription
{
    std::int32_t format;
    BlitterPixelFormat description;
};

// The masks apply to the pixel value as ReadPixel builds it, with the first byte in memory lowest:
// red 0x0000FF in a 24-bit format is the first byte. A mask of 0 means the channel is absent.
BlitterPixelFormat Integer(int bits, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    BlitterPixelFormat description;
    description.bits = bits;
    description.redMask = r;
    description.greenMask = g;
    description.blueMask = b;
    description.alphaMask = a;
    return description;
}

BlitterPixelFormat IntensityAlpha8()
{
    // With no colour masks, a conversion to a colour format finds red, green and blue missing and
    // fills them with full intensity, leaving only alpha to come from the source.
    BlitterPixelFormat description = Integer(8, 0, 0, 0, 0xFF);
    description.intensity = true;
    return description;
}

BlitterPixelFormat FloatARGB()
{
    // The float form names channels by selector instead of by mask.
    BlitterPixelFormat description = Integer(128, 2, 4, 8, 1);
    description.isFloat = true;
    return description;
}

const FormatDescription kDescriptions[] = {
    {kTexFormatAlpha8, IntensityAlpha8()},
    {kTexFormatARGB4444, Integer(16, 0x0F00, 0x00F0, 0x000F, 0xF000)},
    {kTexFormatRGB24, Integer(24, 0x0000FF, 0x00FF00, 0xFF0000, 0)},
    {kTexFormatRGBA32, Integer(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000)},
    {kTexFormatARGB32, Integer(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF)},
    {kTexFormatARGBFloat, FloatARGB()},
    {kTexFormatRGB565, Integer(16, 0xF800, 0x07E0, 0x001F, 0)},
    {kTexFormatRGB24Alt, Integer(24, 0x0000FF, 0x00FF00, 0xFF0000, 0)},
    {kTexFormatRGBA4444, Integer(16, 0xF000, 0x0F00, 0x00F0, 0x000F)},
    {kTexFormatBGRA32, Integer(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)},
};
} // namespace

BlitterPixelFormat GetBlitterPixelFormat(std::int32_t textureFormat)
{
    // A format that is not in the table gets a default-constructed description, not an error.
    for (const FormatDescription& entry : kDescriptions)
        if (entry.format == textureFormat)
            return entry.description;
    return BlitterPixelFormat();
}

// ---- Channel layout ---------------------------------------------------------------------------
namespace
{
// One channel's place in the pixel value: width counts its bits, and a width of 0 marks a channel
// the format lacks.
struct Channel
{
    std::uint32_t mask;
    int shift;
    int width;
};

Channel MakeChannel(std::uint32_t mask)
{
    Channel channel = {mask, 0, 0};
    // Without this exit the search for the lowest set bit would never find one and would shift
    // past the word's end.
    if (mask == 0)
        return channel;
    while (((mask >> channel.shift) & 1u) == 0)
        ++channel.shift;
    // Counts the unbroken run of set bits, so 0x07E0 gives shift 5 and width 6. The limit of 32
    // comes first to stop a mask such as 0xFF000000 from causing a shift by 32.
    while (channel.shift + channel.width < 32 && ((mask >> (channel.shift + channel.width)) & 1u) != 0)
        ++channel.width;
    return channel;
}

struct Layout
{
    int bytes;
    Channel channels[4]; // red, green, blue, alpha
    bool intensity;
};

Layout MakeLayout(const BlitterPixelFormat& format)
{
    Layout layout;
    layout.bytes = format.bits / 8;
    layout.channels[0] = MakeChannel(format.redMask);
    layout.channels[1] = MakeChannel(format.greenMask);
    layout.channels[2] = MakeChannel(format.blueMask);
    layout.channels[3] = MakeChannel(format.alphaMask);
    layout.intensity = format.intensity;
    return layout;
}

std::uint32_t Widen(std::uint32_t value, int width)
{
    // Wider channels keep their top 8 bits; at exactly 8 the shift is 0 and the value passes
    // unchanged.
    if (width >= 8)
        return value >> (width - 8);
    const std::uint32_t top = (1u << width) - 1;
    // Scales so that the channel's maximum becomes 255, rounding to nearest: 5-bit 16 gives (4080
    // + 15) / 31 = 132, and 31 gives 255.
    return (value * 255 + top / 2) / top;
}

std::uint32_t Narrow(std::uint32_t value8, int width)
{
    if (width >= 8)
        return value8 << (width - 8);
    const std::uint32_t top = (1u << width) - 1;
    // Rounds to nearest, so a widened value returns to itself: 132 in 5 bits gives (4092 + 127) /
    // 255 = 16.
    return (value8 * top + 127) / 255;
}

std::uint32_t ReadPixel(const std::uint8_t* pixel, int bytes)
{
    std::uint32_t value = 0;
    // Building the value byte by byte gives the same result on any host byte order, needs no
    // alignment and never reads beyond a 2- or 3-byte pixel. The value holds at most 4 bytes.
    for (int i = 0; i < bytes; ++i)
        value |= std::uint32_t(pixel[i]) << (8 * i);
    return value;
}

void WritePixel(std::uint8_t* pixel, int bytes, std::uint32_t value)
{
    for (int i = 0; i < bytes; ++i)
        pixel[i] = std::uint8_t(value >> (8 * i));
}

// The byte of a 32-bit pixel each 8-bit, byte-aligned channel sits in; false
// for any other layout.
bool GetByteChannels(const Layout& layout, int byteOfChannel[4])
{
    if (layout.bytes != 4 || layout.intensity)
        return false;
    // All four channels must qualify, alpha included, because a missing one has width 0. After a
    // false return the array may be only partly filled.
    for (int c = 0; c < 4; ++c)
    {
        const Channel& channel = layout.channels[c];
        if (channel.width != 8 || channel.shift % 8 != 0)
            return false;
        byteOfChannel[c] = channel.shift / 8;
    }
    return true;
}
// The default optimisation level leaves this loop scalar; vectorised it runs
// near memory speed.
#if defined(__GNUC__) && !defined(__clang__)
#define OVANA_VECTORIZED_LOOP __attribute__((optimize("vect-cost-model=dynamic")))
#else
#define OVANA_VECTORIZED_LOOP
#endif

// Moves each channel's byte as shifts of whole words, so the loop vectorises.
OVANA_VECTORIZED_LOOP void MoveBytesOfRow(const std::uint8_t* in, std::uint8_t* out, int width, const int fromBytes[4],
                                          const int toBytes[4])
{
    // The s counts bring a source channel down to the low byte and the d counts lift it to its new
    // place: red from byte 0 to byte 2 has s0 = 0 and d0 = 16.
    const unsigned s0 = 8u * unsigned(fromBytes[0]), s1 = 8u * unsigned(fromBytes[1]);
    const unsigned s2 = 8u * unsigned(fromBytes[2]), s3 = 8u * unsigned(fromBytes[3]);
    const unsigned d0 = 8u * unsigned(toBytes[0]), d1 = 8u * unsigned(toBytes[1]);
    const unsigned d2 = 8u * unsigned(toBytes[2]), d3 = 8u * unsigned(toBytes[3]);
    for (int x = 0; x < width; ++x)
    {
        std::uint32_t p;
        // Copying through memcpy avoids any alignment demand on the rows.
        std::memcpy(&p, in + 4 * x, 4);
        // From RGBA32 to BGRA32, 0x44332211 becomes 0x44112233: red 0x11 and blue 0x33 change
        // places while green and alpha stay.
        const std::uint32_t q = ((p >> s0) & 0xFFu) << d0 | ((p >> s1) & 0xFFu) << d1 | ((p >> s2) & 0xFFu) << d2 |
                                ((p >> s3) & 0xFFu) << d3;
        std::memcpy(out + 4 * x, &q, 4);
    }
}
} // namespace

// ---- Conversion ---------------------------------------------------------------------------
void BlitPixels(const BlitterSurface& destination, const BlitterSurface& source)
{
    if (destination.data == nullptr || source.data == nullptr || destination.format.bits == 0 ||
        source.format.bits == 0 || destination.format.isFloat || source.format.isFloat)
        return;
    // Only the area common to both surfaces is written, from the first row and column; there is no
    // scaling, and the rest of the destination is kept.
    const int width = destination.width < source.width ? destination.width : source.width;
    const int height = destination.height < source.height ? destination.height : source.height;
    if (width <= 0 || height <= 0)
        return;
    const Layout from = MakeLayout(source.format);
    const Layout to = MakeLayout(destination.format);

    // The row offset is computed in 64 bits, so a large surface does not overflow an int product.
    const auto sourceRow = [&](int y) { return source.data + std::int64_t(y) * source.pitch; };
    const auto destinationRow = [&](int y) { return destination.data + std::int64_t(y) * destination.pitch; };
    const bool sameLayout = std::memcmp(&source.format, &destination.format, sizeof(BlitterPixelFormat)) == 0;
    if (sameLayout)
    {
        // Copying row by row lets the pitches differ and leaves any padding after the row alone;
        // memmove also allows a source and destination row to overlap.
        for (int y = 0; y < height; ++y)
            std::memmove(destinationRow(y), sourceRow(y), std::size_t(width) * std::size_t(from.bytes));
        return;
    }

    // Byte moves between the 32-bit formats with one byte per channel.
    int fromBytes[4], toBytes[4];
    if (GetByteChannels(from, fromBytes) && GetByteChannels(to, toBytes))
    {
        for (int y = 0; y < height; ++y)
            MoveBytesOfRow(sourceRow(y), destinationRow(y), width, fromBytes, toBytes);
        return;
    }

    // Any other pair: per channel, a table from the source value to the
    // destination bits (every channel here is at most 8 bits wide).
    std::uint32_t tables[4][256];
    std::uint32_t missing = 0; // destination bits of channels the source lacks (255)
    bool used[4] = {false, false, false, false};
    for (int c = 0; c < 4; ++c)
    {
        const Channel& input = from.channels[c];
        const Channel& output = to.channels[c];
        // The destination has no place for this channel, so its source value is dropped.
        if (output.width == 0)
            continue;
        if (input.width == 0)
        {
            // Going from RGB24 to ARGB4444, alpha is missing: 255 narrows to 15, and shifted by 12
            // it adds 0xF000 to every pixel.
            missing |= (Narrow(255u, output.width) << output.shift) & output.mask;
            continue;
        }
        used[c] = true;
        // Only the values the channel can hold are filled in, 32 for a 5-bit one. The rest of the
        // table stays unset, but the masked index below cannot reach it.
        const int values = 1 << (input.width < 8 ? input.width : 8);
        for (int v = 0; v < values; ++v)
            tables[c][v] = (Narrow(Widen(std::uint32_t(v), input.width), output.width) << output.shift) & output.mask;
    }
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* in = sourceRow(y);
        std::uint8_t* out = destinationRow(y);
        for (int x = 0; x < width; ++x, in += from.bytes, out += to.bytes)
        {
            const std::uint32_t pixel = ReadPixel(in, from.bytes);
            // Table entries are already shifted into place, so OR is enough to join them.
            // Destination bits outside its channel masks come out as 0.
            std::uint32_t result = missing;
            for (int c = 0; c < 4; ++c)
                if (used[c])
                    result |= tables[c][(pixel & from.channels[c].mask) >> from.channels[c].shift];
            WritePixel(out, to.bytes, result);
        }
    }
}
