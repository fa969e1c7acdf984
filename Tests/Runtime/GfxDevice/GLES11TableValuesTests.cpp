// The ES 1.1 tables against the ES 1.1 header's values.
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include "Tests/Runtime/GfxDevice/ExpectGLEnumTable.h"

// Each list follows the order of the engine's own enumeration, so an entry's position is the value
// being translated. A -1 marks a value that has no counterpart in ES 1.1.
TEST(GLES11TableValues, MatchTheHeader)
{
    ExpectTable(GLES11Tables::kCompareFunction, {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER,
                                                 GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS});
    // The header does define GL_SRC_COLOR, but ES 1.1 takes it only as a destination factor, just
    // as GL_DST_COLOR is only a source factor. Hence two tables with gaps in different places.
    ExpectTable(GLES11Tables::kBlendSource, {GL_ZERO, GL_ONE, GL_DST_COLOR, -1, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, -1,
                                             GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
                                             GL_ONE_MINUS_SRC_ALPHA});
    ExpectTable(GLES11Tables::kBlendDestination, {GL_ZERO, GL_ONE, -1, GL_SRC_COLOR, -1, GL_SRC_ALPHA,
                                                  GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, -1,
                                                  GL_ONE_MINUS_SRC_ALPHA});
    // The last two entries are the wrapping operations; they fall back to the saturating GL_INCR
    // and GL_DECR.
    ExpectTable(GLES11Tables::kStencilOp, {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR, GL_DECR});
    // Modes 0 and 1 both read GL_LINEAR.
    ExpectTable(GLES11Tables::kFogMode, {GL_LINEAR, GL_LINEAR, GL_EXP, GL_EXP2});
    ExpectTable(GLES11Tables::kCombinerSource, {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR});
    ExpectTable(GLES11Tables::kCombinerOperand, {GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA});
    ExpectTable(GLES11Tables::kCombinerFunction, {GL_REPLACE, GL_MODULATE, GL_ADD, GL_ADD_SIGNED, GL_SUBTRACT,
                                                  GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA});
    ExpectTable(GLESTables::kMipFilter, {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR});
    ExpectTable(GLESTables::kTextureWrap, {GL_REPEAT, GL_CLAMP_TO_EDGE});
}
