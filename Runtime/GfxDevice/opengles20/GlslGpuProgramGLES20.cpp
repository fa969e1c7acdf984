// Sections: text splitting; the attribute and built-in name tables;
// compiling; uniform scan; the program; fog variants; applying.
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "External/prismoda/Library/ParserChannelAssigns.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/GLSLFogPatching.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Text splitting ----------------------------------------------------------------------
std::string ExtractShaderBlock(const char* name, const std::string& text, std::string& remainder)
{
    // The match is on the text "#ifdef " plus name, and the first hit wins. When the opener is
    // absent, or no "#endif" balances it, the result is empty and remainder gets the whole text,
    // so the caller loses nothing.
    const std::string opener = std::string("#ifdef ") + name;
    const size_t openerAt = text.find(opener);
    if (openerAt == std::string::npos)
    {
        remainder = text;
        return std::string();
    }
    const size_t blockStart = openerAt + opener.size();
    size_t scan = blockStart;
    // Depth starts at 1 for the opener itself. Searching for "#if" also finds "#ifdef" and
    // "#ifndef" but not "#endif", so nested conditionals stay inside the block and only the
    // balancing "#endif" ends it.
    int depth = 1;
    size_t endifAt = std::string::npos;
    while (depth > 0)
    {
        const size_t nextEndif = text.find("#endif", scan);
        if (nextEndif == std::string::npos)
        {
            remainder = text;
            return std::string();
        }
        const size_t nextIf = text.find("#if", scan);
        if (nextIf != std::string::npos && nextIf < nextEndif)
        {
            ++depth;
            scan = nextIf + 1;
        }
        else
        {
            --depth;
            endifAt = nextEndif;
            scan = nextEndif + 1;
        }
    }
    // The block is copied out before remainder is written, because Compile passes the same string
    // as text and remainder. For "A\n#ifdef VERTEX\nB\n#endif\nC" the block is "\nB\n" and the
    // remainder becomes "A\nC".
    const std::string block = text.substr(blockStart, endifAt - blockStart);
    // The character after "#endif" (the line break) goes with the block.
    size_t after = endifAt + 6;
    if (after < text.size())
        ++after;
    remainder = text.substr(0, openerAt) + text.substr(after);
    return block;
}

// ---- The attribute and built-in name tables ----------------------------------------------------
namespace
{
// Ties a GLSL attribute name to the location it is bound at, the shader channel that feeds it and
// the vertex component that carries it.
struct AttributeRow
{
    const char* name;
    // A row with -1 has no location: BindAttributeLocationsGLES20 passes over it, and a vertex
    // shader that mentions its name is refused by CompileVertexShaderGLES20.
    int location;
    const char* channelName;
    VertexComponent input;
};

// For the texture coordinates the location is the component number minus 2 (component 5 at
// location 3, component 12 at location 10). The tangent placement in CompileVertexShaderGLES20
// computes its location by that rule, so the two must change together.
const AttributeRow kAttributes[] = {
    {"_glesVertex", 0, "Vertex", kVertexCompVertex},
    {"_glesColor", 1, "Color", kVertexCompColor},
    {"_glesNormal", 2, "Normal", kVertexCompNormal},
    {"_gles_unused__", -1, "", kVertexCompTexCoord},
    {"_glesMultiTexCoord0", 3, "TexCoord", VertexComponent(5)},
    {"_glesMultiTexCoord1", 4, "TexCoord1", VertexComponent(6)},
    {"_glesMultiTexCoord2", 5, "TexCoord2", VertexComponent(7)},
    {"_glesMultiTexCoord3", 6, "TexCoord3", VertexComponent(8)},
    {"_glesMultiTexCoord4", 7, "TexCoord4", VertexComponent(9)},
    {"_glesMultiTexCoord5", 8, "TexCoord5", VertexComponent(10)},
    {"_glesMultiTexCoord6", 9, "TexCoord6", VertexComponent(11)},
    {"_glesMultiTexCoord7", 10, "TexCoord7", VertexComponent(12)},
};

struct BuiltinNameRow
{
    const char* glslName;
    const char* engineName;
};

// Names are compared whole, so neither the order of the rows nor a shared prefix such as
// gl_ModelViewMatrix matters. An indexed name must be spelled exactly as GL reports it, brackets
// included.
const BuiltinNameRow kBuiltinNames[] = {
    {"gl_ProjectionMatrix", "glstate_matrix_projection"},
    {"gl_NormalMatrix", "_glesNormalMatrix"},
    {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
    {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
    {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
    {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
    {"gl_TextureMatrix0", "glstate_matrix_texture0"},
    {"gl_TextureMatrix1", "glstate_matrix_texture1"},
    {"gl_TextureMatrix2", "glstate_matrix_texture2"},
    {"gl_TextureMatrix3", "glstate_matrix_texture3"},
    {"gl_TextureMatrix4", "glstate_matrix_texture4"},
    {"gl_TextureMatrix5", "glstate_matrix_texture5"},
    {"gl_TextureMatrix6", "glstate_matrix_texture6"},
    {"gl_TextureMatrix7", "glstate_matrix_texture7"},
    {"_glesLightSource[0].diffuse", "ovana_LightColor0"},
    {"_glesLightSource[1].diffuse", "ovana_LightColor1"},
    {"_glesLightSource[2].diffuse", "ovana_LightColor2"},
    {"_glesLightSource[3].diffuse", "ovana_LightColor3"},
    {"_glesLightSource[0].position", "ovana_LightPosition0"},
    {"_glesLightSource[1].position", "ovana_LightPosition1"},
    {"_glesLightSource[2].position", "ovana_LightPosition2"},
    {"_glesLightSource[3].position", "ovana_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "glstate_light0_spotDirection"},
    {"_glesLightSource[1].spotDirection", "glstate_light1_spotDirection"},
    {"_glesLightSource[2].spotDirection", "glstate_light2_spotDirection"},
    {"_glesLightSource[3].spotDirection", "glstate_light3_spotDirection"},
    {"_glesLightSource[0].atten", "ovana_LightAtten0"},
    {"_glesLightSource[1].atten", "ovana_LightAtten1"},
    {"_glesLightSource[2].atten", "ovana_LightAtten2"},
    {"_glesLightSource[3].atten", "ovana_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};
static_assert(sizeof(kBuiltinNames) / sizeof(kBuiltinNames[0]) == 31, "31 GLSL built-in names");

// The search resumes one character after each hit, not after the whole word, so overlapping hits
// would count too. An empty result is 0.
int CountOccurrences(const std::string& text, const char* word)
{
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}
} // namespace

// Returns null for a name outside the table, in which case FillParams keeps the shader's own name.
// The returned text is a literal, so nobody frees it.
const char* FindGLSLBuiltinName(const char* name)
{
    for (const BuiltinNameRow& row : kBuiltinNames)
        if (std::strcmp(row.glslName, name) == 0)
            return row.engineName;
    return nullptr;
}

// ---- Compiling ----------------------------------------------------------------------------------
void PrintShaderLogGLES20(GLuint object, int kind, const char* source)
{
    // kind 1 reads a shader's log and kind 2 a program's. The buffer is terminated before and
    // after the GL call, so a driver that writes nothing, or fills it to the end, still leaves a
    // valid string.
    char log[4096];
    log[0] = '\0';
    GLsizei length = 0;
    if (kind == 1)
        GLES20().GetShaderInfoLog(object, sizeof(log), &length, log);
    else if (kind == 2)
        GLES20().GetProgramInfoLog(object, sizeof(log), &length, log);
    else
    {
        ErrorString("Unknown error type");
        return;
    }
    log[sizeof(log) - 1] = '\0';
    // With an empty log the source is not printed either; callers that want the text in the
    // console regardless print it themselves.
    if (log[0] == '\0')
        return;
    if (source != nullptr)
    {
        PrintfConsole("-------- GLSL source: \n");
        PrintLinesToConsole(source);
    }
    PrintfConsole("-------- GLSL error: %s\n\n", log);
}

// Takes effect at the program's next link, so it has to run before LinkProgram. Rows at or past
// the device limit are left out because GL rejects such an index: with 8 attributes, locations 0
// to 7 are bound and TexCoord5 to TexCoord7 are not.
void BindAttributeLocationsGLES20(GLuint program)
{
    const int maxAttribs = GetDeviceCapabilities().maxVertexAttribs;
    for (const AttributeRow& row : kAttributes)
        if (row.location >= 0 && row.location < maxAttribs)
            GLES20().BindAttribLocation(program, GLuint(row.location), row.name);
}

bool CompileShaderGLES20(GLuint shader, const std::string& text)
{
    const GLchar* strings[1] = {text.c_str()};
    // The null length array tells GL that the string is zero-terminated.
    GLES20().ShaderSource(shader, 1, strings, nullptr);
    GLES20().CompileShader(shader);
    // A status the driver leaves unwritten counts as compiled.
    GLint status = GL_TRUE;
    GLES20().GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_FALSE)
        return true;
    PrintShaderLogGLES20(shader, 1, text.c_str());
    return false;
}

// Binds the attributes the text mentions and records their channels before compiling; the
// locations count from the link that follows. outShader holds the created shader even when this
// returns false, so the owner still has to delete it.
bool CompileVertexShaderGLES20(const std::string& text, ChannelAssigns& channels, GLuint program, GLuint& outShader)
{
    outShader = GLES20().CreateShader(GL_VERTEX_SHADER);
    const int maxAttribs = GetDeviceCapabilities().maxVertexAttribs;
    for (const AttributeRow& row : kAttributes)
    {
        if (text.find(row.name) == std::string::npos)
            continue;
        // The unsigned comparison covers both ends: a location of -1 turns into a huge value and
        // fails here just like one past the device limit.
        if (unsigned(row.location) >= unsigned(maxAttribs))
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        GLES20().BindAttribLocation(program, GLuint(row.location), row.name);
        const ShaderChannel channel = ShaderChannel(Prismoda::ShaderChannelFromName(row.channelName));
        if (channel != kShaderChannelNone)
            channels.Bind(channel, row.input);
    }
    // One mention of the word is not enough; two are what a declaration and a use give. This runs
    // after the table loop because it looks for a component that loop left without a channel.
    if (CountOccurrences(text, "TANGENT") >= 2)
    {
        // The tangent takes the first free component from 7 to 11. A shader using only TexCoord0
        // and TexCoord1 occupies 5 and 6, so the tangent gets component 7 and location 5. If all
        // five are taken, no tangent is bound.
        for (int input = 7; input <= 11; ++input)
        {
            if (channels.GetSourceForTarget(VertexComponent(input)) != kShaderChannelNone)
                continue;
            channels.Bind(kShaderChannelTangent, VertexComponent(input));
            GLES20().BindAttribLocation(program, GLuint(input - 2), "_glesTANGENT");
            break;
        }
    }
    if (!CompileShaderGLES20(outShader, text))
    {
        PrintfConsole("GLES20: failed to compile vertex shader:\n%s\n", text.c_str());
        return false;
    }
    return true;
}

bool CompileFragmentShaderGLES20(const std::string& text, GLuint& outShader)
{
    outShader = GLES20().CreateShader(GL_FRAGMENT_SHADER);
    // ES 2.0 gives floats no default precision in fragment shaders, so one is put in front. The
    // text itself therefore can't carry a #version line, which would have to come first.
    const char* precision =
        GetDeviceCapabilities().isTegra ? "precision highp float;\n" : "precision mediump float;\n";
    const std::string compiled = precision + text;
    if (!CompileShaderGLES20(outShader, compiled))
    {
        PrintfConsole("GLES20: failed to compile fragment shader:\n%s\n", compiled.c_str());
        return false;
    }
    return true;
}

// ---- Uniform scan ----------------------------------------------------------------------------------
GLsizei ReadActiveUniformGLES20(GLuint program, GLuint index, ActiveUniformGLES20& out)
{
    out.name[0] = '\0';
    out.size = 0;
    out.type = 0;
    GLsizei length = 0;
    GLES20().GetActiveUniform(program, index, sizeof(out.name), &length, &out.size, &out.type, out.name);
    out.name[sizeof(out.name) - 1] = '\0';
    // The length is measured from the terminated name instead of taken from the driver's count, so
    // 0 means that no name was written.
    return GLsizei(std::strlen(out.name));
}

// Types outside this list, such as int, bool or 2x2 matrices, get no parameter and so are not
// uploaded by UploadValueParamsGLES20.
void AddValueUniformGLES20(GpuProgramParameters& params, GLenum type, GLint location, const char* name)
{
    switch (type)
    {
    case GL_FLOAT: params.AddVectorParam(location, 1, name); break;
    case GL_FLOAT_VEC2: params.AddVectorParam(location, 2, name); break;
    case GL_FLOAT_VEC3: params.AddVectorParam(location, 3, name); break;
    case GL_FLOAT_VEC4: params.AddVectorParam(location, 4, name); break;
    case GL_FLOAT_MAT3: params.AddMatrixParam(location, name, 3, 3); break;
    case GL_FLOAT_MAT4: params.AddMatrixParam(location, name, 4, 4); break;
    default: break;
    }
}

// Turns the active uniforms of a linked program into parameters: samplers go to the texture list,
// the rest to the value list. Entries are appended and sampler units are numbered from the list's
// size, so params should start without textures.
void GlslGpuProgramGLES20::FillParams(GLuint program, GpuProgramParameters& params)
{
    if (program == 0)
        return;
    // glUniform1i below writes to the program in use, so this one must be current before a sampler
    // is given its unit.
    SetUsedProgramGLES20(program);
    GLint count = 0;
    GLES20().GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        ActiveUniformGLES20 uniform;
        const GLsizei length = ReadActiveUniformGLES20(program, GLuint(i), uniform);
        const char* name = uniform.name;
        GLint size = uniform.size;
        const GLenum type = uniform.type;
        // The two fog uniforms have no entry in the property sheet; ApplyGpuProgram uploads them
        // through locations that GetFogVariant stores. Names starting with gl_ belong to GLSL and
        // have no location to set.
        if (std::strcmp(name, "_ovana_FogParams") == 0 || std::strcmp(name, "_ovana_FogColor") == 0 ||
            std::strncmp(name, "gl_", 3) == 0)
            continue;
        const GLint location = GLES20().GetUniformLocation(program, name);
        const char* builtin = FindGLSLBuiltinName(name);
        std::string paramName = builtin != nullptr ? builtin : name;

        bool endsWithArrayZero = false;
        if (IsUniformArray(name, size_t(length), size, endsWithArrayZero))
        {
            // An oversized array is reported and cut, not refused: elements 0 to 98 still get
            // parameters.
            if (size >= 100)
            {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                size = 99;
            }
            std::string base = name;
            if (endsWithArrayZero)
            {
                // Drops the three characters "[0]": "_Colors[0]" gives the base "_Colors" and the
                // parameter name "_Colors0". This replaces a built-in name found above.
                base.resize(base.size() - 3);
                paramName = base + "0";
            }
            const bool sampler = type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
            // Arrays of one element and sampler arrays leave this branch and are added below as a
            // single parameter.
            if (size >= 2 && !sampler)
            {
                // Each element is looked up by itself, since GL does not promise consecutive
                // locations. A size of 3 gives "_Colors0", "_Colors1" and "_Colors2", which are
                // the names the property sheet is asked for.
                for (int element = 0; element < size; ++element)
                {
                    const std::string index = std::to_string(element);
                    const GLint elementLocation = GLES20().GetUniformLocation(program, (base + "[" + index + "]").c_str());
                    AddValueUniformGLES20(params, type, elementLocation, (base + index).c_str());
                }
                continue;
            }
        }
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE)
        {
            // The unit is the number of textures added so far, so it must be read before
            // AddTextureParam: the first sampler gets unit 0, the second unit 1. ApplyGpuProgram
            // walks the same list and uses the index as the unit, so this order must hold.
            GLES20().Uniform1i(location, GLint(params.GetTextureParams().size()));
            params.AddTextureParam(paramName.c_str(), location, -1, type == GL_SAMPLER_2D ? kTexDim2D : kTexDimCUBE);
            continue;
        }
        AddValueUniformGLES20(params, type, location, paramName.c_str());
    }
}

// ---- The program ------------------------------------------------------------------------------------
GlslGpuProgramGLES20::GlslGpuProgramGLES20(Prismoda::SubProgram* owner, const std::string& source)
    : m_SubProgram(owner)
{
    m_Kind = kKindGLSLES20;
    // Empty source is not an error: no program is created, the object is not marked unsupported,
    // and ApplyGpuProgram returns 0 without touching GL.
    if (source.empty())
        return;
    if (!Compile(source))
    {
        m_NotSupported = true;
        return;
    }
    if (m_SubProgram == nullptr)
        return;
    // Each fog variant links its own program, with its own uniform locations.
    m_SubProgram->MakeParameterSets(true);
    GpuProgramParameters& params = m_SubProgram->GetParams(kFogDisabled);
    FillParams(m_Programs[0], params);
    // A program can link and still sample more textures than the device has units for; it is then
    // marked unsupported although its GL objects exist.
    if (int(params.GetTextureParams().size()) > GetDeviceCapabilities().maxTexImageUnits)
        m_NotSupported = true;
}

// Builds the fog-free program in slot 0. On failure the objects made so far stay in their slots
// for the destructor to delete, and the kept sources stay empty, which stops GetFogVariant from
// building on them.
bool GlslGpuProgramGLES20::Compile(const std::string& text)
{
    if (!GetDeviceCapabilities().hasGLSL)
        return false;
    m_Programs[0] = GLES20().CreateProgram();
    std::string remainder = text;
    const std::string vertexBlock = ExtractShaderBlock("VERTEX", text, remainder);
    // The fragment block is taken from what the vertex block left, so remainder ends up holding
    // only the text shared by both stages. The stage texts must be put together after both
    // extractions, or the vertex text would still contain the fragment block.
    const std::string fragmentBlock = ExtractShaderBlock("FRAGMENT", remainder, remainder);
    const std::string vertexText = remainder + vertexBlock;
    const std::string fragmentText = remainder + fragmentBlock;

    ChannelAssigns scratch;
    // Without an owner the channel bindings go to a local object and are dropped.
    ChannelAssigns& channels = m_SubProgram != nullptr ? m_SubProgram->GetChannels() : scratch;
    if (!CompileVertexShaderGLES20(vertexText, channels, m_Programs[0], m_VertexShaders[0]))
        return false;
    if (!CompileFragmentShaderGLES20(fragmentText, m_FragmentShaders[0]))
        return false;

    GLES20().AttachShader(m_Programs[0], m_VertexShaders[0]);
    GLES20().AttachShader(m_Programs[0], m_FragmentShaders[0]);
    GLES20().LinkProgram(m_Programs[0]);
    // Starts as false, so a link status the driver leaves unwritten counts as a failure, the
    // opposite of the compile status.
    GLint linked = GL_FALSE;
    GLES20().GetProgramiv(m_Programs[0], GL_LINK_STATUS, &linked);
    if (linked != GL_FALSE)
    {
        // These are the texts GetFogVariant patches. The fragment text is kept without its
        // precision line, because CompileFragmentShaderGLES20 adds that on each compile.
        m_VertexSource = vertexText;
        m_SourceCode = fragmentText;
        return true;
    }
    PrintShaderLogGLES20(m_Programs[0], 2, nullptr);
    const GLuint shaders[2] = {m_VertexShaders[0], m_FragmentShaders[0]};
    const char* formats[2] = {"Vertex Shader:\n%s\n", "Fragment Shader:\n%s\n"};
    for (int i = 0; i < 2; ++i)
    {
        GLint length = 0;
        GLES20().GetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
        // The length GL reports includes the terminator. At least one character is allocated, so
        // that taking the address of the first stays valid when the length is 0.
        std::string shaderText(size_t(length > 0 ? length : 1), '\0');
        GLES20().GetShaderSource(shaders[i], GLsizei(shaderText.size()), nullptr, &shaderText[0]);
        PrintfConsole(formats[i], shaderText.c_str());
    }
    return false;
}

GlslGpuProgramGLES20::~GlslGpuProgramGLES20()
{
    // Slots are checked one by one because a failed build can leave a shader without a program. A
    // shader still attached is only marked for deletion and goes with its program, so deleting
    // shaders first is fine. The GL context must still be current.
    for (int mode = 0; mode < kFogModeCount; ++mode)
    {
        if (m_VertexShaders[mode] != 0)
            GLES20().DeleteShader(m_VertexShaders[mode]);
        if (m_FragmentShaders[mode] != 0)
            GLES20().DeleteShader(m_FragmentShaders[mode]);
        if (m_Programs[mode] != 0)
            GLES20().DeleteProgram(m_Programs[mode]);
    }
}

// ---- Fog variants ------------------------------------------------------------------------------------
int GlslGpuProgramGLES20::GetFogVariant(int fogMode)
{
    // The result is the slot to use: fogMode when its variant is ready, 0 for the fog-free program
    // otherwise. Variants are built on first request, and a failed one is remembered so that later
    // draws don't compile it again.
    if (fogMode < 1 || fogMode >= kFogModeCount || m_FogFailed[fogMode] || m_SourceCode.empty())
        return 0;
    if (m_Programs[fogMode] != 0)
        return fogMode;

    // Patching works on copies, since the members are the starting point for the other fog modes
    // too.
    std::string vertexText = m_VertexSource;
    std::string fragmentText = m_SourceCode;
    const bool premultiplied = CanUsePremultipliedFog(vertexText, GetDeviceCapabilities().maxVaryingVectors);
    if (!PatchShaderForFog(vertexText, fragmentText, fogMode, premultiplied))
    {
        m_FogFailed[fogMode] = true;
        return 0;
    }
    // A reference to the slot, so zeroing it on failure also clears the member. A stale name left
    // there would make the next call report the variant as ready.
    GLuint& program = m_Programs[fogMode];
    program = GLES20().CreateProgram();
    ChannelAssigns scratch;
    ChannelAssigns& channels = m_SubProgram != nullptr ? m_SubProgram->GetChannels() : scratch;
    if (!CompileVertexShaderGLES20(vertexText, channels, program, m_VertexShaders[fogMode]) ||
        !CompileFragmentShaderGLES20(fragmentText, m_FragmentShaders[fogMode]))
    {
        // Only the program is deleted here. Shaders already created stay in their slots until the
        // destructor, and the failed flag keeps a later call from overwriting them.
        GLES20().DeleteProgram(program);
        program = 0;
        m_FogFailed[fogMode] = true;
        return 0;
    }
    // The variant reads its attributes where the fog-free program does.
    GLint attributeCount = 0;
    // The tangent search for the variant sees channels the fog-free compile has already filled, so
    // it can settle on another location. These binds come later and replace earlier ones for the
    // same name; they must stay ahead of the link.
    GLES20().GetProgramiv(m_Programs[0], GL_ACTIVE_ATTRIBUTES, &attributeCount);
    for (GLint i = 0; i < attributeCount; ++i)
    {
        char name[256];
        name[0] = '\0';
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        GLES20().GetActiveAttrib(m_Programs[0], GLuint(i), sizeof(name), &length, &size, &type, name);
        name[sizeof(name) - 1] = '\0';
        const GLint location = GLES20().GetAttribLocation(m_Programs[0], name);
        if (location >= 0)
            GLES20().BindAttribLocation(program, GLuint(location), name);
    }
    GLES20().AttachShader(program, m_VertexShaders[fogMode]);
    GLES20().AttachShader(program, m_FragmentShaders[fogMode]);
    GLES20().LinkProgram(program);
    GLint linked = GL_FALSE;
    GLES20().GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE)
    {
        GLES20().DeleteShader(m_VertexShaders[fogMode]);
        GLES20().DeleteShader(m_FragmentShaders[fogMode]);
        // Cleared so that the destructor doesn't delete these names a second time, when GL may
        // have given them to other objects.
        m_VertexShaders[fogMode] = m_FragmentShaders[fogMode] = 0;
        GLES20().DeleteProgram(program);
        program = 0;
        m_FogFailed[fogMode] = true;
        return 0;
    }
    if (m_SubProgram != nullptr)
        FillParams(program, m_SubProgram->GetParams(fogMode));
    // Either location is -1 when the linked variant doesn't use that uniform; ApplyGpuProgram
    // checks for this before uploading.
    m_FogParamsLocation[fogMode] = GLES20().GetUniformLocation(program, "_ovana_FogParams");
    m_FogColorLocation[fogMode] = GLES20().GetUniformLocation(program, "_ovana_FogColor");
    return fogMode;
}

// ---- Applying ----------------------------------------------------------------------------------------
void UploadVectorUniformGLES20(GLint location, int components, const float* values)
{
    switch (components)
    {
    case 1: GLES20().Uniform1fv(location, 1, values); break;
    case 2: GLES20().Uniform2fv(location, 1, values); break;
    case 3: GLES20().Uniform3fv(location, 1, values); break;
    case 4: GLES20().Uniform4fv(location, 1, values); break;
    default: break;
    }
}

// Writes to the program in use, so the program these parameters were scanned from must be current;
// locations from one fog variant mean nothing in another.
void UploadValueParamsGLES20(const GpuProgramParameters& params, const Prismoda::PropertySheet* sheet)
{
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
    {
        if (param.rowCount == 1)
        {
            // A float uniform reads the sheet's float properties (a cut-off,
            // a strength): they live apart from the vectors and colours.
            const float* value = param.colCount == 1
                                     ? Prismoda::PropertySheet::GetFloatValue(sheet, param.name)
                                     : &Prismoda::PropertySheet::GetVectorValue(sheet, param.name)->x;
            UploadVectorUniformGLES20(param.index, param.colCount, value);
            continue;
        }
        const float* value = Prismoda::PropertySheet::GetMatrixValue(sheet, param.name, 16).values;
        if (param.rowCount == 3 && param.colCount == 3)
        {
            // Takes the upper-left 3x3 of a 16-value matrix by skipping the fourth value of each
            // group of four and the whole last group. The transpose argument has to be GL_FALSE in
            // ES 2.0.
            const float upperLeft[9] = {value[0], value[1], value[2], value[4], value[5],
                                        value[6], value[8], value[9], value[10]};
            GLES20().UniformMatrix3fv(param.index, 1, GL_FALSE, upperLeft);
        }
        else
            GLES20().UniformMatrix4fv(param.index, 1, GL_FALSE, value);
    }
}

Vector4f ComputeFogParamsGLES20(const GfxFogParams& fog)
{
    Vector4f params(fog.density * 1.2011224f, fog.density * 1.4426950f, 0.0f, 0.0f);
    const float range = fog.end - fog.start;
    // With linear fog, z * distance + w equals (end - distance) / range. Start 10 and end 60 give
    // z = -0.02 and w = 1.2, so the result is 1 at 10, 0.5 at 35 and 0 at 60. A range near zero
    // leaves both at 0 and avoids the division.
    if (fog.mode == kFogLinear && std::fabs(range) > 0.0001f)
    {
        params.z = -1.0f / range;
        params.w = fog.end / range;
    }
    return params;
}

// Makes the program for the fog mode current, then uploads values, textures and fog, in that
// order. Returns the variant really used, which is 0 when the requested one could not be built.
int GlslGpuProgramGLES20::ApplyGpuProgram(const Prismoda::PropertySheet* sheet, const GfxFogParams& fog)
{
    if (m_Programs[0] == 0)
        return 0;
    // Must come before the program is selected: building a variant runs FillParams, which makes
    // that variant current itself.
    const int variant = GetFogVariant(fog.mode);
    SetUsedProgramGLES20(m_Programs[variant]);
    if (m_SubProgram == nullptr)
        return variant;
    const GpuProgramParameters& params = m_SubProgram->GetParams(variant);
    UploadValueParamsGLES20(params, sheet);
    const std::vector<GpuProgramParameters::TextureParameter>& textures = params.GetTextureParams();
    // The index is the texture unit, matching the number FillParams wrote into the sampler
    // uniform. The texture lookup is dereferenced at once, so it has to yield an environment even
    // for a name the sheet lacks.
    for (size_t unit = 0; unit < textures.size(); ++unit)
    {
        Prismoda::TexEnv& environment = *Prismoda::PropertySheet::GetTexEnv(sheet, textures[unit].name,
                                                                            textures[unit].dimension);
        Prismoda::TexEnvData record;
        Prismoda::TexEnv::PrepareData(environment, textures[unit].name, sheet, record);
        Prismoda::TexEnv::ApplyToUnit(int(unit), textures[unit].samplerIndex, record);
    }
    // Slot 0 is the fog-free program, for which no fog locations are looked up.
    if (variant >= 1)
    {
        if (m_FogColorLocation[variant] >= 0)
            GLES20().Uniform4fv(m_FogColorLocation[variant], 1, fog.color.GetPtr());
        if (m_FogParamsLocation[variant] >= 0)
        {
            const Vector4f fogParams = ComputeFogParamsGLES20(fog);
            GLES20().Uniform4fv(m_FogParamsLocation[variant], 1, &fogParams.x);
        }
    }
    return variant;
}
