// Sections: OpenGL ES values; lookup; ES 1.1 tables; ES 2.0 tables; shared tables.
#include "Runtime/GfxDevice/GLEnumTables.h"

#include <string>

#include "Runtime/Utilities/LogAssert.h"

// ---- OpenGL ES values (from the Khronos headers) ----------------------------------------------
namespace
{
// Shares its value with the result of a refused index, so a caller of TranslateGLEnum sees -1 for
// both; only the refused index is logged.
const int kNA = -1; // not offered by that version

// Plain constants stand in for a GL header's macros, because one file serves both API versions.
// Including a GL header above them would expand the names to numbers and break these definitions.
const int GL_ZERO = 0, GL_ONE = 1;
const int GL_NEVER = 0x0200, GL_LESS = 0x0201, GL_EQUAL = 0x0202, GL_LEQUAL = 0x0203, GL_GREATER = 0x0204,
          GL_NOTEQUAL = 0x0205, GL_GEQUAL = 0x0206, GL_ALWAYS = 0x0207;
const int GL_SRC_COLOR = 0x0300, GL_ONE_MINUS_SRC_COLOR = 0x0301, GL_SRC_ALPHA = 0x0302,
          GL_ONE_MINUS_SRC_ALPHA = 0x0303, GL_DST_ALPHA = 0x0304, GL_ONE_MINUS_DST_ALPHA = 0x0305,
          GL_DST_COLOR = 0x0306, GL_ONE_MINUS_DST_COLOR = 0x0307, GL_SRC_ALPHA_SATURATE = 0x0308;
const int GL_FUNC_ADD = 0x8006, GL_MIN_EXT = 0x8007, GL_MAX_EXT = 0x8008, GL_FUNC_SUBTRACT = 0x800A,
          GL_FUNC_REVERSE_SUBTRACT = 0x800B;
const int GL_KEEP = 0x1E00, GL_REPLACE = 0x1E01, GL_INCR = 0x1E02, GL_DECR = 0x1E03, GL_INVERT = 0x150A,
          GL_INCR_WRAP = 0x8507, GL_DECR_WRAP = 0x8508;
const int GL_EXP = 0x0800, GL_EXP2 = 0x0801;
const int GL_NEAREST = 0x2600, GL_LINEAR = 0x2601, GL_NEAREST_MIPMAP_NEAREST = 0x2700,
          GL_LINEAR_MIPMAP_NEAREST = 0x2701, GL_LINEAR_MIPMAP_LINEAR = 0x2703;
const int GL_REPEAT = 0x2901, GL_CLAMP_TO_EDGE = 0x812F;
const int GL_TEXTURE_2D = 0x0DE1, GL_TEXTURE_CUBE_MAP = 0x8513;
const int GL_TEXTURE = 0x1702, GL_CONSTANT = 0x8576, GL_PRIMARY_COLOR = 0x8577, GL_PREVIOUS = 0x8578;
const int GL_MODULATE = 0x2100, GL_ADD = 0x0104, GL_ADD_SIGNED = 0x8574, GL_INTERPOLATE = 0x8575,
          GL_SUBTRACT = 0x84E7, GL_DOT3_RGB = 0x86AE, GL_DOT3_RGBA = 0x86AF;

// N is deduced from the array reference, so a table's count cannot drift from its array. The table
// keeps only the pointer, so the array must live as long as the table. An array declared with an
// enumeration's count but given too few initialisers is filled up with 0, which the lookup returns
// without an error; a new enumerator therefore needs its own entry.
template <int N>
constexpr GLEnumTable MakeTable(const char* name, const int (&values)[N])
{
    return GLEnumTable{name, values, N};
}
} // namespace

// ---- Lookup ---------------------------------------------------------------------------------------
int TranslateGLEnum(const GLEnumTable& table, int engineValue)
{
    // Both ends are checked because the index is signed. kCombinerSourceES11 has four entries: 3
    // gives GL_PRIMARY_COLOR, while 4 logs "Invalid combiner source value 4" and gives -1.
    if (engineValue < 0 || engineValue >= table.count)
    {
        ErrorString(std::string("Invalid ") + table.enumerationName + " value " + std::to_string(engineValue));
        return -1;
    }
    // A kNA entry comes back without a log message, so a caller that cares has to test for -1
    // itself.
    return table.values[engineValue];
}

// ---- ES 1.1 tables -----------------------------------------------------------------------------------
namespace
{
// Index = CompareFunction; "disabled" passes everything.
const int kCompareES11[kFuncCount] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Index = BlendMode.
const int kBlendSourceES11[kBlendCount] = {
    GL_ZERO,      GL_ONE,          GL_DST_COLOR, kNA, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, kNA, GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};
// Source and destination need separate tables in ES 1.1, which takes the source's colour only as a
// destination factor and the destination's colour only as a source factor. Index 2 is therefore
// GL_DST_COLOR above and kNA here, and index 3 is the reverse.
const int kBlendDestinationES11[kBlendCount] = {
    GL_ZERO, GL_ONE, kNA, GL_SRC_COLOR, kNA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA, kNA, GL_ONE_MINUS_SRC_ALPHA};
// Index = StencilOp; ES 1.1 has no wrapping operations.
const int kStencilOpES11[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE, GL_INCR,
                                             GL_DECR, GL_INVERT, GL_INCR,    GL_DECR};
// Index = FogMode (GL_FOG_MODE).
const int kFogModeES11[kFogModeCount] = {GL_LINEAR, GL_LINEAR, GL_EXP, GL_EXP2};
const int kCombinerSourceES11[] = {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR};
// Bit 0 of the index: alpha; bit 1: one minus.
const int kCombinerOperandES11[] = {GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA};
// GL reads one argument for GL_REPLACE, three for GL_INTERPOLATE and two for the others.
const int kCombinerFunctionES11[] = {GL_REPLACE,  GL_MODULATE,    GL_ADD,      GL_ADD_SIGNED,
                                     GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA};
} // namespace

namespace GLES11Tables
{
// The extern declarations in the header give these const objects external linkage; without them
// each would be private to this file. MakeTable is constexpr over static arrays, so the tables are
// ready before any dynamic initialiser runs.
const GLEnumTable kCompareFunction = MakeTable("CompareFunction", kCompareES11);
const GLEnumTable kBlendSource = MakeTable("BlendMode", kBlendSourceES11);
// Carries the same name as the source table, so an error message does not tell which of the two
// factors was out of range.
const GLEnumTable kBlendDestination = MakeTable("BlendMode", kBlendDestinationES11);
const GLEnumTable kStencilOp = MakeTable("StencilOp", kStencilOpES11);
const GLEnumTable kFogMode = MakeTable("FogMode", kFogModeES11);
const GLEnumTable kCombinerSource = MakeTable("combiner source", kCombinerSourceES11);
// Index 3 sets both bits and gives GL_ONE_MINUS_SRC_ALPHA; it is also the highest index accepted.
const GLEnumTable kCombinerOperand = MakeTable("combiner operand", kCombinerOperandES11);
const GLEnumTable kCombinerFunction = MakeTable("combiner function", kCombinerFunctionES11);
} // namespace GLES11Tables

// ---- ES 2.0 tables ----------------------------------------------------------------------------------------
namespace
{
// "disabled" is GL_NEVER: the device turns the depth test off for it.
const int kCompareES20[kFuncCount] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const int kBlendES20[kBlendCount] = {
    GL_ZERO,      GL_ONE,          GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};
// Minimum and maximum come from an extension in ES 2.0, so a successful lookup does not prove that
// the driver accepts them.
const int kBlendOpES20[kBlendOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                         GL_MAX_EXT};
// Indices 6 and 7 wrap here, whereas the ES 1.1 table falls back to GL_INCR and GL_DECR, which
// stop at the ends of the stencil range.
const int kStencilOpES20[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                             GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// Index = TextureDimension.
const int kTextureTargetES20[kTexDimCount] = {kNA, kNA, GL_TEXTURE_2D, kNA, GL_TEXTURE_CUBE_MAP};
} // namespace

namespace GLES20Tables
{
const GLEnumTable kCompareFunction = MakeTable("CompareFunction", kCompareES20);
const GLEnumTable kBlend = MakeTable("BlendMode", kBlendES20);
const GLEnumTable kBlendOp = MakeTable("BlendOp", kBlendOpES20);
const GLEnumTable kStencilOp = MakeTable("StencilOp", kStencilOpES20);
const GLEnumTable kTextureTarget = MakeTable("TextureDimension", kTextureTargetES20);
} // namespace GLES20Tables

// ---- Shared tables -------------------------------------------------------------------------------------------
namespace
{
// Index 1 filters linearly inside the nearest mip level; only index 2 also blends between two
// levels.
const int kMipFilter[kTexFilterCount] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
const int kTextureWrap[kTexWrapCount] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
// Index 2 repeats GL_LINEAR because there are no levels to blend between, and GL takes no mipmap
// filter for magnification.
const int kPlainFilter[kTexFilterCount] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
const GLEnumTable kPlainFilterTable = MakeTable("TextureFilterMode", kPlainFilter);
} // namespace

namespace GLESTables
{
// The :: is needed: inside this namespace the plain name would already mean the table being
// defined, not the array.
const GLEnumTable kMipFilter = MakeTable("TextureFilterMode", ::kMipFilter);
const GLEnumTable kTextureWrap = MakeTable("TextureWrapMode", ::kTextureWrap);

// The range check comes from the shared lookup, so a mode of -1 is logged and gives -1.
int TranslatePlainFilter(int filterMode) { return TranslateGLEnum(kPlainFilterTable, filterMode); }
} // namespace GLESTables
