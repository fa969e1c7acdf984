#pragma once
// GLSL ES programs: a "!!GLES" text holds a shared part and a VERTEX and a
// FRAGMENT block; each shader is the shared text followed by its block. The
// fixed attribute names get fixed locations and record the mesh channel that
// feeds them; the active uniforms become the sub-program's parameter list;
// a fogged variant per fog mode is made on first use.
//
// Sections: text splitting; compiling (shared with generated programs); the
// program.

#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

class ChannelAssigns;
namespace Prismoda
{
class PropertySheet;
class SubProgram;
} // namespace Prismoda

// ---- Text splitting ----------------------------------------------------------------------
// The text between "#ifdef <name>" and its matching "#endif" (nested "#if"
// directives stay inside); remainder becomes the text around the block, minus
// the character after the "#endif". No opener or no matching "#endif": an
// empty block and remainder = text.
std::string ExtractShaderBlock(const char* name, const std::string& text, std::string& remainder);

// ---- Compiling ------------------------------------------------------------------------------
bool CompileShaderGLES20(GLuint shader, const std::string& text);
bool CompileVertexShaderGLES20(const std::string& text, ChannelAssigns& channels, GLuint program, GLuint& outShader);
bool CompileFragmentShaderGLES20(const std::string& text, GLuint& outShader);
// kind 1 a shader's log, 2 a program's; source printed first when given.
void PrintShaderLogGLES20(GLuint object, int kind, const char* source);
// The engine built-in name of a GLSL uniform; null for other names.
const char* FindGLSLBuiltinName(const char* name);
// Binds every name of the fixed attribute table that the device has room
// for to its location (what generated programs, which use them all, need).
void BindAttributeLocationsGLES20(GLuint program);
// Active uniform `index` of a program: its name (cut to the buffer, always
// terminated), array size and type; the name's length.
struct ActiveUniformGLES20
{
    char name[1024];
    GLint size;
    GLenum type;
};
GLsizei ReadActiveUniformGLES20(GLuint program, GLuint index, ActiveUniformGLES20& out);
// A float, vector or matrix uniform as a value parameter; other types are
// not recorded.
void AddValueUniformGLES20(GpuProgramParameters& params, GLenum type, GLint location, const char* name);
// Uploads each value parameter of the list from the sheet: one-component
// parameters from its floats, other one-row parameters as vectors of their
// width, the rest as 3x3 or 4x4 matrices.
void UploadValueParamsGLES20(const GpuProgramParameters& params, const Prismoda::PropertySheet* sheet);

// ---- The program -----------------------------------------------------------------------------
class GlslGpuProgramGLES20 : public GpuProgramGL
{
public:
    GlslGpuProgramGLES20(Prismoda::SubProgram* owner, const std::string& source);
    ~GlslGpuProgramGLES20() override;

    // The device applies programs itself (ApplyGpuProgram below).
    void ApplyGpuProgram(const GpuProgramParameters&, const std::uint8_t*) override {}
    // Uses the program of the device's fog mode, uploads its values and
    // textures from the sheet and its fog uniforms; the fog variant used.
    int ApplyGpuProgram(const Prismoda::PropertySheet* sheet, const GfxFogParams& fog);
    // The variant for a fog mode, built on first use; 0 when it has none.
    int GetFogVariant(int fogMode);
    // Scans the program's active uniforms into params.
    static void FillParams(GLuint program, GpuProgramParameters& params);

    GLuint GetProgram(int fogMode) const { return m_Programs[fogMode]; }
    const std::string& GetVertexSource() const { return m_VertexSource; }
    Prismoda::SubProgram* GetSubProgram() const { return m_SubProgram; }

private:
    bool Compile(const std::string& text);

    Prismoda::SubProgram* m_SubProgram;
    std::string m_VertexSource;
    GLuint m_Programs[kFogModeCount] = {0, 0, 0, 0};
    GLuint m_VertexShaders[kFogModeCount] = {0, 0, 0, 0};
    GLuint m_FragmentShaders[kFogModeCount] = {0, 0, 0, 0};
    GLint m_FogColorLocation[kFogModeCount] = {-1, -1, -1, -1};
    GLint m_FogParamsLocation[kFogModeCount] = {-1, -1, -1, -1};
    bool m_FogFailed[kFogModeCount] = {false, false, false, false};
};

// glUniform1fv to glUniform4fv by the component count; other counts upload nothing.
void UploadVectorUniformGLES20(GLint location, int components, const float* values);

// The fog parameters the programs receive: (density / sqrt(ln 2), density /
// ln 2, -1 / (end - start), end / (end - start)), the last two 0 unless the
// fog is linear with a range above 0.0001.
Vector4f ComputeFogParamsGLES20(const GfxFogParams& fog);
