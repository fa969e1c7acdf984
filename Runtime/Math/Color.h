#pragma once
// Colours: four float channels (ColorRGBAf) and four bytes (ColorRGBA8).

#include <cstdint>

struct ColorRGBAf
{
    float r, g, b, a;

    constexpr ColorRGBAf() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }
    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }

    bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }
};
static_assert(sizeof(ColorRGBAf) == 16, "ColorRGBAf is shared with the script layout");

inline ColorRGBAf operator+(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
inline ColorRGBAf operator-(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
inline ColorRGBAf operator*(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
inline ColorRGBAf operator*(const ColorRGBAf& x, float s) { return ColorRGBAf(x.r * s, x.g * s, x.b * s, x.a * s); }
inline ColorRGBAf operator*(float s, const ColorRGBAf& x) { return x * s; }
inline ColorRGBAf Lerp(const ColorRGBAf& x, const ColorRGBAf& y, float t) { return x + (y - x) * t; }

struct ColorRGBA8
{
    uint8_t r, g, b, a;

    constexpr ColorRGBA8() : r(0), g(0), b(0), a(0) {}
    constexpr ColorRGBA8(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // From the colour's 32-bit value: r in the lowest byte, a in the highest.
    explicit constexpr ColorRGBA8(uint32_t rgba)
        : r(uint8_t(rgba)), g(uint8_t(rgba >> 8)), b(uint8_t(rgba >> 16)), a(uint8_t(rgba >> 24)) {}
    explicit ColorRGBA8(const ColorRGBAf& c) { Set(c); }

    // The 32-bit value whose little-endian bytes are r, g, b, a.
    constexpr uint32_t GetUInt32() const
    {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }

    // A float channel becomes 0 below 0, 255 above 1, else c x 255 rounded.
    static uint8_t FloatToByte(float c)
    {
        if (!(c > 0.0f))
            return 0;
        if (c > 1.0f)
            return 255;
        return uint8_t(c * 255.0f + 0.5f);
    }
    void Set(const ColorRGBAf& c)
    {
        r = FloatToByte(c.r);
        g = FloatToByte(c.g);
        b = FloatToByte(c.b);
        a = FloatToByte(c.a);
    }
    ColorRGBAf ToColorRGBAf() const { return ColorRGBAf(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    bool operator==(const ColorRGBA8& c) const { return GetUInt32() == c.GetUInt32(); }
    bool operator!=(const ColorRGBA8& c) const { return !(*this == c); }
};
static_assert(sizeof(ColorRGBA8) == 4, "ColorRGBA8 is shared with the script layout and vertex streams");

// A float colour as four bytes: each channel clamped to [0, 1] and rounded,
// NaN and anything not above 0 giving 0.
inline ColorRGBA8 ConvertColorToRGBA32(const ColorRGBAf& c) { return ColorRGBA8(c); }
