/*
 * Covers how a program text is sorted by its prefix for a given renderer, and how a parameter list
 * stores what a program declares. Creation either calls the supplied maker with the stripped text
 * or returns null, with an error, a console line or silence depending on the text.
 * CheckGpuProgramUsable answers beforehand whether a text is worth keeping, and the tests compare
 * the two answers. The parameter tests follow a list from empty through filling to ready.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Tests/TestSupport/LogCapture.h"

// ---- Program kinds ---------------------------------------------------------------------------
namespace
{
// Exposes the text it was made from through GetSourceCode, so a test can see what was passed on
// after the prefix was cut.
class TestProgram : public GpuProgram
{
public:
    explicit TestProgram(const std::string& text) { m_SourceCode = text; }
};

// The context is the caller's int counter and must not be null. The caller owns the returned
// program.
GpuProgram* MakeTestProgram(void* context, Prismoda::SubProgram*, const std::string& source)
{
    ++*static_cast<int*>(context);
    return new TestProgram(source);
}

GpuProgram* Create(int renderer, const std::string& source, Prismoda::ShaderErrors& errors, int* made = nullptr)
{
    // Takes the count for callers that pass no counter, because the maker increments through its
    // context unconditionally.
    static int unused = 0;
    return CreateGpuProgramForRenderer(renderer, nullptr, source, errors, &MakeTestProgram, made ? made : &unused);
}
} // namespace

// The counter tells a refusal before the maker ran from a maker that failed: it stays 0 for the
// first renderer and ends at 2, one for each ES 2.0 renderer.
TEST(GpuProgramKinds, GLESProgramsAreMadeOnlyForTheES20Renderers)
{
    Prismoda::ShaderErrors errors;
    int made = 0;
    EXPECT_EQ(Create(kGfxRendererOpenGLES, "!!GLES#ifdef VERTEX", errors, &made), nullptr);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(CheckGpuProgramUsable(kGfxRendererOpenGLES, "!!GLES#ifdef VERTEX"));

    for (int renderer : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES20Desktop})
    {
        GpuProgram* program = Create(renderer, "!!GLES#ifdef VERTEX", errors, &made);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->GetSourceCode(), "#ifdef VERTEX") << "the text after the prefix";
        EXPECT_TRUE(program->IsSupported());
        EXPECT_TRUE(CheckGpuProgramUsable(renderer, "!!GLES#ifdef VERTEX"));
        delete program;
    }
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(errors.HasErrors());
}

// The quoted part is cut at ten characters, so "!!errors and more" shows as "!!errors a", while
// the shorter "!!err" appears whole. Line -1 means the error belongs to no source line.
TEST(GpuProgramKinds, UnknownTextsAreReportedWithTheirFirstTenCharacters)
{
    struct Case
    {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"!!err", "Unrecognized program string: !!err ..."},
        {"!!errors and more", "Unrecognized program string: !!errors a ..."},
        {"", "Empty program string"},
    };
    for (const Case& c : cases)
    {
        Prismoda::ShaderErrors errors;
        EXPECT_EQ(Create(kGfxRendererOpenGLES20, c.source, errors), nullptr);
        ASSERT_EQ(errors.GetErrors().size(), 1u) << c.source;
        EXPECT_EQ(errors.GetErrors().begin()->message, c.error);
        EXPECT_EQ(errors.GetErrors().begin()->line, -1);
        EXPECT_TRUE(CheckGpuProgramUsable(kGfxRendererOpenGLES20, c.source)) << "kept so that creation reports it";
    }
}

// Only the whole text "!!error" has this meaning; "!!errors and more" counts as unrecognized in
// the test above. The message goes to the console and the error list stays empty.
TEST(GpuProgramKinds, ExactlyErrorDisablesTheSubShaderWithAConsoleLine)
{
    LogCapture log;
    Prismoda::ShaderErrors errors;
    EXPECT_EQ(Create(kGfxRendererOpenGLES20, "!!error", errors), nullptr);
    EXPECT_EQ(log.Console(), "Shader had programs with errors, disabling subshader\n");
    EXPECT_FALSE(errors.HasErrors());
}

TEST(GpuProgramKinds, OtherPlatformsProgramsAreRefusedSilently)
{
    const char* const foreign[] = {"!!ARBvp1.0 x", "3.0-!!ARBfp1.0", "!!GLSL", "vs_2_0", "ps_4_0_level_9 x",
                                   "vs_dx11", "gs_5_0", "sce_fp_rsx", "agal_ps"};
    for (const char* source : foreign)
    {
        // A new capture for each text, so output from one cannot be blamed on the next.
        LogCapture log;
        Prismoda::ShaderErrors errors;
        EXPECT_EQ(Create(kGfxRendererOpenGLES20, source, errors), nullptr) << source;
        EXPECT_FALSE(errors.HasErrors()) << source;
        EXPECT_FALSE(CheckGpuProgramUsable(kGfxRendererOpenGLES20, source)) << source;
        EXPECT_EQ(log.Console(), "") << source;
        EXPECT_TRUE(CheckGpuProgramUsable(kGfxRendererNull, source)) << "the null renderer keeps everything";
    }
}

// Creation and check each print the notice, hence two copies in the console.
TEST(GpuProgramKinds, ATIProgramsPrintTheirNoticeWhenMadeAndWhenChecked)
{
    LogCapture log;
    Prismoda::ShaderErrors errors;
    EXPECT_EQ(Create(kGfxRendererOpenGLES20, "!!ATIfs1.0", errors), nullptr);
    EXPECT_FALSE(CheckGpuProgramUsable(kGfxRendererOpenGLES20, "!!ATIfs1.0"));
    const std::string notice = "@TODO: found ATIfs1.0 shader; those are not supported anymore\n";
    EXPECT_EQ(log.Console(), notice + notice);
}

// The member function uses its own device's renderer, whereas the one-argument check asks the
// globally installed device. That is why SetGfxDevice has to come before the check, and why
// clearing it makes the same text usable again.
TEST(GpuProgramKinds, TheDeviceChoosesByItsRenderer)
{
    NullGfxDevice device;
    device.SetRendererType(kGfxRendererOpenGLES);
    SetGfxDevice(&device);
    Prismoda::ShaderErrors errors;
    EXPECT_EQ(device.CreateGpuProgram(nullptr, "!!GLES x", errors), nullptr);
    EXPECT_FALSE(CheckGpuProgramUsable("!!GLES x"));
    device.SetRendererType(kGfxRendererOpenGLES20);
    EXPECT_TRUE(CheckGpuProgramUsable("!!GLES x"));
    SetGfxDevice(nullptr);
    EXPECT_TRUE(CheckGpuProgramUsable("!!GLES x")) << "no device: nothing is refused";
}

// ---- Parameter lists -------------------------------------------------------------------------------
TEST(GpuProgramParameters, PerDrawBuiltinsTakeTheirSlotsAndAddNoValues)
{
    // Names known as per-draw builtins go to dedicated slots, so they take no room among the
    // values, leave the status empty and cannot be found by name. A slot nobody filled has index
    // -1.
    GpuProgramParameters params;
    params.AddMatrixParam(3, "glstate_matrix_mvp", 4, 4);
    params.AddVectorParam(9, 4, "ovana_Scale");
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_EQ(params.GetValuesSize(), 0);
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusEmpty);
    EXPECT_EQ(params.GetPerDrawMatrix(kShaderInstanceMatMVP).index, 3);
    EXPECT_EQ(params.GetPerDrawMatrix(kShaderInstanceMatMVP).rowCount, 4);
    EXPECT_EQ(params.GetPerDrawMatrix(kShaderInstanceMatMV).index, -1);
    EXPECT_EQ(params.GetPerDrawVector().index, 9);
    EXPECT_EQ(params.GetPerDrawVector().dimension, 4);
    EXPECT_EQ(params.FindParam(FastPropertyName("glstate_matrix_mvp")), nullptr);
}

TEST(GpuProgramParameters, ValuesAreFoundByNameOnceReady)
{
    GpuProgramParameters params;
    params.AddVectorParam(5, 4, "_Color");
    params.AddVectorParam(6, 3, "_MainTex_ST");
    params.AddMatrixParam(7, "_Projector", 4, 4);
    EXPECT_EQ(params.GetValuesSize(), 100);
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusFilling);
    params.AddTextureParam("_MainTex", 8, 0, kTexDim2D);
    params.AddBufferParam(2, "_Bones");
    // Texture and buffer parameters enlarge the values size too, here by 84, though neither is a
    // value parameter.
    EXPECT_EQ(params.GetValuesSize(), 184);

    // The first lookup moves the list from filling to ready, so the status is checked right after
    // it. A vector is stored as a single row: four columns, one row.
    const GpuProgramParameters::ValueParameter* color = params.FindParam(FastPropertyName("_Color"));
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusReady);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->index, 5);
    EXPECT_EQ(color->colCount, 4);
    EXPECT_EQ(color->rowCount, 1);
    const GpuProgramParameters::ValueParameter* projector = params.FindParam(FastPropertyName("_Projector"));
    ASSERT_NE(projector, nullptr);
    EXPECT_EQ(projector->index, 7);
    EXPECT_EQ(projector->rowCount, 4);
    EXPECT_EQ(params.FindParam(FastPropertyName("_MainTex")), nullptr) << "textures are not value parameters";
    EXPECT_EQ(params.FindParam(FastPropertyName("_Missing")), nullptr);
    EXPECT_EQ(params.GetTextureParams().size(), 1u);
    EXPECT_EQ(params.GetBufferParams().size(), 1u);
}
