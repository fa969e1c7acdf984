#pragma once
// The tables that translate the engine's render enumerations into OpenGL ES
// values, for ES 1.1 and ES 2.0, as data. An entry a version does not offer
// holds -1. Values reach the tables from shader files, so every lookup checks
// its index: a value outside a table is refused with an error and gives -1.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct GLEnumTable
{
    const char* enumerationName; // for the error of an out-of-range value
    const int* values;
    int count;
};

// The table's GL value for an engine value; -1 for an entry the API does not
// offer, and -1 after logging "Invalid <enumeration> value <n>" for a value
// outside the table.
int TranslateGLEnum(const GLEnumTable& table, int engineValue);

namespace GLES11Tables
{
extern const GLEnumTable kCompareFunction;
extern const GLEnumTable kBlendSource;
extern const GLEnumTable kBlendDestination;
extern const GLEnumTable kStencilOp;
extern const GLEnumTable kFogMode;
// Texture environment combiners.
extern const GLEnumTable kCombinerSource;
extern const GLEnumTable kCombinerOperand;
extern const GLEnumTable kCombinerFunction;
} // namespace GLES11Tables

namespace GLES20Tables
{
extern const GLEnumTable kCompareFunction;
extern const GLEnumTable kBlend;
extern const GLEnumTable kBlendOp;
extern const GLEnumTable kStencilOp;
// GL target of a texture dimension (2D and cube; -1 for the others).
extern const GLEnumTable kTextureTarget;
} // namespace GLES20Tables

// Shared by both versions.
namespace GLESTables
{
// Minification filter of a texture with mip levels.
extern const GLEnumTable kMipFilter;
extern const GLEnumTable kTextureWrap;
// Without mip levels, and for magnification: point gives GL_NEAREST, every
// other mode GL_LINEAR.
int TranslatePlainFilter(int filterMode);
} // namespace GLESTables
