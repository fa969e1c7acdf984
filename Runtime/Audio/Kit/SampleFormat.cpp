/*
 * Converts between the mixer's floats and packed samples of a given format. Float data is copied
 * as it is and 16-bit has its own loops, while the other integer formats share a table giving
 * their byte width and full scale. Both directions use the same scale, so a sample's step survives
 * the trip to float and back wherever a float can hold it exactly. An unknown format has no table
 * entry, and the conversions then leave the output untouched.
 */
#include "Runtime/Audio/Kit/SampleFormat.h"

#include <cmath>
#include <cstring>

namespace AudioKit
{
namespace
{
// Full scale of each integer format: a float of 1.0 is this many steps.
struct IntegerFormat
{
    SoundFormat format;
    int bytes;
    double scale;
};

// Each scale is 2 to the power of (8 * bytes - 1), so the steps run from -scale to scale - 1.
const IntegerFormat kIntegerFormats[] = {
    {kFormatPCM8, 1, 128.0},
    {kFormatPCM16, 2, 32768.0},
    {kFormatPCM24, 3, 8388608.0},
    {kFormatPCM32, 4, 2147483648.0},
};

const IntegerFormat* FindInteger(SoundFormat format)
{
    for (const IntegerFormat& entry : kIntegerFormats)
        if (entry.format == format)
            return &entry;
    return nullptr;
}

// Clamps after rounding, since the positive side is one step short: in 8 bits 1.0 gives 128 and is
// held at 127, while -1.0 gives exactly -128. The negated comparison is what catches NaN, which
// would be undefined to cast.
int64_t ToSteps(float value, double scale)
{
    const double steps = std::nearbyint(double(value) * scale);
    if (!(steps >= -scale))
        return static_cast<int64_t>(-scale);  // NaN too
    return steps > scale - 1.0 ? static_cast<int64_t>(scale - 1.0) : static_cast<int64_t>(steps);
}
} // namespace

int BytesPerSample(SoundFormat format)
{
    if (format == kFormatPCMFloat)
        return 4;
    const IntegerFormat* entry = FindInteger(format);
    return entry != nullptr ? entry->bytes : 0;
}

void FloatsToSamples(SoundFormat format, const float* in, size_t count, uint8_t* out)
{
    if (format == kFormatPCMFloat)
    {
        std::memcpy(out, in, count * sizeof(float));
        return;
    }
    if (format == kFormatPCM16)
    {
        // The common format on its own: a clip's whole sample moves through here.
        for (size_t i = 0; i < count; ++i)
        {
            const float steps = std::nearbyint(in[i] * 32768.0f);
            // NaN fails both comparisons and lands on -32768, the same floor ToSteps gives the
            // other formats.
            const int16_t value = steps >= 32767.0f ? int16_t(32767) : steps > -32768.0f ? int16_t(steps) : int16_t(-32768);
            std::memcpy(out + 2 * i, &value, 2);
        }
        return;
    }
    const IntegerFormat* entry = FindInteger(format);
    if (entry == nullptr)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        // The unsigned copy keeps the two's complement pattern, written lowest byte first: -2 in
        // 24 bits becomes FE FF FF.
        const uint64_t bits = static_cast<uint64_t>(ToSteps(in[i], entry->scale));
        for (int b = 0; b < entry->bytes; ++b)
            out[i * entry->bytes + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

void SamplesToFloats(SoundFormat format, const uint8_t* in, size_t count, float* out)
{
    if (format == kFormatPCMFloat)
    {
        std::memcpy(out, in, count * sizeof(float));
        return;
    }
    if (format == kFormatPCM16)
    {
        for (size_t i = 0; i < count; ++i)
        {
            int16_t value;
            std::memcpy(&value, in + 2 * i, 2);
            out[i] = float(value) * (1.0f / 32768.0f);
        }
        return;
    }
    const IntegerFormat* entry = FindInteger(format);
    if (entry == nullptr)
        return;
    // Moves the format's sign bit up to bit 63. For 24 bits the shift is 40, so FE FF FF, read as
    // 0x00FFFFFE, comes back down as -2.
    const int shift = 64 - 8 * entry->bytes;
    for (size_t i = 0; i < count; ++i)
    {
        uint64_t bits = 0;
        for (int b = 0; b < entry->bytes; ++b)
            bits |= uint64_t(in[i * entry->bytes + b]) << (8 * b);
        // Sign-extended from the format's top bit.
        const int64_t value = static_cast<int64_t>(bits << shift) >> shift;
        // Divided in double because a 32-bit value has more digits than a float holds; rounding
        // happens once, at the end.
        out[i] = static_cast<float>(double(value) / entry->scale);
    }
}
} // namespace AudioKit
