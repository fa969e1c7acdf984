#include "Runtime/Graphics/ParticleSystem/ColorModules.h"

#include "Runtime/Graphics/ParticleSystem/ParticleCurveLoops.h"

// Sections: fixed-point colours; the key list; the modules.

// ---- Fixed-point colours ------------------------------------------------------------------------------
namespace
{
const uint32_t kChannelPairMask = 0x00FF00FFu;

// c0 + floor((c1 - c0) x f / 256) per channel (f in 0..256), written as
// (c0 (256 - f) + c1 f) >> 8, which is the same value and never negative,
// so red with blue and green with alpha share one multiply.
inline uint32_t BlendPacked(uint32_t c0, uint32_t c1, uint32_t f)
{
    const uint32_t g = 256u - f;
    const uint32_t redBlue = (((c0 & kChannelPairMask) * g + (c1 & kChannelPairMask) * f) >> 8) & kChannelPairMask;
    const uint32_t greenAlpha =
        (((c0 >> 8) & kChannelPairMask) * g + ((c1 >> 8) & kChannelPairMask) * f) & ~kChannelPairMask;
    return redBlue | greenAlpha;
}

inline ColorRGBA8 Modulate(ColorRGBA8 c, ColorRGBA8 g)
{
    return ColorRGBA8(uint8_t((c.r * (g.r + 1)) >> 8), uint8_t((c.g * (g.g + 1)) >> 8),
                      uint8_t((c.b * (g.b + 1)) >> 8), uint8_t((c.a * (g.a + 1)) >> 8));
}
} // namespace

// ---- The key list -------------------------------------------------------------------------------------------
ColorRGBA8 SampleGradientKeys(const OptimizedGradient& keys, float a)
{
    const uint32_t count = keys.count < uint32_t(OptimizedGradient::kMaxTimes) ? keys.count
                                                                                 : uint32_t(OptimizedGradient::kMaxTimes);
    if (count == 0)
        return ColorRGBA8(255, 255, 255, 255);
    if (count == 1)
        return keys.colors[0];
    uint32_t t = uint32_t(ClampToUnit(a) * 65535.0f + 0.5f);
    t = t < keys.times[0] ? keys.times[0] : (t > keys.times[count - 1] ? keys.times[count - 1] : t);
    for (uint32_t k = 1; k < count; ++k)
        if (t <= keys.times[k])
        {
            // The step factor is 2^24 / span + 1, so f runs from 0 to 256.
            const uint32_t f = ((t - keys.times[k - 1]) * keys.reciprocals[k]) >> 16;
            return ColorRGBA8(BlendPacked(keys.colors[k - 1].GetUInt32(), keys.colors[k].GetUInt32(), f));
        }
    return keys.colors[count - 1];
}

// ---- The modules ----------------------------------------------------------------------------------------------
namespace
{
// One loop per gradient mode; the key lists live on the stack for the call.
template <class Parameter>
void ModulateByGradient(const MinMaxGradient& gradient, const ParticleBuffer& p, ColorRGBA8* color, uint32_t from,
                        uint32_t to, uint32_t seedOffset, Parameter parameter)
{
    const uint32_t* seeds = p.randomSeed.data();
    switch (gradient.minMaxState)
    {
    case kMinMaxGradientColor:
    {
        const ColorRGBA8 g = gradient.maxColor;
        for (uint32_t i = from; i < to; ++i)
            color[i] = Modulate(color[i], g);
        break;
    }
    case kMinMaxGradientGradient:
    {
        OptimizedGradient keys;
        gradient.maxGradient.BuildOptimized(keys);
        for (uint32_t i = from; i < to; ++i)
            color[i] = Modulate(color[i], SampleGradientKeys(keys, parameter(p, i)));
        break;
    }
    case kMinMaxGradientTwoGradients:
    {
        OptimizedGradient high, low;
        gradient.CollectKeyTimes(high, low);
        for (uint32_t i = from; i < to; ++i)
        {
            const float a = parameter(p, i);
            const uint32_t byte = uint32_t(ModuleRandomByte(seeds[i], seedOffset));
            const ColorRGBA8 g(BlendPacked(SampleGradientKeys(low, a).GetUInt32(),
                                           SampleGradientKeys(high, a).GetUInt32(), byte));
            color[i] = Modulate(color[i], g);
        }
        break;
    }
    default:
        // Two colours, and any mode a damaged file brings (its maximum colour).
        for (uint32_t i = from; i < to; ++i)
            color[i] = Modulate(color[i], gradient.Evaluate(parameter(p, i), ModuleRandomByte(seeds[i], seedOffset)));
        break;
    }
}
} // namespace

void ColorModule::Update(const ParticleBuffer& buffer, ColorRGBA8* color, uint32_t from, uint32_t to) const
{
    ModulateByGradient(value, buffer, color, from, to, kColorModuleSeed, AgeParameter{});
}

void ColorBySpeedModule::Update(const ParticleBuffer& buffer, ColorRGBA8* color, uint32_t from, uint32_t to) const
{
    SpeedParameter speed;
    GetSpeedMapping(speed.scale, speed.offset);
    ModulateByGradient(value, buffer, color, from, to, kColorBySpeedModuleSeed, speed);
}
