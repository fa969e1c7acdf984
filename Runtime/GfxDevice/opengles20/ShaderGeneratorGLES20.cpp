// Sections: names; combiner statements; the vertex shader; the fragment
// shader.
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Names ----------------------------------------------------------------------------------------------
namespace
{
// The built-in per-draw matrix and vector names the device uploads by.
const char* MatrixName(int index) { return GetBuiltinPerDrawMatrixParamName(index); }
// The names are joined straight into std::string expressions below, where a null pointer would be
// undefined behaviour, so an index passed here has to be one that has a built-in name.
const char* VectorName(int index) { return GetBuiltinVectorParamName(index); }

std::string Number(int value) { return std::to_string(value); }

// The cube flag is tested before the texgen mode wherever a texture coordinate is declared,
// computed or sampled. Keep that order in both shaders, or a unit with both set would get varyings
// of different types in the two stages.
bool IsCube(const FixedFunctionStateGLES20& key, int unit) { return key.cubeFlags[unit] != 0; }

// ---- Combiner statements --------------------------------------------------------------------------------------
const char* const kTargets[3] = {"        color", "        color.rgb", "        color.a"};
// Indexed by the combiner form, like the target and swizzle tables beside it: whole colour, colour
// without alpha, alpha alone. The four tables must stay in the same order, because GLSL ES does
// not convert between vector sizes and a mismatched width fails to compile.
const char* const kTypeWords[3] = {"vec4", "vec3", "float"};
const char* const kColorSwizzles[3] = {".rgba", ".rgb", ".a"};
const char* const kAlphaSwizzles[3] = {".aaaa", ".aaa", ".a"};

struct CombinerArgument
{
    // 0 the previous unit's result, 1 this unit's texture, 2 its environment colour, 3 the
    // interpolated vertex colour.
    int source;
    // Bit 0 takes the alpha, bit 1 takes one minus the value; higher bits are carried along but
    // ignored.
    int operand;
};

struct DecodedCombiner
{
    // The first and second operand, then the factor that interpolation and the multiply-add forms
    // use. Only those operations read the third entry, so it may hold meaningless bits for the
    // others.
    CombinerArgument args[3];
    int operation;
    int scale;
};

// Unpacks one 32-bit descriptor by shifts and masks. Bits 0-7 hold the second argument, 16-23 the
// first and 24-31 the scale; bits 8-15 are either an operation number or, with bit 15 set, a
// factor and a function. For example 0x01018100 gives scale 1, texture as first argument, prev as
// second, texture alpha as factor, and interpolation, which in the whole-colour form becomes color
// = mix((prev).rgba, (texture).rgba, (texture).a).
DecodedCombiner DecodeCombiner(std::uint32_t descriptor)
{
    DecodedCombiner decoded;
    decoded.args[0] = {int((descriptor >> 16) & 3), int((descriptor >> 18) & 0x3F)};
    decoded.args[1] = {int(descriptor & 3), int((descriptor >> 2) & 0x3F)};
    // The factor is always an alpha. The two-argument interpolate has no
    // field of its own for it and reads the same bits (texture alpha for
    // its operation byte).
    decoded.args[2] = {int((descriptor >> 8) & 3), int(((descriptor >> 10) & 6) | 1)};
    // The descriptor is unsigned, so the shift brings in zeros and the scale stays within 0 to
    // 255.
    decoded.scale = int(descriptor >> 24);
    // Bit 15 clear means the two-argument layout, where the whole byte is the operation; since its
    // top bit is that same clear bit, the number is at most 127.
    if ((descriptor & 0x8000) == 0)
    {
        decoded.operation = int((descriptor >> 8) & 0xFF);
        return decoded;
    }
    // In the three-argument layout bits 13 and 14 choose the function, so the operation constants
    // are assigned here instead of being read from the descriptor.
    switch ((descriptor >> 13) & 3)
    {
    case 1: decoded.operation = kCombinerMultiplyAdd; break;
    case 3: decoded.operation = kCombinerMultiplySubtract; break;
    case 2:
        ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
        decoded.operation = kCombinerInterpolate;
        break;
    default: decoded.operation = kCombinerInterpolate; break;
    }
    return decoded;
}

// Operands are read by their bits (1 alpha, 2 one minus), so no operand
// value indexes anything.
void AppendArgument(std::string& out, CombinerArgument arg, int unit, CombinerFormGLES20 form)
{
    // The parentheses make the swizzle apply to the complete operand: one minus the texture's
    // alpha comes out as (vec4(1.0) - texture).a, with the subtraction done on vec4 before the
    // components are picked.
    out += "(";
    if (arg.operand & 2)
        out += "vec4(1.0) - ";
    // Decoded sources are two bits wide, so the four cases cover them. The names written here must
    // exist where the statement is placed: the fragment shader declares prev and texture inside
    // each combiner block and the environment colour once per unit.
    switch (arg.source)
    {
    case 0: out += "prev"; break;
    case 1: out += "texture"; break;
    case 2: out += "_glesTextureEnvColor" + Number(unit); break;
    case 3: out += "v_color"; break;
    default:
        PrintfConsole("Error: Unsupported combiner source %d\n", arg.source);
        out += "vec4(1.0)";
        break;
    }
    out += ")";
    out += (arg.operand & 1) ? kAlphaSwizzles[form] : kColorSwizzles[form];
}
} // namespace

// Appends one complete GLSL assignment to color, built as target, expression, optional scale and
// semicolon. A unit whose colour and alpha descriptors differ calls this twice, RGB first and
// alpha second, and the dot product handling relies on that order.
void AppendCombinerStatementGLES20(std::string& out, std::uint32_t descriptor, int unit, CombinerFormGLES20 form)
{
    const DecodedCombiner c = DecodeCombiner(descriptor);
    // A dot product has no separate alpha statement, so the alpha form adds nothing. In the RGB
    // form it assigns all four components, and an alpha statement of another kind that follows
    // then replaces the alpha.
    const bool dot3 = c.operation == kCombinerDot3 || c.operation == kCombinerDot3RGBA;
    if (dot3 && form == kCombinerFormAlpha)
        return;
    // A dot product writes the whole colour whatever the form.
    const CombinerFormGLES20 target = dot3 ? kCombinerFormRGBA : form;
    out += kTargets[target];
    out += " = ";
    const char* type = kTypeWords[target];
    // Each call appends to out at once, so the order of calls in the cases below is the order of
    // the text in the shader.
    const auto arg = [&](int index, CombinerFormGLES20 argForm) { AppendArgument(out, c.args[index], unit, argForm); };
    switch (c.operation)
    {
    case kCombinerReplace: arg(0, form); break;
    case kCombinerModulate:
        arg(0, form);
        out += " * ";
        arg(1, form);
        break;
    case kCombinerAdd:
    case kCombinerSubtract:
        out += "(";
        arg(0, form);
        out += c.operation == kCombinerAdd ? " + " : " - ";
        arg(1, form);
        out += ")";
        break;
    // The subtracted constant has to have the target's width: vec4(0.5), vec3(0.5) or float(0.5).
    case kCombinerAddSigned:
        out += "(";
        arg(0, form);
        out += " + ";
        arg(1, form);
        out += " - ";
        out += type;
        out += "(0.5))";
        break;
    // GLSL mix(a, b, t) returns b at t = 1, so the second argument goes first and a factor of 1
    // selects the first argument. The factor is requested in the alpha form because a single float
    // is valid for every target width.
    case kCombinerInterpolate:
        out += "mix(";
        arg(1, form);
        out += ", ";
        arg(0, form);
        out += ", ";
        arg(2, kCombinerFormAlpha);
        out += ")";
        break;
    // Unlike interpolation, the factor takes the statement's own form here, giving .aaaa, .aaa or
    // .a, and is multiplied component by component.
    case kCombinerMultiplyAdd:
    case kCombinerMultiplySubtract:
        out += "(";
        arg(0, form);
        out += " * ";
        arg(2, form);
        out += c.operation == kCombinerMultiplyAdd ? " + " : " - ";
        arg(1, form);
        out += ")";
        break;
    // Subtracting 0.5 from both vectors and multiplying by 4 equals the dot product of the two
    // after expansion from 0..1 to -1..1. Two texels of (0.5, 0.5, 1.0) give 4 * 0.25 = 1. The
    // result fills the RGB channels and alpha comes from the first argument.
    case kCombinerDot3:
        out += "vec4(vec3(4.0 * dot(";
        arg(0, kCombinerFormRGB);
        out += " - vec3(0.5), ";
        arg(1, kCombinerFormRGB);
        out += " - vec3(0.5))), ";
        arg(0, kCombinerFormAlpha);
        out += ")";
        break;
    // Here the dot product goes into alpha as well, through the single-value vec4 constructor.
    case kCombinerDot3RGBA:
        out += "vec4(4.0 * dot(";
        arg(0, kCombinerFormRGB);
        out += " - vec3(0.5), ";
        arg(1, kCombinerFormRGB);
        out += " - vec3(0.5)))";
        break;
    // An unknown operation still yields a valid statement, a constant 1.0 of the right width, so
    // the shader compiles and the error shows only in the log.
    default:
        ErrorString(Format("Error: Unsupported combiner operation %d\n", c.operation));
        out += type;
        out += "(1.0)";
        break;
    }
    // Sums and differences above are parenthesised so that this factor scales the whole
    // expression. The .0 suffix keeps the literal a float; a scale of 2 appends * float(2.0).
    if (c.scale != 1)
        out += " * float(" + Number(c.scale) + ".0)";
    out += ";\n";
}

// ---- The vertex shader -------------------------------------------------------------------------------------------
namespace
{
// Needed whenever lighting is on, even with no lights, because the lit colour starts from the
// emission and ambient terms.
const char kLightModelAndMaterial[] = "struct LightModelParameters {\n"
                                      "    vec4 ambient;\n"
                                      "};\n"
                                      "struct MaterialParameters {\n"
                                      "    vec4 emission;\n"
                                      "    vec4 ambient;\n"
                                      "    vec4 diffuse;\n"
                                      "    vec4 specular;\n"
                                      "    float shininess;\n"
                                      "};\n"
                                      "uniform LightModelParameters _glesLightModel;\n"
                                      "uniform MaterialParameters _glesFrontMaterial;\n";

// A local gathering of one light's values, which main fills from separate uniforms. In atten, x
// and y shape the spot cone and z is the distance falloff.
const char kLightSource[] = "struct LightSourceParameters {\n"
                            "    vec4 diffuse;\n"
                            "    vec4 position;\n"
                            "    vec3 spotDirection;\n"
                            "    vec4 atten;\n"
                            "};\n";

// A homogeneous difference that avoids dividing by w. With both w at 1 it is to minus from; with
// to.w = 0 it is to.xyz scaled by from.w, so a light at infinity gives the same direction for
// every vertex.
const char kDirection[] = "\nvec3 direction (vec4 from, vec4 to)\n"
                          "{\n"
                          "    return (to.xyz * from.w - from.xyz * to.w);\n"
                          "}\n";

// Spliced into the body of computeLighting and dependent on its names NdotL, dirToLight,
// eyeNormal, light and color. The half vector uses the fixed direction (0, 0, 1) as the way to the
// viewer, so no eye position is required. The NdotL test keeps highlights off surfaces turned away
// from the light.
const char kSpecular[] = "    if (NdotL > 0.0)\n"
                         "    {\n"
                         "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                         "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                         "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                         "light.diffuse.rgb;\n"
                         "    }\n";

// The position is used directly as the direction to the light without being normalised, so the
// uniform must hold a unit vector or the brightness scales with its length.
const char kDirLight[] = "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
                         "{\n"
                         "    vec3 dirToLight = light.position.xyz;\n"
                         "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
                         "}\n";

// Multiplies a distance term and a cone term into the common lighting. With atten.z = 0.25 and a
// distance of 2, att is 1 / (1 + 1) = 0.5. With atten.x = 0.5 and atten.y = 4, the cone rises from
// 0 at a cosine of 0.5 to 1 at 0.75. As rho is never negative, atten.x = -1 with atten.y = 1 gives
// a constant 1, a light without a cone.
const char kSpotLight[] =
    "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"
    "{\n"
    "    vec3 dirToLight = direction(eyePosition, light.position);\n"
    "    float distSqr = dot(dirToLight, dirToLight);\n"
    "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
    "    dirToLight *= inversesqrt(distSqr);\n"
    "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
    "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
    "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
    "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
    "}\n";

// Decides whether the vertex shader declares the model-view matrix and the eyePosition local. Spot
// lighting, fog and cube reflection all emit code that reads eyePosition, so a new feature that
// reads it must be added here, or the generated shader will not compile.
bool NeedsEyePosition(const FixedFunctionStateGLES20& key, int units)
{
    if (key.lightingEnabled && key.numLights >= 1 && !key.onlyDirectionalLights)
        return true;
    if (key.fogMode >= 1)
        return true;
    for (int unit = 0; unit < units; ++unit)
        if (key.texGenModes[unit] == kTexGenCubeReflect)
            return true;
    return false;
}

// Emits the functions in dependency order, since GLSL requires a function to be declared before it
// is called: direction and computeLighting come first, then the two per-light wrappers. The
// diffuse argument is a GLSL expression, not a colour; it may be vertexColor, a local of main,
// which is why the functions take vertexColor as a parameter.
void AppendLightingFunctions(std::string& s, const FixedFunctionStateGLES20& key, const char* diffuse)
{
    s += kLightSource;
    s += std::string("uniform vec4 ") + VectorName(kShaderVecLightModelAmbient) + ";\n";
    // The uniforms of all four lights are declared whatever the light count. Adding k to each base
    // index relies on the four entries of a kind being consecutive in the parameter enumeration.
    for (int k = 0; k < 4; ++k)
    {
        const int rows[4] = {kShaderVecLightColor0, kShaderVecLightPosition0, kShaderVecLightSpotDirection0,
                             kShaderVecLightAtten0};
        for (int row : rows)
            s += std::string("uniform vec4 ") + VectorName(row + k) + ";\n";
    }
    s += "uniform mat3 _glesNormalMatrix;\n";
    s += kDirection;
    s += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
         "{\n"
         "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    s += std::string("    vec3 color = NdotL * ") + diffuse + ".rgb * light.diffuse.rgb;\n";
    if (key.specularEnabled)
        s += kSpecular;
    s += "    return color;\n"
         "}\n";
    s += kDirLight;
    s += kSpotLight;
}

// Writes main's statements for one unit and must assign exactly the varying that the generator
// declared for it. An ordinary 2D coordinate is divided by w here, per vertex: a transformed (2,
// 4, 0, 2) is passed on as (1, 2).
void AppendTexCoordTransform(std::string& s, const FixedFunctionStateGLES20& key, int unit)
{
    const std::string i = Number(unit);
    const std::string matrix = MatrixName(kShaderInstanceMatTexture0 + unit);
    if (IsCube(key, unit))
    {
        s += "    v_texCoord" + i + " = vec3(" + matrix + " * _glesMultiTexCoord" + i + ");\n";
        // The transformed coordinate serves as the normal for the reflection and is then
        // overwritten by the result. The extra braces give n its own scope, so several reflecting
        // units do not declare it twice in main.
        if (key.texGenModes[unit] == kTexGenCubeReflect)
            s += "{\n"
                 "    vec3 n = v_texCoord" + i + ".xyz;\n"
                 "    v_texCoord" + i + " = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                 "}\n";
    }
    else if (key.texGenModes[unit] == kTexGenObject)
        s += "    v_texGenObjCoord" + i + " = (" + matrix + " * _glesMultiTexCoord" + i + ").xyzw;\n";
    else
        s += "    vec4 tmpTexCoord" + i + " = (" + matrix + " * _glesMultiTexCoord" + i + ").xyzw;\n"
             "    v_texCoord" + i + " = tmpTexCoord" + i + ".xy / tmpTexCoord" + i + ".w;\n";
}

void AppendFogFactor(std::string& s, int fogMode)
{
    if (fogMode < kFogLinear || fogMode > kFogExp2)
        return;
    // Fog depends on the straight-line distance from the eye, not on depth alone, so it does not
    // change when the camera merely turns.
    s += "\tfloat fogFragCoord = length(eyePosition.xyz);\n";
    switch (fogMode)
    {
    case kFogExp2:
        // The factor is the share of the surface colour that survives: 1 is no fog, 0 is fog only.
        // Both exponential modes use base 2, so the densities in _glesFogParams must be scaled for
        // that. In this mode a parameter of 0.5 at distance 2 gives 2^-1 = 0.5.
        s += "\tfloat _fogArg = _glesFogParams.x * fogFragCoord;\n"
             "\t_glesFogFactor = clamp(exp2(-_fogArg*_fogArg), 0.0, 1.0);\n";
        break;
    case kFogExp:
        s += "\tfloat _fogArg = _glesFogParams.y * fogFragCoord;\n"
             "\t_glesFogFactor = clamp(exp2(-_fogArg), 0.0, 1.0);\n";
        break;
    default: s += "\t_glesFogFactor = clamp(_glesFogParams.z * fogFragCoord + _glesFogParams.w, 0.0, 1.0);\n"; break;
    }
}

// Sums emission, ambient and each light into v_color. The three string arguments are GLSL
// expressions, either a material member or vertexColor, so the choice is fixed when the shader is
// generated and costs nothing per vertex.
void AppendLitColor(std::string& s, const FixedFunctionStateGLES20& key, const char* emission, const char* ambient,
                    const char* diffuse)
{
    s += std::string("    vec3 color        = ") + emission + ".rgb + " + ambient + ".rgb * _glesLightModel.ambient.rgb;\n";
    if (key.numLights >= 1)
    {
        s += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
        // Only four sets of light uniforms are declared, so a larger count in the key is cut to
        // four.
        const int lights = key.numLights < 4 ? key.numLights : 4;
        for (int k = 0; k < lights; ++k)
        {
            const std::string light = "light" + Number(k);
            s += "    LightSourceParameters " + light + ";\n";
            s += "    " + light + ".diffuse = " + VectorName(kShaderVecLightColor0 + k) + ";\n";
            s += "    " + light + ".position = " + VectorName(kShaderVecLightPosition0 + k) + ";\n";
            s += "    " + light + ".spotDirection = " + VectorName(kShaderVecLightSpotDirection0 + k) + ".xyz;\n";
            s += "    " + light + ".atten = " + VectorName(kShaderVecLightAtten0 + k) + ";\n";
            // The spot variant reads eyePosition, which exists in main because NeedsEyePosition
            // returns true for lights that are not all directional.
            if (key.onlyDirectionalLights)
                s += "    color += computeDirLight(" + light + ", eyeNormal, vertexColor);\n";
            else
                s += "    color += computeSpotLight(" + light + ", eyePosition, eyeNormal, vertexColor);\n";
        }
    }
    // Lights do not affect alpha; it comes from the diffuse source alone.
    s += std::string("    float alpha = ") + diffuse + ".a;\n";
    s += "    v_color = vec4(color, alpha);\n";
}
} // namespace

// Builds the complete source in one pass: declarations, then lighting functions if needed, then
// main. The result depends only on the key, and the fragment shader must be generated from an
// equal key so that the varyings of both stages match at link time.
std::string GenerateVertexShaderGLES20(const FixedFunctionStateGLES20& key)
{
    const int units = GetFixedFunctionUnitCount(key);
    const bool eyePosition = NeedsEyePosition(key, units);
    const bool lighting = key.lightingEnabled != 0;
    std::string s;
    s.reserve(4096);
    s += std::string("uniform highp mat4 ") + MatrixName(kShaderInstanceMatMVP) + ";\n";
    if (eyePosition)
        s += std::string("uniform highp mat4 ") + MatrixName(kShaderInstanceMatMV) + ";\n";
    s += "attribute highp vec4 _glesVertex;\n"
         "attribute mediump vec3 _glesNormal;\n";
    s += key.useUniformColor ? "uniform lowp vec4 _glesFFColor;\n" : "attribute lowp vec4 _glesColor;\n";
    s += "varying lowp vec4 v_color;\n";
    if (key.fogMode >= 1)
        s += "uniform highp vec4 _glesFogParams;\n"
             "varying lowp float _glesFogFactor;\n";
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string i = Number(unit);
        s += "attribute highp vec4 _glesMultiTexCoord" + i + ";\n";
        if (IsCube(key, unit))
            s += "varying highp vec3 v_texCoord" + i + ";\n";
        else if (key.texGenModes[unit] == kTexGenObject)
            s += "varying highp vec4 v_texGenObjCoord" + i + ";\n";
        else
            s += "varying highp vec2 v_texCoord" + i + ";\n";
        s += std::string("uniform highp mat4 ") + MatrixName(kShaderInstanceMatTexture0 + unit) + ";\n";
    }

    // Where a colour-material flag is set, the vertex colour replaces the material member; ambient
    // and diffuse always switch together.
    const char* emission = key.colorMaterialEmission ? "vertexColor" : "_glesFrontMaterial.emission";
    const char* diffuse = key.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const char* ambient = key.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
    if (lighting)
    {
        s += kLightModelAndMaterial;
        if (key.numLights >= 1)
            AppendLightingFunctions(s, key, diffuse);
    }

    s += "\nvoid main()\n"
         "{\n";
    s += std::string("    gl_Position = ") + MatrixName(kShaderInstanceMatMVP) + " * _glesVertex;\n";
    // Copying the uniform or the attribute into one local lets the code after it use vertexColor
    // without knowing where the colour came from.
    s += key.useUniformColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    // Must precede the texture coordinate and fog statements, which may read it.
    if (eyePosition)
        s += std::string("    highp vec4 eyePosition  = ") + MatrixName(kShaderInstanceMatMV) + " * _glesVertex;\n";
    for (int unit = 0; unit < units; ++unit)
        AppendTexCoordTransform(s, key, unit);
    AppendFogFactor(s, key.fogMode);
    if (lighting)
        AppendLitColor(s, key, emission, ambient, diffuse);
    else
        s += "    v_color = vertexColor;\n";
    s += "}\n";
    return s;
}

// ---- The fragment shader -----------------------------------------------------------------------------------------
namespace
{
// The comparison that fails an alpha test of each function (null: no test).
const char* AlphaTestFailOperator(int function)
{
    switch (function)
    {
    case kFuncLess: return ">=";
    case kFuncEqual: return "!=";
    case kFuncLEqual: return ">";
    case kFuncGreater: return "<=";
    case kFuncNotEqual: return "==";
    case kFuncGEqual: return "<";
    // Both Never and Always end up here, so a null result alone does not mean that nothing is
    // discarded; Never has to be checked separately before the operator is put into a string.
    default: return nullptr;
    }
}

// Never discards everything; functions without a comparison (Always, and
// numbers past the compare functions in a damaged key) test nothing.
bool HasAlphaTest(int function) { return function == kFuncNever || AlphaTestFailOperator(function) != nullptr; }
} // namespace

// Starts from the vertex colour, runs one combiner block per unit in order, then applies fog and
// finally the alpha test. The fragment language has no default float precision, so each float
// variable declared in this text carries its own qualifier, and a new one needs it too.
std::string GenerateFragmentShaderGLES20(const FixedFunctionStateGLES20& key)
{
    const int units = GetFixedFunctionUnitCount(key);
    const bool alphaTest = HasAlphaTest(key.alphaTest);
    std::string s;
    s.reserve(2048);
    s += "varying lowp vec4 v_color;\n";
    if (alphaTest)
        s += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode >= 1)
        s += "uniform lowp vec4 _glesFogColor;\n"
             "varying lowp float _glesFogFactor;\n";
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string i = Number(unit);
        if (IsCube(key, unit))
            s += "varying highp vec3 v_texCoord" + i + ";\n"
                 "uniform samplerCube u_sampler" + i + ";\n";
        else
        {
            // Object texgen passes all four components, because projected coordinates interpolate
            // correctly only when the division by w happens per fragment.
            s += key.texGenModes[unit] == kTexGenObject ? "varying highp vec4 v_texGenObjCoord" : "varying highp vec2 v_texCoord";
            s += i + ";\n"
                 "uniform sampler2D u_sampler" + i + ";\n";
        }
        s += "uniform mediump vec4 _glesTextureEnvColor" + i + ";\n";
    }
    s += "\nvoid main()\n"
         "{\n"
         "    lowp vec4 color = v_color;\n";
    for (int unit = 0; unit < units; ++unit)
    {
        // The divided coordinate gets the ordinary name v_texCoord plus the unit number, so the
        // sampling line in the combiner block is the same for each kind of unit.
        if (!IsCube(key, unit) && key.texGenModes[unit] == kTexGenObject)
        {
            const std::string i = Number(unit);
            s += "\thighp vec2 v_texCoord" + i + " = v_texGenObjCoord" + i + ".xy / v_texGenObjCoord" + i + ".w;\n";
        }
    }
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string i = Number(unit);
        // A block per unit lets texture and prev be declared afresh each time.
        s += "    {\n        /* Combiner " + i + " */\n";
        s += std::string("        lowp vec4 texture = ") + (IsCube(key, unit) ? "textureCube" : "texture2D") +
             "(u_sampler" + i + ", v_texCoord" + i + ");\n";
        // A copy, not a reference to color: when colour and alpha are written by two statements,
        // the second still sees the previous unit's result and not what the first has just stored.
        s += std::string("        lowp vec4 prev = ") + (unit == 0 ? "v_color" : "color") + ";\n";
        const std::uint32_t colorCombiner = key.colorCombiners[unit];
        const std::uint32_t alphaCombiner = key.alphaCombiners[unit];
        // Equal descriptors need only one vec4 statement; otherwise the RGB statement has to come
        // before the alpha one.
        if (colorCombiner == alphaCombiner)
            AppendCombinerStatementGLES20(s, colorCombiner, unit, kCombinerFormRGBA);
        else
        {
            AppendCombinerStatementGLES20(s, colorCombiner, unit, kCombinerFormRGB);
            AppendCombinerStatementGLES20(s, alphaCombiner, unit, kCombinerFormAlpha);
        }
        s += "    }\n";
    }
    // Fog blends only RGB, leaving alpha as the combiners produced it for the test below and for
    // blending.
    s += key.fogMode >= 1 ? "    gl_FragColor = vec4 (mix(_glesFogColor.rgb, color.rgb, _glesFogFactor), color.a);\n"
                          : "    gl_FragColor = color;\n";
    // Running after the assignment to gl_FragColor is harmless, since discard drops the fragment
    // and its output together.
    if (alphaTest)
    {
        // The condition is the inverse of the test: for Less the text is if (color.a
        // >=_glesAlphaTestReference), followed by discard. For Never the condition is left out and
        // the discard stands alone, so every fragment is dropped.
        if (key.alphaTest != kFuncNever)
            s += std::string("    if (color.a ") + AlphaTestFailOperator(key.alphaTest) + "_glesAlphaTestReference)\n";
        s += "        discard;\n";
    }
    s += "}\n";
    return s;
}
