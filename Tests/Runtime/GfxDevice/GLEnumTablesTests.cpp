/*
 * Checks the translation of engine enumeration values to GL constants through TranslateGLEnum,
 * which looks a value up in a table. The result -1 has two sources: an entry that holds -1 because
 * the API lacks the constant, which is silent, and a value outside the table, which also logs an
 * error. The log captures tell the two apart. Expected constants are written as numbers, so this
 * one file can cover both API versions without including either header set.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLEnumTables.h"
#include "Tests/TestSupport/LogCapture.h"

// The values of each table against the Khronos headers are checked in
// GLES11TableValuesTests.cpp and GLES20TableValuesTests.cpp (one header set each).

TEST(GLEnumTables, DisabledCompareIsAlwaysOnES11AndNeverOnES20)
{
    // 0x0207 is GL_ALWAYS and 0x0200 is GL_NEVER, so a disabled compare passes everything on ES
    // 1.1 and nothing on ES 2.0.
    EXPECT_EQ(TranslateGLEnum(GLES11Tables::kCompareFunction, kFuncDisabled), 0x0207);
    EXPECT_EQ(TranslateGLEnum(GLES20Tables::kCompareFunction, kFuncDisabled), 0x0200);
    EXPECT_EQ(TranslateGLEnum(GLES11Tables::kCompareFunction, kFuncNever), 0x0200);
}

TEST(GLEnumTables, WrappingStencilOperationsSaturateOnES11)
{
    EXPECT_EQ(TranslateGLEnum(GLES11Tables::kStencilOp, kStencilOpIncrWrap), 0x1E02); // GL_INCR
    EXPECT_EQ(TranslateGLEnum(GLES11Tables::kStencilOp, kStencilOpDecrWrap), 0x1E03); // GL_DECR
    EXPECT_EQ(TranslateGLEnum(GLES20Tables::kStencilOp, kStencilOpIncrWrap), 0x8507); // GL_INCR_WRAP
}

TEST(GLEnumTables, FactorsES11LacksHoldMinusOneWithoutAnError)
{
    LogCapture log;
    const int missingSource[] = {kBlendSrcColor, kBlendOneMinusSrcColor};
    const int missingDestination[] = {kBlendDstColor, kBlendOneMinusDstColor, kBlendSrcAlphaSaturate};
    for (int factor : missingSource)
        EXPECT_EQ(TranslateGLEnum(GLES11Tables::kBlendSource, factor), -1) << factor;
    for (int factor : missingDestination)
        EXPECT_EQ(TranslateGLEnum(GLES11Tables::kBlendDestination, factor), -1) << factor;
    // The ES 2.0 table is complete, so no factor may come back as -1.
    for (int factor = 0; factor < kBlendCount; ++factor)
        EXPECT_NE(TranslateGLEnum(GLES20Tables::kBlend, factor), -1) << factor;
    EXPECT_TRUE(log.Messages().empty());
}

TEST(GLEnumTables, ValuesOutsideATableAreRefusedWithAnError)
{
    struct Case
    {
        const GLEnumTable* table;
        int value;
        const char* message;
    };
    // Most rows use the table's entry count, the first value past its end; the others try a
    // negative and a very large one. The message carries the enumeration's name, so each row also
    // checks that its table is labelled correctly.
    const Case cases[] = {
        {&GLES11Tables::kCompareFunction, kFuncCount, "Invalid CompareFunction value 9"},
        {&GLES20Tables::kCompareFunction, -1, "Invalid CompareFunction value -1"},
        {&GLES20Tables::kBlend, 11, "Invalid BlendMode value 11"},
        {&GLES20Tables::kBlendOp, 5, "Invalid BlendOp value 5"},
        {&GLES11Tables::kStencilOp, 1000000, "Invalid StencilOp value 1000000"},
        {&GLES11Tables::kFogMode, 4, "Invalid FogMode value 4"},
        {&GLES11Tables::kCombinerSource, 4, "Invalid combiner source value 4"},
        {&GLES11Tables::kCombinerOperand, 4, "Invalid combiner operand value 4"},
        {&GLES11Tables::kCombinerFunction, 8, "Invalid combiner function value 8"},
        {&GLES20Tables::kTextureTarget, 5, "Invalid TextureDimension value 5"},
        {&GLESTables::kMipFilter, 3, "Invalid TextureFilterMode value 3"},
        {&GLESTables::kTextureWrap, 2, "Invalid TextureWrapMode value 2"},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each row keeps the count at one, even where rows share a table.
        LogCapture log;
        EXPECT_EQ(TranslateGLEnum(*c.table, c.value), -1) << c.message;
        EXPECT_EQ(log.Count(c.message), 1) << c.message;
    }
    LogCapture log;
    // The filter without mipmaps has its own function, but it refuses bad values with the same
    // message as the mipmap table.
    EXPECT_EQ(GLESTables::TranslatePlainFilter(-3), -1);
    EXPECT_EQ(log.Count("Invalid TextureFilterMode value -3"), 1);
}

// Trilinear differs from bilinear only between mipmap levels, so without them both give GL_LINEAR,
// 0x2601.
TEST(GLEnumTables, PlainFilterIsNearestOnlyForPoint)
{
    EXPECT_EQ(GLESTables::TranslatePlainFilter(kTexFilterNearest), 0x2600);
    EXPECT_EQ(GLESTables::TranslatePlainFilter(kTexFilterBilinear), 0x2601);
    EXPECT_EQ(GLESTables::TranslatePlainFilter(kTexFilterTrilinear), 0x2601);
}

// 0x0DE1 is GL_TEXTURE_2D and 0x8513 is GL_TEXTURE_CUBE_MAP.
TEST(GLEnumTables, OnlyTwoAndCubeTexturesHaveAnES20Target)
{
    const int expected[kTexDimCount] = {-1, -1, 0x0DE1, -1, 0x8513};
    for (int dim = 0; dim < kTexDimCount; ++dim)
        EXPECT_EQ(TranslateGLEnum(GLES20Tables::kTextureTarget, dim), expected[dim]) << dim;
}
