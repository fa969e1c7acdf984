/*
 * Checks the rules that turn packed render state values into settings for GL: when blending is
 * off, which blend factors ES 1.1 lacks, and how colour mask bits and combiner words are taken
 * apart. The factor predicates are held against the GL tables, so that the two cannot drift apart.
 * A value the tables do not know comes back as -1.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLEnumTables.h"
#include "Runtime/GfxDevice/RenderStateRules.h"
#include "Tests/TestSupport/LogCapture.h"

TEST(RenderStateRules, OneZeroOneZeroIsNoBlending)
{
    GfxBlendState off;
    EXPECT_TRUE(IsBlendingDisabled(off));
    GfxBlendState alphaOne = off;
    // Only the alpha destination factor differs, and that is enough to need blending.
    alphaOne.dstBlendAlpha = kBlendOne;
    EXPECT_FALSE(IsBlendingDisabled(alphaOne));
}

TEST(RenderStateRules, ES11RefusesExactlyTheFactorsItsTablesLack)
{
    for (int factor = 0; factor < kBlendCount; ++factor)
    {
        EXPECT_EQ(IsUnsupportedES11SourceFactor(factor), TranslateGLEnum(GLES11Tables::kBlendSource, factor) == -1)
            << factor;
        EXPECT_EQ(IsUnsupportedES11DestinationFactor(factor),
                  TranslateGLEnum(GLES11Tables::kBlendDestination, factor) == -1)
            << factor;
    }
}

TEST(RenderStateRules, ColorMaskBits)
{
    const ColorWriteMask red = DecodeColorWriteMask(8);
    EXPECT_TRUE(red.red);
    EXPECT_FALSE(red.green || red.blue || red.alpha);
    const ColorWriteMask alpha = DecodeColorWriteMask(1);
    EXPECT_TRUE(alpha.alpha);
    EXPECT_FALSE(alpha.red);
}

TEST(RenderStateRules, CombinerWordFields)
{
    // texture * primary colour, scale 2: argument 0 texture (source 1), argument 1 primary (3).
    const std::uint32_t modulate = (2u << 24) | (1u << 16) | (1u << 8) | 3u;
    // The word is 0x02010103: scale 2 in the top byte, source 1 in bits 16-19, function 1 in bits
    // 8-15 and source 3 in the lowest bits.
    const CombinerWord colour = DecodeCombinerWord(modulate, false);
    EXPECT_EQ(colour.source0, 1);
    EXPECT_EQ(colour.operand0, 0);
    EXPECT_EQ(colour.source1, 3);
    EXPECT_EQ(colour.function, 1);
    EXPECT_FALSE(colour.interpolate);
    EXPECT_EQ(colour.scale, 2.0f);
    EXPECT_EQ(TranslateGLEnum(GLES11Tables::kCombinerFunction, colour.function), 0x2100); // GL_MODULATE

    const CombinerWord alpha = DecodeCombinerWord(modulate, true);
    EXPECT_EQ(alpha.operand0, 1) << "alpha words use the alpha operands";
    EXPECT_EQ(alpha.operand1, 1);

    // Interpolate with argument 2 = constant (2), operand one-minus (2 -> forced odd 3).
    const std::uint32_t lerp = (1u << 24) | (0x80u << 8) | (2u << 8) | (2u << 11);
    // The word is 0x01009200. Bit 15 marks interpolation, so the rest of that byte, 0x12, holds
    // argument 2 instead of a function number: source 2 in its low bits and operand 2 above them,
    // made odd to give 3.
    const CombinerWord interpolate = DecodeCombinerWord(lerp, false);
    EXPECT_TRUE(interpolate.interpolate);
    EXPECT_EQ(interpolate.function, 5);
    EXPECT_EQ(interpolate.source2, 2);
    EXPECT_EQ(interpolate.operand2, 3);
    EXPECT_TRUE(IsDotProductCombiner(DecodeCombinerWord(6u << 8, false).function));
}

TEST(RenderStateRules, ADamagedFunctionByteIsRefusedByTheTable)
{
    LogCapture log;
    // Without bit 15 the byte is passed on as function 127, and the table refuses it.
    const CombinerWord damaged = DecodeCombinerWord(0x7Fu << 8, false);
    EXPECT_EQ(TranslateGLEnum(GLES11Tables::kCombinerFunction, damaged.function), -1);
    EXPECT_EQ(log.Count("Invalid combiner function value 127"), 1);
}
