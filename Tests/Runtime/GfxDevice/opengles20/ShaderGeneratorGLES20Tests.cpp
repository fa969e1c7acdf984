// The texts generated for fixed-function keys, as exact strings where the
// wording matters and as fragments where a piece appears or not.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Checks the shader generator purely as a function from a key to text: a test fills in a
// fixed-function key, generates the vertex or fragment source and compares it whole or looks for
// pieces, with no GL context or device. Whitespace is part of the comparison, tabs and double
// spaces included. Combiner descriptors are packed by small helpers that follow the bit layout the
// generator decodes, and go either into a key or directly to the function that writes one
// statement. Where the generator falls back on bad input, a log capture made beforehand holds the
// message to check.
int CountOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// Combiner words from their fields (two-argument form).
std::uint32_t Combiner(int operation, int source0, int operand0, int source1, int operand1, int scale = 1)
{
    // From the top: scale from bit 24, operand 0 from 18, source 0 from 16, operation from 8,
    // operand 1 from 2, source 1 from 0. Operation 99 on the texture and the previous colour with
    // scale 2 gives 0x02016300. Operations must stay below 128, as bit 15 marks the three-argument
    // form.
    return std::uint32_t(scale) << 24 | std::uint32_t(operand0) << 18 | std::uint32_t(source0) << 16 |
           std::uint32_t(operation) << 8 | std::uint32_t(operand1) << 2 | std::uint32_t(source1);
}

// Three-argument form: selector 0 interpolate, 1 multiply-add, 3 multiply-subtract.
std::uint32_t Combiner3(int selector, int source0, int operand0, int source1, int operand1, int source2,
                        int operand2Bits)
{
    // Bit 15 is the mark of this form, and the space of the operation holds the selector from bit
    // 13, the third operand from 11 and the third source from 8. Selector 3 with texture, previous
    // and vertex colour gives 0x0101E300. The scale is fixed at 1. Third operand bits of 0 take
    // the source's alpha, and 1 takes one minus it.
    return 1u << 24 | std::uint32_t(operand0) << 18 | std::uint32_t(source0) << 16 | 0x8000u |
           std::uint32_t(selector) << 13 | std::uint32_t(operand2Bits) << 11 | std::uint32_t(source2) << 8 |
           std::uint32_t(operand1) << 2 | std::uint32_t(source1);
}

// Values for the two-bit source fields. Anything above 3 would spill into the operand field next
// to it.
const int kPrev = 0, kTexture = 1, kConstant = 2, kVertexColor = 3;
// Values for the two-bit operand fields. The alpha ones repeat the alpha channel across the
// written components, and the one-minus ones subtract the source from 1 first.
const int kColor = 0, kAlpha = 1, kOneMinusColor = 2, kOneMinusAlpha = 3;

// A key with one textured unit and its other fields at their defaults. Colour and alpha have
// separate descriptors, and whether these are equal decides how many statements the unit gets.
FixedFunctionStateGLES20 OneUnit(std::uint32_t colorCombiner, std::uint32_t alphaCombiner)
{
    FixedFunctionStateGLES20 key;
    key.texUnitCount = 1;
    key.colorCombiners[0] = colorCombiner;
    key.alphaCombiners[0] = alphaCombiner;
    return key;
}

// ---- The fresh key ----------------------------------------------------------------------------------------
TEST(ShaderGeneratorGLES20, FreshKeyTransformsAndCopiesTheVertexColour)
{
    // No unit, fog, lighting or alpha test is set, so this is the smallest pair of programs. The
    // exact text also pins the normal attribute, which is declared although this shader does not
    // read it.
    const FixedFunctionStateGLES20 key;
    EXPECT_EQ(GenerateVertexShaderGLES20(key), "uniform highp mat4 glstate_matrix_mvp;\n"
                                               "attribute highp vec4 _glesVertex;\n"
                                               "attribute mediump vec3 _glesNormal;\n"
                                               "attribute lowp vec4 _glesColor;\n"
                                               "varying lowp vec4 v_color;\n"
                                               "\n"
                                               "void main()\n"
                                               "{\n"
                                               "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                               "    vec4 vertexColor = _glesColor;\n"
                                               "    v_color = vertexColor;\n"
                                               "}\n");
    EXPECT_EQ(GenerateFragmentShaderGLES20(key),
              "varying lowp vec4 v_color;\n\nvoid main()\n{\n    lowp vec4 color = v_color;\n    gl_FragColor = color;\n}\n");
}

TEST(ShaderGeneratorGLES20, WithoutVertexColourTheUniformColourStandsIn)
{
    FixedFunctionStateGLES20 key;
    // The attribute must vanish altogether, not just go unread, since the geometry then brings no
    // colour stream. The rest of the shader goes on using vertexColor whichever source filled it.
    key.useUniformColor = 1;
    const std::string vertex = GenerateVertexShaderGLES20(key);
    EXPECT_NE(vertex.find("uniform lowp vec4 _glesFFColor;\n"), std::string::npos);
    EXPECT_NE(vertex.find("    vec4 vertexColor = _glesFFColor;\n"), std::string::npos);
    EXPECT_EQ(vertex.find("_glesColor"), std::string::npos);
}

// ---- Combiner statements ----------------------------------------------------------------------------------------
TEST(ShaderGeneratorGLES20, CombinerStatementsByOperation)
{
    // One descriptor, the channels it is written for and the resulting line. The colour and alpha
    // descriptors of a unit use the same function and differ in the form.
    const struct
    {
        // In the two-argument interpolation the texture's own alpha is the weight. In the
        // three-argument one the third source gives it: mix(prev, texture, w) yields the texture
        // at weight 1 and the previous colour at 0.
        std::uint32_t descriptor;
        // The form selects the left side and the swizzles: color with rgba, color.rgb with rgb, or
        // color.a with a. An alpha operand turns into aaaa, aaa or a to fit.
        CombinerFormGLES20 form;
        // The plain dot product writes the whole colour even in the RGB form, with alpha taken
        // from the first source. Its alpha form is therefore an empty string: a second statement
        // would overwrite what the first one set. A scale of 2 or 4 adds a factor at the end, and
        // a scale of 1 adds nothing.
        const char* statement;
    } cases[] = {
        {Combiner(kCombinerReplace, kTexture, kColor, kPrev, kColor), kCombinerFormRGBA,
         "        color = (texture).rgba;\n"},
        {Combiner(kCombinerModulate, kTexture, kColor, kPrev, kColor), kCombinerFormRGBA,
         "        color = (texture).rgba * (prev).rgba;\n"},
        {Combiner(kCombinerModulate, kTexture, kAlpha, kVertexColor, kOneMinusAlpha), kCombinerFormRGB,
         "        color.rgb = (texture).aaa * (vec4(1.0) - v_color).aaa;\n"},
        {Combiner(kCombinerAdd, kConstant, kOneMinusColor, kPrev, kColor), kCombinerFormAlpha,
         "        color.a = ((vec4(1.0) - _glesTextureEnvColor3).a + (prev).a);\n"},
        {Combiner(kCombinerAddSigned, kTexture, kColor, kPrev, kColor), kCombinerFormRGB,
         "        color.rgb = ((texture).rgb + (prev).rgb - vec3(0.5));\n"},
        {Combiner(kCombinerSubtract, kTexture, kColor, kPrev, kColor), kCombinerFormRGBA,
         "        color = ((texture).rgba - (prev).rgba);\n"},
        {Combiner(kCombinerInterpolate, kTexture, kColor, kPrev, kColor), kCombinerFormRGBA,
         "        color = mix((prev).rgba, (texture).rgba, (texture).a);\n"},
        {Combiner3(0, kTexture, kColor, kPrev, kColor, kConstant, 1), kCombinerFormRGB,
         "        color.rgb = mix((prev).rgb, (texture).rgb, (vec4(1.0) - _glesTextureEnvColor3).a);\n"},
        {Combiner3(1, kTexture, kColor, kPrev, kColor, kVertexColor, 0), kCombinerFormRGBA,
         "        color = ((texture).rgba * (v_color).aaaa + (prev).rgba);\n"},
        {Combiner3(3, kTexture, kColor, kPrev, kColor, kVertexColor, 0), kCombinerFormRGBA,
         "        color = ((texture).rgba * (v_color).aaaa - (prev).rgba);\n"},
        {Combiner(kCombinerDot3, kTexture, kColor, kPrev, kColor), kCombinerFormRGB,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n"},
        {Combiner(kCombinerDot3RGBA, kTexture, kColor, kPrev, kColor), kCombinerFormRGBA,
         "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n"},
        {Combiner(kCombinerDot3, kTexture, kColor, kPrev, kColor), kCombinerFormAlpha, ""},
        {Combiner(kCombinerModulate, kTexture, kColor, kPrev, kColor, 2), kCombinerFormRGBA,
         "        color = (texture).rgba * (prev).rgba * float(2.0);\n"},
        {Combiner(kCombinerReplace, kTexture, kColor, kPrev, kColor, 4), kCombinerFormAlpha,
         "        color.a = (texture).a * float(4.0);\n"},
    };
    LogCapture log;
    for (const auto& c : cases)
    {
        // The function appends, so each case needs an empty string of its own.
        std::string statement;
        // Unit 3 is visible only where the constant is a source, as the 3 in
        // _glesTextureEnvColor3.
        AppendCombinerStatementGLES20(statement, c.descriptor, 3, c.form);
        EXPECT_EQ(statement, c.statement) << std::hex << c.descriptor;
    }
    // Supported descriptors must pass without a message. A descriptor that took a fallback by
    // mistake would show up here.
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
}

TEST(ShaderGeneratorGLES20, UnsupportedSelectorAndOperationsFallBackWithTheirMessages)
{
    LogCapture log;
    std::string lerp;
    // Selector 2 is the gap between the three supported ones. It is treated as an interpolation
    // with the third source as weight, here the texture's alpha, and says so in the log.
    AppendCombinerStatementGLES20(lerp, Combiner3(2, kTexture, kColor, kPrev, kColor, kTexture, 0), 0,
                                  kCombinerFormRGBA);
    EXPECT_EQ(lerp, "        color = mix((prev).rgba, (texture).rgba, (texture).a);\n");
    EXPECT_TRUE(log.Contains("Combiner function not supported by OpenGLES, defaulting to LERP!"));

    // Every operation byte past the ten known ones, in each form.
    for (int operation = 10; operation < 128; ++operation)
    {
        // Cleared so that the message of the previous number cannot satisfy the check. The range
        // ends at 127 because 128 shifted by 8 is 0x8000, the mark of the three-argument form.
        log.Clear();
        std::string statement;
        AppendCombinerStatementGLES20(statement, Combiner(operation, kTexture, kColor, kPrev, kColor), 0,
                                      kCombinerFormRGB);
        EXPECT_EQ(statement, "        color.rgb = vec3(1.0);\n") << operation;
        EXPECT_TRUE(log.Contains("Error: Unsupported combiner operation " + std::to_string(operation) + "\n"))
            << operation;
    }
    std::string alpha;
    AppendCombinerStatementGLES20(alpha, Combiner(99, kTexture, kColor, kPrev, kColor, 2), 0, kCombinerFormAlpha);
    EXPECT_EQ(alpha, "        color.a = float(1.0) * float(2.0);\n");
}

// ---- The fragment shader's units ----------------------------------------------------------------------------------
TEST(ShaderGeneratorGLES20, EqualDescriptorsGiveOneRGBAStatement)
{
    // The same word is used for colour and alpha. The generator can then write all four channels
    // in one statement instead of an RGB and an alpha one.
    const std::uint32_t modulate = Combiner(kCombinerModulate, kTexture, kColor, kPrev, kColor);
    const std::string fragment = GenerateFragmentShaderGLES20(OneUnit(modulate, modulate));
    // Inside the unit's block, prev is the vertex colour because this is the first unit. The
    // environment colour is declared for the unit even though this descriptor does not use it.
    EXPECT_EQ(fragment, "varying lowp vec4 v_color;\n"
                        "varying highp vec2 v_texCoord0;\n"
                        "uniform sampler2D u_sampler0;\n"
                        "uniform mediump vec4 _glesTextureEnvColor0;\n"
                        "\n"
                        "void main()\n"
                        "{\n"
                        "    lowp vec4 color = v_color;\n"
                        "    {\n"
                        "        /* Combiner 0 */\n"
                        "        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n"
                        "        lowp vec4 prev = v_color;\n"
                        "        color = (texture).rgba * (prev).rgba;\n"
                        "    }\n"
                        "    gl_FragColor = color;\n"
                        "}\n");
}

TEST(ShaderGeneratorGLES20, ADot3AlphaBesideAnotherColourDescriptorWritesNoAlpha)
{
    const std::uint32_t modulate = Combiner(kCombinerModulate, kTexture, kColor, kPrev, kColor);
    const std::uint32_t dot3 = Combiner(kCombinerDot3, kTexture, kColor, kPrev, kColor);
    // Colour modulates while alpha asks for the dot product. The descriptors differ, so two
    // statements would be due, but the alpha form of the dot product is empty.
    const std::string fragment = GenerateFragmentShaderGLES20(OneUnit(modulate, dot3));
    // Eight spaces before the name occur just at statements inside a unit's block. The declaration
    // of color and the final output are indented by four and do not count.
    EXPECT_EQ(CountOf(fragment, "        color"), 1);
    EXPECT_NE(fragment.find("        color.rgb = (texture).rgb * (prev).rgb;\n"), std::string::npos);
    // The alpha of the result is then the vertex colour's, with which color was initialised.
    EXPECT_EQ(fragment.find("color.a ="), std::string::npos);
}

TEST(ShaderGeneratorGLES20, LaterUnitsCombineWithTheColourSoFar)
{
    const std::uint32_t modulate = Combiner(kCombinerModulate, kTexture, kColor, kPrev, kColor);
    FixedFunctionStateGLES20 key = OneUnit(modulate, modulate);
    key.texUnitCount = 2;
    // The second unit has the same descriptor as the first but a cube texture, so the difference
    // in sampler type and lookup function comes from the cube flag alone.
    key.colorCombiners[1] = key.alphaCombiners[1] = modulate;
    key.cubeFlags[1] = 1;
    const std::string fragment = GenerateFragmentShaderGLES20(key);
    // Both forms must appear in one shader: unit 0 starts from the vertex colour, and unit 1 from
    // what unit 0 left in color.
    EXPECT_NE(fragment.find("        lowp vec4 prev = v_color;\n"), std::string::npos);
    EXPECT_NE(fragment.find("        lowp vec4 prev = color;\n"), std::string::npos);
    EXPECT_NE(fragment.find("uniform samplerCube u_sampler1;\n"), std::string::npos);
    EXPECT_NE(fragment.find("textureCube(u_sampler1, v_texCoord1)"), std::string::npos);
}

TEST(ShaderGeneratorGLES20, ObjectLinearUnitsDivideInTheFragmentShader)
{
    // The word has scale 1 and texture as source 0, with the remaining fields 0: 1 shifted by 24
    // plus 1 shifted by 16.
    FixedFunctionStateGLES20 key = OneUnit(0x01010000u, 0x01010000u);
    key.texGenModes[0] = kTexGenObject;
    const std::string fragment = GenerateFragmentShaderGLES20(key);
    EXPECT_NE(fragment.find("varying highp vec4 v_texGenObjCoord0;\n"), std::string::npos);
    // A division is not linear across a triangle, so all four components are interpolated and
    // divided for each pixel. The local takes the name the varying would have had, so the sampling
    // code need not know the difference.
    EXPECT_NE(fragment.find("\thighp vec2 v_texCoord0 = v_texGenObjCoord0.xy / v_texGenObjCoord0.w;\n"),
              std::string::npos);
    const std::string vertex = GenerateVertexShaderGLES20(key);
    EXPECT_NE(vertex.find("    v_texGenObjCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n"),
              std::string::npos);
}

TEST(ShaderGeneratorGLES20, CubeReflectionUsesTheEyePosition)
{
    FixedFunctionStateGLES20 key = OneUnit(0x01010000u, 0x01010000u);
    key.cubeFlags[0] = 1;
    // The reflection needs the position in eye space, which brings in the modelview matrix that a
    // plain textured key does without.
    key.texGenModes[0] = kTexGenCubeReflect;
    const std::string vertex = GenerateVertexShaderGLES20(key);
    EXPECT_NE(vertex.find("uniform highp mat4 glstate_matrix_modelview0;\n"), std::string::npos);
    // The transformed coordinate first serves as the normal. It is copied to n before v_texCoord0
    // is overwritten with the reflected vector, so the order of these two lines matters.
    EXPECT_NE(vertex.find("    v_texCoord0 = vec3(glstate_matrix_texture0 * _glesMultiTexCoord0);\n"
                          "{\n"
                          "    vec3 n = v_texCoord0.xyz;\n"
                          "    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                          "}\n"),
              std::string::npos);
}

// ---- Alpha test and fog ----------------------------------------------------------------------------------------------
TEST(ShaderGeneratorGLES20, AlphaTestsDiscardWhatFails)
{
    const struct
    {
        // The expected condition is the opposite of the function, because it describes the pixels
        // to throw away. For kFuncLess, an alpha of 0.5 against a reference of 0.5 does not pass,
        // and 0.5 >= 0.5 discards it.
        int function;
        const char* test; // null: no test at all
    } cases[] = {
        {kFuncDisabled, nullptr},
        {kFuncNever, ""},
        {kFuncLess, "    if (color.a >=_glesAlphaTestReference)\n"},
        {kFuncEqual, "    if (color.a !=_glesAlphaTestReference)\n"},
        {kFuncLEqual, "    if (color.a >_glesAlphaTestReference)\n"},
        {kFuncGreater, "    if (color.a <=_glesAlphaTestReference)\n"},
        {kFuncNotEqual, "    if (color.a ==_glesAlphaTestReference)\n"},
        {kFuncGEqual, "    if (color.a <_glesAlphaTestReference)\n"},
        {kFuncAlways, nullptr},
        {200, nullptr},
    };
    for (const auto& c : cases)
    {
        FixedFunctionStateGLES20 key;
        // The value 200 is no known function but fits the field. It must act like a test that lets
        // everything through.
        key.alphaTest = std::uint8_t(c.function);
        const std::string fragment = GenerateFragmentShaderGLES20(key);
        // The empty string and null mean different things here. kFuncNever has no condition but
        // keeps the discard line, so each pixel goes, while null leaves out both lines.
        const std::string tail = "    gl_FragColor = color;\n" + std::string(c.test != nullptr ? c.test : "") +
                                 (c.test != nullptr ? "        discard;\n" : "") + "}\n";
        // The smaller of the two sizes keeps the subtraction from wrapping below zero if the
        // shader is shorter than the expected end; substr would then throw instead of giving a
        // readable failure.
        EXPECT_EQ(fragment.substr(fragment.size() - std::min(fragment.size(), tail.size())), tail) << c.function;
        // The reference value is declared exactly when there is a test, which includes kFuncNever
        // although its discard does not read it.
        EXPECT_EQ(fragment.find("uniform lowp float _glesAlphaTestReference;\n") != std::string::npos, c.test != nullptr)
            << c.function;
    }
}

TEST(ShaderGeneratorGLES20, FogModesComputeTheirFactors)
{
    const struct
    {
        // The modes read different components of the fog parameters: z and w for linear, y for exp
        // and x for exp2. In the linear case z = -0.1 and w = 2 give a factor of 1 up to distance
        // 10, 0.5 at 15 and 0 from 20 on.
        int mode;
        const char* factor;
    } cases[] = {
        {kFogLinear, "\t_glesFogFactor = clamp(_glesFogParams.z * fogFragCoord + _glesFogParams.w, 0.0, 1.0);\n"},
        {kFogExp, "\tfloat _fogArg = _glesFogParams.y * fogFragCoord;\n\t_glesFogFactor = clamp(exp2(-_fogArg), 0.0, 1.0);\n"},
        {kFogExp2, "\tfloat _fogArg = _glesFogParams.x * fogFragCoord;\n"
                   "\t_glesFogFactor = clamp(exp2(-_fogArg*_fogArg), 0.0, 1.0);\n"},
    };
    for (const auto& c : cases)
    {
        FixedFunctionStateGLES20 key;
        key.fogMode = std::int8_t(c.mode);
        const std::string vertex = GenerateVertexShaderGLES20(key);
        // The distance is the length of the eye-space position, not its depth, so turning the
        // camera on the spot does not change the fog on an object.
        EXPECT_NE(vertex.find(std::string("\tfloat fogFragCoord = length(eyePosition.xyz);\n") + c.factor),
                  std::string::npos)
            << c.mode;
        EXPECT_NE(vertex.find("    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"),
                  std::string::npos);
        const std::string fragment = GenerateFragmentShaderGLES20(key);
        EXPECT_NE(fragment.find("uniform lowp vec4 _glesFogColor;\nvarying lowp float _glesFogFactor;\n"),
                  std::string::npos);
        // A factor of 1 keeps the computed colour and 0 replaces it with the fog colour. Alpha is
        // passed through, so fog does not alter transparency.
        EXPECT_NE(fragment.find("    gl_FragColor = vec4 (mix(_glesFogColor.rgb, color.rgb, _glesFogFactor), color.a);\n"),
                  std::string::npos);
    }
}

// ---- Lighting ------------------------------------------------------------------------------------------------------
TEST(ShaderGeneratorGLES20, LightBlocksFollowTheLightCount)
{
    const struct
    {
        // The number of lights decides how many blocks are written out, and the directional flag
        // which function they call. With no lights the shorter text in the last row would match
        // either function.
        int lights;
        bool onlyDirectional;
        int blocks;
        const char* call;
    } cases[] = {
        {3, true, 3, "computeDirLight(light"},
        {4, false, 4, "computeSpotLight(light"},
        {0, true, 0, "compute"},
    };
    for (const auto& c : cases)
    {
        FixedFunctionStateGLES20 key;
        key.lightingEnabled = 1;
        key.numLights = std::int8_t(c.lights);
        key.onlyDirectionalLights = c.onlyDirectional ? 1 : 0;
        const std::string vertex = GenerateVertexShaderGLES20(key);
        // The light declarations and the additions to the colour are counted separately, so a
        // light that is set up but not added, or the reverse, fails.
        EXPECT_EQ(CountOf(vertex, "    LightSourceParameters light"), c.blocks) << c.lights;
        EXPECT_EQ(CountOf(vertex, std::string("    color += ") + c.call), c.blocks) << c.lights;
        EXPECT_NE(vertex.find("    float alpha = _glesFrontMaterial.diffuse.a;\n    v_color = vec4(color, alpha);\n"),
                  std::string::npos);
        // Directional lights need no position, so the modelview matrix is left out. A single light
        // of another kind needs the vertex in eye space and brings it back.
        EXPECT_EQ(vertex.find("glstate_matrix_modelview0") != std::string::npos, !c.onlyDirectional) << c.lights;
    }
}

TEST(ShaderGeneratorGLES20, ColourMaterialAndSpecularChooseTheirSources)
{
    FixedFunctionStateGLES20 key;
    key.lightingEnabled = 1;
    key.numLights = 1;
    key.onlyDirectionalLights = 1;
    // Ambient and diffuse now take the vertex colour in place of the material's, in the light
    // function and in the starting sum alike. Emission still comes from the material.
    key.colorMaterialAmbientDiffuse = 1;
    key.specularEnabled = 0;
    std::string vertex = GenerateVertexShaderGLES20(key);
    EXPECT_NE(vertex.find("    vec3 color = NdotL * vertexColor.rgb * light.diffuse.rgb;\n"), std::string::npos);
    EXPECT_NE(vertex.find("    vec3 color        = _glesFrontMaterial.emission.rgb + vertexColor.rgb * "
                          "_glesLightModel.ambient.rgb;\n"),
              std::string::npos);
    // With specular off, the half-vector term must be missing from the text and not just
    // multiplied by zero.
    EXPECT_EQ(vertex.find("HdotN"), std::string::npos);

    // The same key goes on with one directional light, and the sources swap: the vertex colour
    // becomes the emission and the ambient colour returns to the material.
    key.colorMaterialAmbientDiffuse = 0;
    key.colorMaterialEmission = 1;
    key.specularEnabled = 1;
    vertex = GenerateVertexShaderGLES20(key);
    EXPECT_NE(vertex.find("    vec3 color        = vertexColor.rgb + _glesFrontMaterial.ambient.rgb"), std::string::npos);
    EXPECT_NE(vertex.find("\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"), std::string::npos);
    // The uniform of the fourth light is declared although the key has just one.
    EXPECT_NE(vertex.find("uniform vec4 ovana_LightAtten3;\n"), std::string::npos);
}

// ---- Damaged keys ------------------------------------------------------------------------------------------------------
TEST(ShaderGeneratorGLES20, UnitCountsPastEightStopAtTheEighthUnit)
{
    for (int count : {9, 100, 1 << 30, -5})
    {
        FixedFunctionStateGLES20 key;
        // The count is used as a loop limit over arrays in the key. A large one has to stop at
        // eight units, or the generator would read past them; a negative one means no units.
        key.texUnitCount = count;
        const std::string fragment = GenerateFragmentShaderGLES20(key);
        EXPECT_EQ(CountOf(fragment, "/* Combiner "), count < 0 ? 0 : 8) << count;
        // The vertex shader must stop at the same unit as the fragment shader, because each
        // varying that is read there has to be written here.
        EXPECT_EQ(CountOf(GenerateVertexShaderGLES20(key), "attribute highp vec4 _glesMultiTexCoord"), count < 0 ? 0 : 8);
    }
}
} // namespace
