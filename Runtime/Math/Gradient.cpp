/*
 * Samples a colour gradient whose RGB and alpha keys share one colour array but have separate
 * 16-bit time arrays. Evaluate blends the two key kinds independently in integer arithmetic.
 * BuildOptimized merges both time sets into one sorted list and bakes a full colour at each time
 * by calling Evaluate. RepairLoadedKeys brings the key counts into the range both of them rely on,
 * so it belongs before either once keys have been loaded.
 */
#include "Runtime/Math/Gradient.h"

Gradient::Gradient()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA8(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    // Two white keys spanning the full range give constant opaque white and meet the two-key
    // minimum of Evaluate.
    m_Keys[0] = m_Keys[1] = ColorRGBA8(255, 255, 255, 255);
    m_ColorTimes[1] = m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

namespace
{
// Weight 0..256 of position t between two key times.
uint32_t SegmentWeight(uint32_t t, uint32_t previousTime, uint32_t time)
{
    uint32_t span = time != previousTime ? time - previousTime : 1u;
    // With 16-bit times the product stays below 2^32. For t = 32768 between 0 and 65535 the
    // quotient is 32768, giving weight 128.
    uint32_t w = (((t - previousTime) * 65536u) / span) >> 8;
    // Only keys out of time order can push the weight past the segment end.
    return w > 256u ? 256u : w;
}

// c0 + floor((c1 - c0) x w / 256), written so no term is negative.
uint8_t BlendChannel(uint8_t c0, uint8_t c1, uint32_t w)
{
    // Weight 256 yields exactly c1; 0 to 255 at weight 128 gives 32640 >> 8 = 127.
    return uint8_t((uint32_t(c0) * (256u - w) + uint32_t(c1) * w) >> 8);
}

uint32_t ClampTime(uint32_t t, uint32_t first, uint32_t last)
{
    if (t < first)
        t = first;
    if (t > last)
        t = last;
    return t;
}
} // namespace

ColorRGBA8 Gradient::Evaluate(float time) const
{
    // A NaN time fails the comparison and counts as 0.
    float clamped = time > 0.0f ? time : 0.0f;
    if (clamped > 1.0f)
        clamped = 1.0f;
    uint32_t t16 = uint32_t(clamped * 65535.0f + 0.5f);

    // Opaque white remains for a key kind with fewer than two keys.
    ColorRGBA8 result(255, 255, 255, 255);

    int colorKeys = GetColorKeyCount();
    if (colorKeys >= 2)
    {
        uint32_t t = ClampTime(t16, m_ColorTimes[0], m_ColorTimes[colorKeys - 1]);
        for (int i = 1; i < colorKeys; ++i)
        {
            // The first key at or after t ends the segment, so where keys share a time, a sample
            // exactly there takes the earlier one.
            if (t <= m_ColorTimes[i])
            {
                uint32_t w = SegmentWeight(t, m_ColorTimes[i - 1], m_ColorTimes[i]);
                const ColorRGBA8& c0 = m_Keys[i - 1];
                const ColorRGBA8& c1 = m_Keys[i];
                result = ColorRGBA8(BlendChannel(c0.r, c1.r, w), BlendChannel(c0.g, c1.g, w),
                                    BlendChannel(c0.b, c1.b, w), BlendChannel(c0.a, c1.a, w));
                break;
            }
        }
    }

    int alphaKeys = GetAlphaKeyCount();
    if (alphaKeys >= 2)
    {
        uint32_t t = ClampTime(t16, m_AlphaTimes[0], m_AlphaTimes[alphaKeys - 1]);
        for (int j = 1; j < alphaKeys; ++j)
        {
            if (t <= m_AlphaTimes[j])
            {
                uint32_t w = SegmentWeight(t, m_AlphaTimes[j - 1], m_AlphaTimes[j]);
                // Replaces the alpha blended along the colour times, because alpha follows its own
                // times.
                result.a = BlendChannel(m_Keys[j - 1].a, m_Keys[j].a, w);
                break;
            }
        }
    }
    return result;
}

void Gradient::BuildOptimized(OptimizedGradient& out) const
{
    uint32_t times[OptimizedGradient::kMaxTimes];
    int colorKeys = GetColorKeyCount();
    int alphaKeys = GetAlphaKeyCount();
    int n = 0;
    for (int i = 0; i < colorKeys; ++i)
        times[n++] = m_ColorTimes[i];
    for (int i = 0; i < alphaKeys; ++i)
        times[n++] = m_AlphaTimes[i];

    // Drop duplicates by swapping them to the end.
    for (int i = 0; i < n - 1; ++i)
    {
        int j = i + 1;
        while (j < n)
        {
            if (times[j] == times[i])
            {
                uint32_t t = times[j];
                // j stays put, since the time swapped in from the end is still unchecked.
                times[j] = times[n - 1];
                times[n - 1] = t;
                --n;
            }
            else
                ++j;
        }
    }

    // Exchange sort of neighbours, stepping back after each swap.
    for (int k = 0; k + 1 < n;)
    {
        if (times[k] > times[k + 1])
        {
            uint32_t t = times[k];
            times[k] = times[k + 1];
            times[k + 1] = t;
            if (k > 0)
                --k;
        }
        else
            ++k;
    }

    for (int k = 0; k < OptimizedGradient::kMaxTimes; ++k)
    {
        out.colors[k] = ColorRGBA8(0, 0, 0, 0);
        out.times[k] = 0;
        out.reciprocals[k] = 0;
    }
    for (int k = 0; k < n; ++k)
    {
        out.times[k] = times[k];
        // Evaluate's rounding recovers the same 16-bit time, so the colour is taken exactly at the
        // key.
        out.colors[k] = Evaluate(float(times[k]) / 65535.0f);
    }
    for (int k = 1; k < n; ++k)
    {
        uint32_t span = times[k] != times[k - 1] ? times[k] - times[k - 1] : 1u;
        // Adding 1 after the truncating division keeps span times reciprocal above 2^24: span
        // 65535 gives 257. Entry 0 stays 0, having no segment before it.
        out.reciprocals[k] = 16777216u / span + 1u;
    }
    out.count = uint32_t(n);
}

void Gradient::RepairLoadedKeys()
{
    // Evaluation and precomputation index at most eight keys of each kind.
    if (m_NumColorKeys > kMaxKeys)
        m_NumColorKeys = kMaxKeys;
    if (m_NumAlphaKeys > kMaxKeys)
        m_NumAlphaKeys = kMaxKeys;

    // A lone key is stretched into a constant over the full range.
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1] = m_Keys[0];
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        // Copies alpha only, leaving the RGB of colour key 1 intact.
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}
