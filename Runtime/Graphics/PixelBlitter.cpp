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
    for (const FormatDescription& entry : kDescriptions)
        if (entry.format == textureFormat)
            return entry.description;
    return BlitterPixelFormat();
}

// ---- Channel layout ---------------------------------------------------------------------------
namespace
{
struct Channel
{
    std::uint32_t mask;
    int shift;
    int width;
};

Channel MakeChannel(std::uint32_t mask)
{
    Channel channel = {mask, 0, 0};
    if (mask == 0)
        return channel;
    while (((mask >> channel.shift) & 1u) == 0)
        ++channel.shift;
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
    if (width >= 8)
        return value >> (width - 8);
    const std::uint32_t top = (1u << width) - 1;
    return (value * 255 + top / 2) / top;
}

std::uint32_t Narrow(std::uint32_t value8, int width)
{
    if (width >= 8)
        return value8 << (width - 8);
    const std::uint32_t top = (1u << width) - 1;
    return (value8 * top + 127) / 255;
}

std::uint32_t ReadPixel(const std::uint8_t* pixel, int bytes)
{
    std::uint32_t value = 0;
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
    for (int c = 0; c < 4; ++c)
    {
        const Channel& channel = layout.channels[c];
        if (channel.width != 8 || channel.shift % 8 != 0)
            return false;
        byteOfChannel[c] = channel.shift / 8;
    }
    return true;
}
} // namespace

// ---- Conversion ---------------------------------------------------------------------------
void BlitPixels(const BlitterSurface& destination, const BlitterSurface& source)
{
    if (destination.data == nullptr || source.data == nullptr || destination.format.bits == 0 ||
        source.format.bits == 0 || destination.format.isFloat || source.format.isFloat)
        return;
    const int width = destination.width < source.width ? destination.width : source.width;
    const int height = destination.height < source.height ? destination.height : source.height;
    if (width <= 0 || height <= 0)
        return;
    const Layout from = MakeLayout(source.format);
    const Layout to = MakeLayout(destination.format);

    const auto sourceRow = [&](int y) { return source.data + std::int64_t(y) * source.pitch; };
    const auto destinationRow = [&](int y) { return destination.data + std::int64_t(y) * destination.pitch; };
    const bool sameLayout = std::memcmp(&source.format, &destination.format, sizeof(BlitterPixelFormat)) == 0;
    if (sameLayout)
    {
        for (int y = 0; y < height; ++y)
            std::memmove(destinationRow(y), sourceRow(y), std::size_t(width) * std::size_t(from.bytes));
        return;
    }

    // Byte shuffles between the 32-bit formats with one byte per channel.
    int fromBytes[4], toBytes[4];
    if (GetByteChannels(from, fromBytes) && GetByteChannels(to, toBytes))
    {
        int sourceByteOf[4];
        for (int c = 0; c < 4; ++c)
            sourceByteOf[toBytes[c]] = fromBytes[c];
        for (int y = 0; y < height; ++y)
        {
            const std::uint8_t* in = sourceRow(y);
            std::uint8_t* out = destinationRow(y);
            for (int x = 0; x < width; ++x, in += 4, out += 4)
            {
                const std::uint8_t b0 = in[sourceByteOf[0]], b1 = in[sourceByteOf[1]];
                const std::uint8_t b2 = in[sourceByteOf[2]], b3 = in[sourceByteOf[3]];
                out[0] = b0;
                out[1] = b1;
                out[2] = b2;
                out[3] = b3;
            }
        }
        return;
    }

    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* in = sourceRow(y);
        std::uint8_t* out = destinationRow(y);
        for (int x = 0; x < width; ++x, in += from.bytes, out += to.bytes)
        {
            const std::uint32_t pixel = ReadPixel(in, from.bytes);
            std::uint32_t result = 0;
            for (int c = 0; c < 4; ++c)
            {
                const Channel& input = from.channels[c];
                const Channel& output = to.channels[c];
                if (output.width == 0)
                    continue;
                const std::uint32_t value8 =
                    input.width == 0 ? 255u : Widen((pixel & input.mask) >> input.shift, input.width);
                result |= (Narrow(value8, output.width) << output.shift) & output.mask;
            }
            WritePixel(out, to.bytes, result);
        }
    }
}
