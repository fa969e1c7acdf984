/*
 * Stateless helpers that turn blend factors, mask bits and packed combiner words into values a
 * device can apply. Each result depends on the arguments alone, so the functions can be called in
 * any order.
 */
#include "Runtime/GfxDevice/RenderStateRules.h"

namespace
{
const int kFunctionInterpolate = 5;
const int kFunctionDot3 = 6;
const int kFunctionDot3RGBA = 7;
} // namespace

bool IsBlendingDisabled(const GfxBlendState& state)
{
    return state.srcBlend == kBlendOne && state.dstBlend == kBlendZero && state.srcBlendAlpha == kBlendOne &&
           state.dstBlendAlpha == kBlendZero;
}

bool IsUnsupportedES11SourceFactor(int blendMode)
{
    return blendMode == kBlendSrcColor || blendMode == kBlendOneMinusSrcColor;
}

bool IsUnsupportedES11DestinationFactor(int blendMode)
{
    return blendMode == kBlendDstColor || blendMode == kBlendOneMinusDstColor || blendMode == kBlendSrcAlphaSaturate;
}

ColorWriteMask DecodeColorWriteMask(int mask)
{
    // The fields run from the highest bit down: mask 9 (8 + 1) gives red and alpha.
    return {(mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0};
}

CombinerWord DecodeCombinerWord(std::uint32_t word, bool alphaWord)
{
    const int alphaBit = alphaWord ? 1 : 0;
    CombinerWord combiner;
    combiner.source1 = int(word & 3);
    combiner.operand1 = int((word >> 2) & 3) | alphaBit;
    // A byte of 0x92 has bit 7 set, so function becomes 5, source2 is 2 and operand2 is 2 | 1 = 3.
    // Without bit 7 the whole byte is the function and argument 2 stays zero.
    const int functionByte = int((word >> 8) & 0xFF);
    combiner.interpolate = (functionByte & 0x80) != 0;
    combiner.function = combiner.interpolate ? kFunctionInterpolate : functionByte;
    combiner.source2 = combiner.interpolate ? int((word >> 8) & 3) : 0;
    combiner.operand2 = combiner.interpolate ? (int((word >> 11) & 3) | 1) : 0;
    combiner.source0 = int((word >> 16) & 3);
    combiner.operand0 = int((word >> 18) & 3) | alphaBit;
    combiner.scale = float((word >> 24) & 0xFF);
    return combiner;
}

bool IsDotProductCombiner(int function) { return function == kFunctionDot3 || function == kFunctionDot3RGBA; }
