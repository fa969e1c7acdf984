// Sections: the caches; linking; getting a program; applying; clearing.
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"

#include <cstdio>
#include <map>
#include <memory>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The caches ------------------------------------------------------------------------------------------
namespace
{
// Process-wide and main-thread only, like the GL context they hold names of.
struct FixedFunctionCaches
{
    // The three maps take the same full key but order it by different parts. Two keys that differ
    // only in alphaTest, say 0 and 5, get two programs and two fragment shaders but find the same
    // vertex shader.
    std::map<FixedFunctionStateGLES20, std::unique_ptr<FixedFunctionProgramGLES20>, FixedFunctionProgramKeyLess> programs;
    std::map<FixedFunctionStateGLES20, GLuint, FixedFunctionVertexKeyLess> vertexShaders;
    std::map<FixedFunctionStateGLES20, GLuint, FixedFunctionFragmentKeyLess> fragmentShaders;
};

FixedFunctionCaches& Caches()
{
    static FixedFunctionCaches caches;
    return caches;
}

// A shader is cached also when it did not compile: the key would fail again.
template <class Cache>
GLuint GetShader(Cache& cache, const FixedFunctionStateGLES20& key, GLenum type,
                 std::string (*generate)(const FixedFunctionStateGLES20&))
{
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    // The compile result is not checked here. GL does not link a program that has an uncompiled
    // shader attached, so a failure shows up as the link status in LinkFixedFunctionProgramGLES20.
    const GLuint shader = GLES20().CreateShader(type);
    CompileShaderGLES20(shader, generate(key));
    cache.emplace(key, shader);
    return shader;
}

// ---- Linking ------------------------------------------------------------------------------------------------
void FillFixedFunctionParams(GLuint program, GpuProgramParameters& params)
{
    // Ties each sampler to the texture unit of its number: u_sampler3 reads unit 3. Uniform1i
    // writes to the program in use, so the caller must make this program current first. A unit the
    // program does not sample has location -1 and is skipped.
    for (int unit = 0; unit < kFixedFunctionMaxUnitsGLES20; ++unit)
    {
        char sampler[16];
        std::snprintf(sampler, sizeof(sampler), "u_sampler%d", unit);
        const GLint location = GLES20().GetUniformLocation(program, sampler);
        if (location >= 0)
            GLES20().Uniform1i(location, unit);
    }
    GLint count = 0;
    GLES20().GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        ActiveUniformGLES20 uniform;
        ReadActiveUniformGLES20(program, GLuint(i), uniform);
        const GLint location = GLES20().GetUniformLocation(program, uniform.name);
        // The location is looked up by the name GL reports; only the name stored with the
        // parameter is swapped for the built-in one, where there is one.
        const char* builtin = FindGLSLBuiltinName(uniform.name);
        AddValueUniformGLES20(params, uniform.type, location, builtin != nullptr ? builtin : uniform.name);
    }
}

void LinkFixedFunctionProgramGLES20(FixedFunctionProgramGLES20& program)
{
    if (!GetDeviceCapabilities().hasGLSL)
        return;
    const GLuint name = GLES20().CreateProgram();
    // Attribute locations take effect only at the next link, so they are bound before LinkProgram.
    BindAttributeLocationsGLES20(name);
    GLES20().AttachShader(name, program.vertexShader);
    GLES20().AttachShader(name, program.fragmentShader);
    GLES20().LinkProgram(name);
    GLint linked = GL_FALSE;
    GLES20().GetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE)
    {
        // The log belongs to the program object, so it is read before the delete. The two shaders
        // stay in their caches, where other programs may share them.
        PrintShaderLogGLES20(name, 2, nullptr);
        GLES20().DeleteProgram(name);
        return;
    }
    program.program = name;
    SetUsedProgramGLES20(name);
    FillFixedFunctionParams(name, program.params);
}
} // namespace

// ---- Getting a program -------------------------------------------------------------------------------------------
FixedFunctionProgramGLES20& GetFixedFunctionProgramGLES20(const FixedFunctionStateGLES20& key)
{
    FixedFunctionCaches& caches = Caches();
    auto found = caches.programs.find(key);
    if (found != caches.programs.end())
        return *found->second;

    std::unique_ptr<FixedFunctionProgramGLES20> program(new FixedFunctionProgramGLES20());
    program->vertexShader = GetShader(caches.vertexShaders, key, GL_VERTEX_SHADER, GenerateVertexShaderGLES20);
    program->fragmentShader = GetShader(caches.fragmentShaders, key, GL_FRAGMENT_SHADER, GenerateFragmentShaderGLES20);
    LinkFixedFunctionProgramGLES20(*program);
    // Drawing with program 0 would draw nothing defined; the draws are
    // skipped instead, and this is the one message about them.
    if (program->program == 0)
        ErrorString("Fixed-function program could not be built; draws that need it are skipped");
    // Moving the unique_ptr into the map leaves the program object at its address, so this
    // reference holds until the cache is cleared. It is taken first because the local pointer is
    // null after the move.
    FixedFunctionProgramGLES20& result = *program;
    caches.programs.emplace(key, std::move(program));
    return result;
}

// ---- Applying ------------------------------------------------------------------------------------------------------
void ApplyFixedFunctionProgramGLES20(FixedFunctionProgramGLES20& program, const Prismoda::PropertySheet* sheet)
{
    // Uniform values go to the program in use, so the switch comes before the upload. Program 0
    // has no uniforms, so its upload is skipped.
    SetUsedProgramGLES20(program.program);
    if (program.program != 0)
        UploadValueParamsGLES20(program.params, sheet);
}

// ---- Clearing --------------------------------------------------------------------------------------------------------
void ClearFixedFunctionProgramCacheGLES20()
{
    FixedFunctionCaches& caches = Caches();
    // GL reuses deleted names: a cached "in use" name could match a new
    // program and skip its glUseProgram.
    if (!caches.programs.empty())
        SetUsedProgramGLES20(0);
    // A shader still attached to a program is only marked for deletion here; GL frees it once the
    // programs below are deleted.
    for (const auto& entry : caches.vertexShaders)
        GLES20().DeleteShader(entry.second);
    caches.vertexShaders.clear();
    for (const auto& entry : caches.fragmentShaders)
        GLES20().DeleteShader(entry.second);
    caches.fragmentShaders.clear();
    for (const auto& entry : caches.programs)
        if (entry.second->program != 0)
            GLES20().DeleteProgram(entry.second->program);
    // Destroys the program objects, so references returned earlier by
    // GetFixedFunctionProgramGLES20 are no longer valid and must be fetched again.
    caches.programs.clear();
}
