#pragma once
// One colour component between gamma (sRGB) and linear space, as colours,
// lights and clears convert them when the player renders in linear space.
// Values above 1 use the bare power both ways.

#include <cmath>

inline float GammaToLinearSpace(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

inline float LinearToGammaSpace(float c)
{
    if (c <= 0.0f)
        return 0.0f;
    if (c <= 0.0031308f)
        return c * 12.92f;
    const float p = std::pow(c, 0.41666f);
    return c <= 1.0f ? p * 1.055f - 0.055f : p;
}
