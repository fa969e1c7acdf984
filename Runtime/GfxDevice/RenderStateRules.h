#pragma once
// The rules both OpenGL ES devices follow when they apply a render state:
// when blending is off, which factors ES 1.1 cannot use, the colour mask
// bits, and the fields of a texture combiner word.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Blending is off for the factors (one, zero, one, zero).
bool IsBlendingDisabled(const GfxBlendState& state);

// ES 1.1 has no src-colour or one-minus-src-colour source factor, and no
// dst-colour, one-minus-dst-colour or src-alpha-saturate destination factor.
bool IsUnsupportedES11SourceFactor(int blendMode);
bool IsUnsupportedES11DestinationFactor(int blendMode);

struct ColorWriteMask
{
    bool red, green, blue, alpha;
};
// Bits 8 red, 4 green, 2 blue, 1 alpha.
ColorWriteMask DecodeColorWriteMask(int mask);

// One combiner word of an ES 1.1 texture environment (colour or alpha).
// Bits 0-1 source and 2-3 operand of argument 1; bits 8-15 the function
// byte: with its bit 7 set the function is interpolate, and bits 8-9 and
// 11-12 name argument 2's source and operand; bits 16-17 and 18-19 source
// and operand of argument 0; bits 24-31 the scale.
struct CombinerWord
{
    int source0, operand0;
    int source1, operand1;
    int source2, operand2; // used by interpolate only
    int function;          // index of the function table; 5 for interpolate
    bool interpolate;
    float scale;
};
// Alpha words, and the interpolation factor of either word, use only the
// alpha operands (the index is forced odd).
CombinerWord DecodeCombinerWord(std::uint32_t word, bool alphaWord);
// The dot-product functions (6, 7): the unit's alpha word is then not applied.
bool IsDotProductCombiner(int function);
