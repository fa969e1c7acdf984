/*
 * Feeds small GLSL texts to the fog patcher, which rewrites a vertex and fragment pair in place.
 * Declarations go in front of both texts, the vertex shader computes a fog factor from
 * gl_Position, and the fragment shader's output is collected in a temporary, blended with the fog
 * and then written out. The remaining tests cover two helpers: one decides whether the varyings of
 * the premultiplied form still fit the device limit, the other recognises uniform array names.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/GLSLFogPatching.h"

namespace
{
// The smallest pair that can be patched: each main has one statement writing the output the patch
// looks for, with text after it to insert before.
const char kVertex[] =
    "attribute vec4 _glesVertex;\n"
    "void main() {\n"
    "  gl_Position = _glesVertex;\n"
    "}\n";
const char kFragment[] =
    "void main() {\n"
    "  gl_FragColor = vec4(1.0);\n"
    "}\n";

// The varying is declared with the same type in both stages, as GLSL needs for the two shaders to
// link.
const char kSimpleVertexPrefix[] = "uniform highp vec4 _ovana_FogParams;\nvarying lowp float _ovana_FogVar;\n";
const char kSimpleFragmentPrefix[] = "uniform lowp vec4 _ovana_FogColor;\nvarying lowp float _ovana_FogVar;\n";

// Returns the offset so that callers can compare the order of two pieces. A miss is reported but
// does not stop the test, and npos is returned.
size_t Find(const std::string& text, const char* what)
{
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << "missing: " << what;
    return at;
}
} // namespace

TEST(PatchShaderForFog, SimpleLinearFogGivesTheExactTexts)
{
    std::string vertex = kVertex, fragment = kFragment;
    ASSERT_TRUE(PatchShaderForFog(vertex, fragment, kFogLinear, false));

    // The whole text is compared, so a change of a single blank or line break in the generated
    // code fails here. The factor must follow the gl_Position statement because it reads
    // gl_Position.z.
    EXPECT_EQ(vertex, std::string(kSimpleVertexPrefix) +
                          "attribute vec4 _glesVertex;\nvoid main() {\n  gl_Position = _glesVertex;\n"
                          "  _ovana_FogVar = clamp (_ovana_FogParams.z * gl_Position.z + _ovana_FogParams.w, 0.0, "
                          "1.0);\n}\n");
    // Declaration at the statement's start, the statement writing the
    // temporary, the blend, then the temporary into the real output.
    EXPECT_EQ(fragment, std::string(kSimpleFragmentPrefix) +
                            "void main() {\n  lowp vec4 _patchFragColor;\n_patchFragColor = vec4(1.0);\n"
                            "  _patchFragColor.rgb = mix (_ovana_FogColor.rgb, _patchFragColor.rgb, _ovana_FogVar); "
                            "gl_FragColor = _patchFragColor;\n}\n");
}

TEST(PatchShaderForFog, PremultipliedExpSquaredAddsBothVaryingsAndThePremultipliedBlend)
{
    std::string vertex = kVertex, fragment = kFragment;
    ASSERT_TRUE(PatchShaderForFog(vertex, fragment, kFogExp2, true));

    // A result of 0 from find means the declarations open the text. The vertex shader needs the
    // fog colour here because it computes the premultiplied product itself; the fragment shader
    // then reads only the two varyings.
    EXPECT_EQ(vertex.find("uniform highp vec4 _ovana_FogParams;\nuniform lowp vec4 _ovana_FogColor;\nvarying lowp "
                          "vec4 _ovana_FogColorPreMul;\nvarying lowp vec4 _ovana_FogVar;\n"),
              0u);
    const size_t position = Find(vertex, "gl_Position = _glesVertex;\n");
    // With _patchFog at 1 after squaring, the factor is exp2(-1) = 0.5. Its alpha is then set to
    // 1, which makes the alpha of _ovana_FogColorPreMul equal _ovana_FogColor.a * (1 - 1) = 0. The
    // fragment blend thus computes alpha * 1 + 0 and leaves the shader's own alpha as it was.
    const size_t fog = Find(vertex, "  float _patchFog = _ovana_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog "
                                    "* _patchFog;\n  _ovana_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); "
                                    "_ovana_FogVar.a = 1.0;\n  _ovana_FogColorPreMul = _ovana_FogColor * "
                                    "(vec4(1.0)-_ovana_FogVar);\n}\n");
    // The fog code must come after the position is written, or it would read an undefined
    // gl_Position.
    EXPECT_LT(position, fog);

    EXPECT_EQ(fragment.find("varying lowp vec4 _ovana_FogColorPreMul;\nvarying lowp vec4 _ovana_FogVar;\n"), 0u);
    Find(fragment, "  _patchFragColor = _patchFragColor * _ovana_FogVar + _ovana_FogColorPreMul; gl_FragColor = "
                   "_patchFragColor;\n}\n");
}

TEST(PatchShaderForFog, EachModeComputesItsOwnFogFactor)
{
    struct Case
    {
        int mode;
        const char* factor; // null: no vertex computation
    };
    // The three fog modes differ in the component of _ovana_FogParams they read: z and w for
    // linear, y for exp, x for exp squared. Modes 0 and 4 match none of them; the patch still
    // succeeds but writes no assignment to the fog varying.
    const Case cases[] = {
        {kFogLinear, "_ovana_FogParams.z * gl_Position.z + _ovana_FogParams.w"},
        {kFogExp, "float _patchFog = _ovana_FogParams.y * gl_Position.z;"},
        {kFogExp2, "float _patchFog = _ovana_FogParams.x * gl_Position.z;"},
        {0, nullptr},
        {4, nullptr},
    };
    for (const Case& c : cases)
    {
        // The factor's source text is the same in both forms, so one expected string serves for
        // both.
        for (bool premultiplied : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " premultiplied " << premultiplied);
            std::string vertex = kVertex, fragment = kFragment;
            ASSERT_TRUE(PatchShaderForFog(vertex, fragment, c.mode, premultiplied));
            if (c.factor != nullptr)
                EXPECT_NE(vertex.find(c.factor), std::string::npos);
            else
                EXPECT_EQ(vertex.find("_ovana_FogVar ="), std::string::npos);
            // Declarations and the fragment blend come with every mode.
            EXPECT_NE(fragment.find("_patchFragColor;\n}\n"), std::string::npos);
            EXPECT_NE(fragment.find("lowp vec4 _patchFragColor;\n"), std::string::npos);
        }
    }
}

TEST(PatchShaderForFog, PrefersFragDataZeroOverFragColor)
{
    std::string vertex = kVertex;
    // Both output names occur in the text, one of them only in a comment, to show that
    // gl_FragData[0] wins when it is present.
    std::string fragment = "void main() {\n  gl_FragData[0] = vec4(1.0);\n  // gl_FragColor\n}\n";
    ASSERT_TRUE(PatchShaderForFog(vertex, fragment, kFogLinear, false));
    Find(fragment, "_ovana_FogVar); gl_FragData[0] = _patchFragColor;\n");
    // The other name is not an output here and stays as written.
    Find(fragment, "// gl_FragColor");
}

TEST(PatchShaderForFog, EveryWriteOfTheOutputGoesToTheTemporary)
{
    std::string vertex = kVertex;
    // The second write touches alpha alone. It must reach the temporary too, or the final copy
    // would overwrite it with the earlier alpha of 1.0.
    std::string fragment = "void main() {\n  gl_FragColor = vec4(1.0);\n  gl_FragColor.a = 0.5;\n}\n";
    ASSERT_TRUE(PatchShaderForFog(vertex, fragment, kFogLinear, false));
    Find(fragment, "_patchFragColor.a = 0.5;");
    // Equal first and last positions mean the name occurs no more than once, so neither original
    // write still goes straight to the output.
    EXPECT_EQ(fragment.find("gl_FragColor"), fragment.rfind("gl_FragColor"));
}

TEST(PatchShaderForFog, AFailedPatchLeavesBothTextsUntouched)
{
    struct Case
    {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    // The last two cases pair a good vertex shader with a bad fragment shader. A patcher that
    // stored the vertex result before the fragment had succeeded would fail them.
    const Case cases[] = {
        {"no gl_Position", "void main() { }\n", kFragment},
        {"nothing after the position statement", "void main() { gl_Position = v;", kFragment},
        {"no output name", kVertex, "void main() { discard; }\n"},
        {"nothing after the output statement", kVertex, "void main() {\n  gl_FragColor = vec4(1.0);\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string vertex = c.vertex, fragment = c.fragment;
        EXPECT_FALSE(PatchShaderForFog(vertex, fragment, kFogLinear, true));
        EXPECT_EQ(vertex, c.vertex);
        EXPECT_EQ(fragment, c.fragment);
    }
}

TEST(CanUsePremultipliedFog, CountsVaryingsAgainstTheLimit)
{
    auto varyings = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "varying vec4 v" + std::to_string(i) + ";\n";
        return text;
    };
    // The premultiplied form adds two varyings of its own: 10 + 2 = 12 just fits a limit of 12,
    // while 11 + 2 = 13 does not. An empty shader likewise needs a limit of 2.
    EXPECT_TRUE(CanUsePremultipliedFog(varyings(10), 12));
    EXPECT_FALSE(CanUsePremultipliedFog(varyings(11), 12));
    EXPECT_TRUE(CanUsePremultipliedFog("", 2));
    EXPECT_FALSE(CanUsePremultipliedFog("", 1));
    // "varying" without the blank is not a declaration.
    EXPECT_TRUE(CanUsePremultipliedFog("varyingvarying", 2));
}

TEST(CanUsePremultipliedFog, AsksTheInstalledDevice)
{
    // The declarations have no types because the count goes by the word and the blank after it,
    // not by parsing.
    const std::string ten = "varying a;varying b;varying c;varying d;varying e;varying f;varying g;varying "
                            "h;varying i;varying j;";
    EXPECT_FALSE(CanUsePremultipliedFog(ten)); // no device

    DeviceCapabilities capabilities;
    // With room for 12, the ten varyings plus two for fog fit exactly, and the eleventh added
    // below goes over.
    capabilities.maxVaryingVectors = 12;
    NullGfxDevice device(capabilities);
    SetGfxDevice(&device);
    EXPECT_TRUE(CanUsePremultipliedFog(ten));
    EXPECT_FALSE(CanUsePremultipliedFog(ten + "varying k;"));
    // The device is a local object, so it must be uninstalled before it is destroyed. The checks
    // above do not return early, so this line is reached even when they fail.
    SetGfxDevice(nullptr);
}

TEST(IsUniformArray, SizeOrTrailingIndexZero)
{
    struct Case
    {
        const char* name;
        int size;
        bool expected;
        bool endsWithZero;
    };
    // Either a size above 1 or a trailing "[0]" makes an array, so "_Lights" with size 4 counts
    // without a suffix. The suffix needs a name in front of it: "[0]" alone is no array and does
    // not set the flag. An index other than zero does not count either.
    const Case cases[] = {
        {"_Lights[0]", 1, true, true}, {"_Lights", 4, true, false}, {"_Color", 1, false, false},
        {"[0]", 1, false, false},      {"a[0]", 1, true, true},     {"_Lights[1]", 1, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting from the opposite of the expected value proves that the call writes the flag in
        // each case, including those where it returns false.
        bool endsWithZero = !c.endsWithZero;
        EXPECT_EQ(IsUniformArray(c.name, std::string(c.name).size(), c.size, endsWithZero), c.expected);
        EXPECT_EQ(endsWithZero, c.endsWithZero);
    }
}
