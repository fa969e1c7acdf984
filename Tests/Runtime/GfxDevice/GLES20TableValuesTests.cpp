// The ES 2.0 tables against the ES 2.0 header's values.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "Tests/Runtime/GfxDevice/ExpectGLEnumTable.h"

// Only the ES 2.0 headers are included here, so the two tables shared by both APIs are checked a
// second time against this header set.
TEST(GLES20TableValues, MatchTheHeader)
{
    ExpectTable(GLES20Tables::kCompareFunction, {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER,
                                                 GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS});
    // One table serves source and destination, and unlike the ES 1.1 pair it has no gaps.
    ExpectTable(GLES20Tables::kBlend, {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
                                       GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                       GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA});
    // Minimum and maximum come from the extension header, since core ES 2.0 has only the first
    // three operations.
    ExpectTable(GLES20Tables::kBlendOp, {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT});
    ExpectTable(GLES20Tables::kStencilOp, {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP,
                                           GL_DECR_WRAP});
    // Only dimensions 2 and 4 have a texture target; the others hold -1.
    ExpectTable(GLES20Tables::kTextureTarget, {-1, -1, GL_TEXTURE_2D, -1, GL_TEXTURE_CUBE_MAP});
    ExpectTable(GLESTables::kMipFilter, {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR});
    ExpectTable(GLESTables::kTextureWrap, {GL_REPEAT, GL_CLAMP_TO_EDGE});
}
