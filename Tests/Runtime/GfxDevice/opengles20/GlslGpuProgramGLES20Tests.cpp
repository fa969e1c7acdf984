/*
 * Checks how GLSL text that holds both stages is cut apart, compiled and linked through a
 * recording GL, and how its uniforms and attributes become parameters and channels of the owning
 * subprogram. Compiling happens while the program is constructed, so what the recording GL is to
 * report, such as uniforms, renderer or a failed compile, has to be set before Make. What follows
 * reads the sources GL received, the recorded calls, the log or the parameters. The last test goes
 * on to bind the program and draw with it.
 */
#include "Tests/Runtime/GfxDevice/opengles20/GLES20DeviceFixture.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"

namespace
{
// ---- Splitting the text ------------------------------------------------------------------------
TEST(ExtractShaderBlock, CutsTheBlockAndJoinsWhatSurroundsIt)
{
    const struct
    {
        const char* text;
        const char* block;
        const char* remainder;
    } cases[] = {
        // Shared lines on both sides; the line break after "#endif" goes.
        {"shared1\n#ifdef VERTEX\nv\n#endif\nshared2\n", "\nv\n", "shared1\nshared2\n"},
        // A nested directive stays inside the block.
        {"#ifdef VERTEX\n#ifdef X\na\n#endif\nb\n#endif\nrest", "\n#ifdef X\na\n#endif\nb\n", "rest"},
        // No block: nothing cut.
        {"only shared\n", "", "only shared\n"},
        // Unbalanced: no matching "#endif" gives the empty block.
        {"#ifdef VERTEX\n#ifdef X\na\n#endif\n", "", "#ifdef VERTEX\n#ifdef X\na\n#endif\n"},
        // "#endif" at the very end: nothing after it to drop.
        {"#ifdef VERTEX\nv\n#endif", "\nv\n", ""},
    };
    for (const auto& c : cases)
    {
        std::string remainder;
        // The block begins right after the word VERTEX, so it keeps the line break there, and ends
        // before the matching #endif; the remainder is what stands before and after, joined.
        EXPECT_EQ(ExtractShaderBlock("VERTEX", c.text, remainder), c.block) << c.text;
        EXPECT_EQ(remainder, c.remainder) << c.text;
    }
}

const char kProgram[] = "shared1\n"
                        "#ifdef VERTEX\n"
                        "attribute vec4 _glesVertex;\n"
                        "void main() { gl_Position = _glesVertex; }\n"
                        "#endif\n"
                        "#ifdef FRAGMENT\n"
                        "void main() { gl_FragColor = vec4(1.0); }\n"
                        "#endif\n"
                        "shared2\n";

class GlslProgramTest : public GLES20DeviceTest
{
protected:
    // The texts glShaderSource received, in order.
    std::vector<std::string> Sources() const
    {
        std::vector<std::string> texts;
        for (const auto& entry : gl.shaderSources)
            texts.push_back(entry.second);
        return texts;
    }

    // The subprogram is created first because the constructor fills its parameters and channels;
    // the caller owns the result.
    Prismoda::SubProgram* Make(const std::string& text)
    {
        Prismoda::SubProgram* subprogram = new Prismoda::SubProgram();
        subprogram->SetGpuProgram(new GlslGpuProgramGLES20(subprogram, text));
        return subprogram;
    }
};

TEST_F(GlslProgramTest, EachShaderIsTheSharedTextThenItsBlock)
{
    std::unique_ptr<Prismoda::SubProgram> subprogram(Make(kProgram));
    const std::vector<std::string> sources = Sources();
    ASSERT_EQ(sources.size(), 2u);
    // Both blocks are cut out first, leaving the shared lines joined; the blank line after shared2
    // is the line break with which the block starts.
    EXPECT_EQ(sources[0], "shared1\nshared2\n\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n");
    // ES 2.0 gives fragment shaders no default float precision, so the precision line has to come
    // before the shared text, which may declare floats.
    EXPECT_EQ(sources[1], "precision mediump float;\nshared1\nshared2\n\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    EXPECT_TRUE(subprogram->GetGpuProgram()->IsSupported());
    // "_glesVertex" is bound to location 0 and fed by the vertex channel.
    EXPECT_EQ(gl.Count("glBindAttribLocation(1, 0, _glesVertex)"), 1);
    EXPECT_EQ(subprogram->GetChannels().GetSourceForTarget(kVertexCompVertex), kShaderChannelVertex);
}

TEST_F(GlslProgramTest, TegraCompilesFragmentShadersInHighPrecision)
{
    gl.renderer = "NVIDIA Tegra 3";
    MakeDevice();
    std::unique_ptr<Prismoda::SubProgram> subprogram(Make(kProgram));
    EXPECT_EQ(Sources()[1].rfind("precision highp float;\n", 0), 0u);
}

TEST_F(GlslProgramTest, AnArrayUniformRegistersOneParameterPerElement)
{
    // GL reports an array once, as its first element with a size: x[0] with 4 stands for x[0] to
    // x[3].
    gl.uniforms = {{"x[0]", 4, GL_FLOAT_VEC4}, {"_MainTex", 1, GL_SAMPLER_2D}, {"_Cube", 1, GL_SAMPLER_CUBE},
                   {"gl_Skipped", 1, GL_FLOAT}, {"_ovana_FogParams", 1, GL_FLOAT_VEC4}};
    std::unique_ptr<Prismoda::SubProgram> subprogram(Make(kProgram));
    GpuProgramParameters& params = subprogram->GetParams(0);
    // The four are x0 to x3; gl_Skipped and _ovana_FogParams must not be registered as value
    // parameters.
    ASSERT_EQ(params.GetValueParams().size(), 4u);
    for (int element = 0; element < 4; ++element)
    {
        const std::string name = "x" + std::to_string(element);
        const GpuProgramParameters::ValueParameter* param = params.FindParam(FastPropertyName(name.c_str()));
        ASSERT_NE(param, nullptr) << name;
        EXPECT_EQ(param->colCount, 4);
        EXPECT_GE(gl.Count("glGetUniformLocation(1, x[" + std::to_string(element) + "])"), 1);
    }
    // Samplers take units in the order GL reports them.
    ASSERT_EQ(params.GetTextureParams().size(), 2u);
    EXPECT_EQ(params.GetTextureParams()[1].dimension, kTexDimCUBE);
    const std::vector<std::string> units = gl.Calls("glUniform1i(");
    ASSERT_EQ(units.size(), 2u);
    // Only the end of the call is compared, so the location may be any number; the first sampler
    // has unit 0, the second unit 1.
    EXPECT_EQ(units[0].substr(units[0].size() - 3), " 0)");
    EXPECT_EQ(units[1].substr(units[1].size() - 3), " 1)");
}

TEST_F(GlslProgramTest, ABadShaderLogsAndIsNotSupported)
{
    gl.compileSucceeds = false;
    std::unique_ptr<Prismoda::SubProgram> subprogram(Make(kProgram));
    EXPECT_NE(log.Console().find("GLES20: failed to compile vertex shader:\n"), std::string::npos);
    EXPECT_NE(log.Console().find("-------- GLSL error: 0:1(1): error: syntax error\n\n"), std::string::npos);
    // A failed compile leaves an object that reports itself as unsupported; nothing is thrown.
    EXPECT_FALSE(subprogram->GetGpuProgram()->IsSupported());
}

TEST_F(GlslProgramTest, TooManyAttributesFailTheCompile)
{
    // One attribute is declared, so it is the name and not a count that brings the error.
    std::unique_ptr<Prismoda::SubProgram> subprogram(Make("#ifdef VERTEX\nattribute vec4 _gles_unused__;\n#endif\n"));
    EXPECT_TRUE(log.Contains("Shader uses too many vertex attributes for this platform"));
    EXPECT_FALSE(subprogram->GetGpuProgram()->IsSupported());
}

TEST_F(GlslProgramTest, TangentNeedsTwoMentions)
{
    // The first text has TANGENT only in its declaration, the second in a #define as well; just
    // the second gets _glesTANGENT bound, to location 5.
    const char* once = "#ifdef VERTEX\nattribute vec4 TANGENT;\n#endif\n";
    const char* twice = "#ifdef VERTEX\n#define TANGENT _glesTANGENT\nattribute vec4 TANGENT;\n#endif\n";
    std::unique_ptr<Prismoda::SubProgram> first(Make(once));
    EXPECT_EQ(gl.Count("glBindAttribLocation(1, 5, _glesTANGENT)"), 0);
    std::unique_ptr<Prismoda::SubProgram> second(Make(twice));
    EXPECT_EQ(gl.Count("glBindAttribLocation(4, 5, _glesTANGENT)"), 1);
    EXPECT_EQ(second->GetChannels().GetSourceForTarget(VertexComponent(7)), kShaderChannelTangent);
}

TEST_F(GlslProgramTest, RepeatedDrawsIssueOnlyUniformsAndTheDraw)
{
    gl.uniforms = {{"glstate_matrix_mvp", 1, GL_FLOAT_MAT4}, {"_Color", 1, GL_FLOAT_VEC4}};
    std::unique_ptr<Prismoda::SubProgram> subprogram(Make(kProgram));
    GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    device->SetShaders(programs, params, nullptr);
    const auto draw = [&] {
        device->ImmediateBegin(kPrimitiveTriangles);
        for (int i = 0; i < 3; ++i)
            device->ImmediateVertex(float(i), 0.0f, 0.0f);
        device->ImmediateEnd();
    };
    // The first draw settles the program binding, so the second shows the steady cost: both
    // uniforms are uploaded again, glUseProgram is not.
    draw();
    gl.ClearCalls();
    draw();
    EXPECT_EQ(gl.Count("glUseProgram("), 0);
    EXPECT_EQ(gl.Count("glUniformMatrix4fv("), 1);
    EXPECT_EQ(gl.Count("glUniform4fv("), 1);
    EXPECT_EQ(gl.Count("glDrawArrays("), 1);
}
} // namespace
