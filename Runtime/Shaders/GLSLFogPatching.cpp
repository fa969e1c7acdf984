/*
 * Turns a GLSL vertex and fragment pair into a fogged pair by searching and inserting text. The
 * vertex text gains a fog factor, computed from gl_Position right after the first statement that
 * names it. The fragment text has its output redirected into a temporary, which is blended with
 * the fog and then written to the real output. The simple form passes one float and blends towards
 * the fog colour per fragment; the premultiplied form passes two vectors, with the fog's share
 * already worked out per vertex.
 */
#include "Runtime/Shaders/GLSLFogPatching.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/TextUtilities.h"

// Sections: the inserted texts; statement positions; the patch; uniform names.

namespace
{
// ---- The inserted texts -----------------------------------------------------------------
enum FogForm
{
    // These values index the text tables below, so their order must match the order of the table
    // entries.
    kSimpleForm = 0,
    kPremultipliedForm = 1,
};

struct ShaderPrefixes
{
    const char* vertex;
    const char* fragment;
};

// Both texts of an entry declare the same varyings with the same types, as GLSL matches them by
// name when linking. The fog colour is a fragment uniform in the simple form and a vertex uniform
// in the premultiplied one.
const ShaderPrefixes kPrefixes[2] = {
    {"uniform highp vec4 _ovana_FogParams;\nvarying lowp float _ovana_FogVar;\n",
     "uniform lowp vec4 _ovana_FogColor;\nvarying lowp float _ovana_FogVar;\n"},
    {"uniform highp vec4 _ovana_FogParams;\nuniform lowp vec4 _ovana_FogColor;\nvarying lowp vec4 "
     "_ovana_FogColorPreMul;\nvarying lowp vec4 _ovana_FogVar;\n",
     "varying lowp vec4 _ovana_FogColorPreMul;\nvarying lowp vec4 _ovana_FogVar;\n"},
};

// Indexed by fog mode - 1, then by form.
const char* const kVertexFogCode[3][2] = {
    {"  _ovana_FogVar = clamp (_ovana_FogParams.z * gl_Position.z + _ovana_FogParams.w, 0.0, 1.0);\n",
     "  _ovana_FogVar = vec4(clamp (_ovana_FogParams.z * gl_Position.z + _ovana_FogParams.w, 0.0, 1.0)); "
     "_ovana_FogVar.a = 1.0;\n  _ovana_FogColorPreMul = _ovana_FogColor * (vec4(1.0)-_ovana_FogVar);\n"},
    {"  float _patchFog = _ovana_FogParams.y * gl_Position.z;\n  _ovana_FogVar = clamp (exp2(-_patchFog), 0.0, "
     "1.0);\n",
     "  float _patchFog = _ovana_FogParams.y * gl_Position.z;\n  _ovana_FogVar = vec4(clamp (exp2(-_patchFog), "
     "0.0, 1.0)); _ovana_FogVar.a = 1.0;\n  _ovana_FogColorPreMul = _ovana_FogColor * "
     "(vec4(1.0)-_ovana_FogVar);\n"},
    {"  float _patchFog = _ovana_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  "
     "_ovana_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
     "  float _patchFog = _ovana_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  "
     "_ovana_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _ovana_FogVar.a = 1.0;\n  "
     "_ovana_FogColorPreMul = _ovana_FogColor * (vec4(1.0)-_ovana_FogVar);\n"},
};

// Both forms give the same colour: with factor 0.25, a red of 0.8 and a fog red of 0.4, each
// yields 0.8 * 0.25 + 0.4 * 0.75 = 0.5. Alpha is kept in both, the first by writing only rgb, the
// second because the vertex code sets the factor's alpha to 1, which makes the fog's alpha share
// 0.
const char* const kFragmentBlend[2] = {
    "  _patchFragColor.rgb = mix (_ovana_FogColor.rgb, _patchFragColor.rgb, _ovana_FogVar); ",
    "  _patchFragColor = _patchFragColor * _ovana_FogVar + _ovana_FogColorPreMul; ",
};

// The first of these found in the text is the one that gets patched.
const char* const kFragmentOutputs[] = {"gl_FragData[0]", "gl_FragColor"};
const char kFragmentTemporary[] = "_patchFragColor";
const char kFragmentTemporaryDeclaration[] = "lowp vec4 _patchFragColor;\n";
// sizeof counts the closing zero, which is not inserted.
const std::size_t kFragmentTemporaryDeclarationLength = sizeof(kFragmentTemporaryDeclaration) - 1;

// ---- Statement positions ------------------------------------------------------------------
// Moves p just past the statement's ';' and the line breaks after it; fails
// when that reaches the end of the text.
bool SkipPastStatement(const std::string& text, std::size_t& p)
{
    const std::size_t semicolon = text.find(';', p);
    // With no ';' left, p goes to the end of the text and the function fails.
    p = semicolon == std::string::npos ? text.size() : semicolon + 1;
    while (p < text.size() && (text[p] == '\r' || text[p] == '\n'))
        ++p;
    return p < text.size();
}

bool IsStatementLeadingSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// Walks back from q to the nearest ';' or '{', then forward over it and the white space behind it.
// In "{\n  gl_FragColor = c;" with q = 4, the walk stops at 0 and the result is 4 again. The
// prefix already put in front contains a ';', so the walk has a place to stop.
std::size_t FindStatementStart(const std::string& text, std::size_t q)
{
    std::size_t p = q;
    while (p > 0 && text[p] != ';' && text[p] != '{')
        --p;
    ++p;
    while (p < text.size() && IsStatementLeadingSpace(text[p]))
        ++p;
    return p;
}

// ---- The patch ---------------------------------------------------------------------------
bool PatchVertexShader(std::string& vertex, int fogMode, FogForm form)
{
    // The prefix goes in before the search, so p needs no correction afterwards. It does not
    // contain gl_Position itself, so the search still finds the shader's own use.
    vertex.insert(0, kPrefixes[form].vertex);
    std::size_t p = vertex.find("gl_Position");
    if (p == std::string::npos || !SkipPastStatement(vertex, p))
        return false;
    // Linear fog scales z and adds an offset, clamped to 0..1. The other two take exp2 of a
    // negated product, squared first for the last mode: a product of 2 gives exp2(-2) = 0.25 in
    // the one and exp2(-4) = 0.0625 in the other.
    if (fogMode >= kFogLinear && fogMode <= kFogExp2)
        vertex.insert(p, kVertexFogCode[fogMode - kFogLinear][form]);
    return true;
}

bool PatchFragmentShader(std::string& fragment, FogForm form)
{
    fragment.insert(0, kPrefixes[form].fragment);
    const char* output = nullptr;
    for (const char* candidate : kFragmentOutputs)
    {
        if (fragment.find(candidate) != std::string::npos)
        {
            output = candidate;
            break;
        }
    }
    if (output == nullptr)
        return false;

    // Taken before the replacement, which changes nothing ahead of the first match, so q then
    // marks the start of the temporary's name.
    const std::size_t q = fragment.find(output);
    ReplaceAll(fragment, output, kFragmentTemporary);
    std::size_t e = q;
    if (!SkipPastStatement(fragment, e))
        return false;

    // The declaration has to stand before the first statement that uses the temporary, not in the
    // middle of it.
    fragment.insert(FindStatementStart(fragment, q), kFragmentTemporaryDeclaration);
    std::string tail = kFragmentBlend[form];
    tail += output;
    // Added after ReplaceAll has run, or this write to the real output would be renamed as well.
    tail += " = _patchFragColor;\n";
    // e was measured before the 27 characters of the declaration went in ahead of it, so 200 has
    // become 227.
    fragment.insert(e + kFragmentTemporaryDeclarationLength, tail);
    return true;
}
} // namespace

bool CanUsePremultipliedFog(const std::string& vertexSource, int maxVaryings)
{
    static const char kVarying[] = "varying ";
    int count = 0;
    // A step of 7 lands on the blank after the word, so the same match is not found twice.
    for (std::size_t at = vertexSource.find(kVarying); at != std::string::npos;
         at = vertexSource.find(kVarying, at + 7))
        ++count;
    // With a limit of 8, six declarations still fit (2 + 6 = 8) and seven do not.
    return 2 + count <= maxVaryings;
}

bool CanUsePremultipliedFog(const std::string& vertexSource)
{
    if (!IsGfxDevice())
        return false;
    return CanUsePremultipliedFog(vertexSource, GetGfxDevice().GetCapabilities().maxVaryingVectors);
}

bool PatchShaderForFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool premultiplied)
{
    // Work on copies: a text that cannot be patched must reach the device as it came.
    const FogForm form = premultiplied ? kPremultipliedForm : kSimpleForm;
    std::string vertex = vertexSource;
    std::string fragment = fragmentSource;
    if (!PatchVertexShader(vertex, fogMode, form) || !PatchFragmentShader(fragment, form))
        return false;
    vertexSource.swap(vertex);
    fragmentSource.swap(fragment);
    return true;
}

// ---- Uniform names -------------------------------------------------------------------------
bool IsUniformArray(const char* name, std::size_t nameLength, int reportedSize, bool& endsWithArrayZero)
{
    // Length 4 asks for at least one character before the suffix, and it keeps the compare from
    // starting ahead of the name.
    endsWithArrayZero = nameLength >= 4 && std::memcmp(name + nameLength - 3, "[0]", 3) == 0;
    // Either sign is enough: "lights[0]" with size 1 counts as an array, and so does "lights" with
    // size 4.
    return reportedSize >= 2 || endsWithArrayZero;
}
