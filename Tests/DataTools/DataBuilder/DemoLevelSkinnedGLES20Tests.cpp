// The demo level's skinned bar, as the data builder makes it, skinned by the
// frame's pass through the OpenGL ES 2.0 device's job group straight into its
// buffer on the headless display, then drawn: the same frame, equal to its
// golden image, with 0, 1 and 3 job workers.
#include "Tests/Runtime/GfxDevice/opengles20/HeadlessGLES20Fixture.h"

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoLevelSkinned.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
using namespace headless_gles20;

// No data folder is set here, because the test makes its objects in memory through a DemoDataBuild
// and reads no data files back.
void StartPlayerClasses()
{
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
}
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartPlayerClasses);

// One string holds both stages, selected by the VERTEX and FRAGMENT defines. The fragment stage
// writes a constant colour, so the image depends only on where the skinned vertices land.
const char kFlatProgram[] = "!!GLES\n"
                            "#ifdef VERTEX\n"
                            "attribute vec4 _glesVertex;\n"
                            "uniform mat4 glstate_matrix_mvp;\n"
                            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                            "#endif\n"
                            "#ifdef FRAGMENT\n"
                            "void main() { gl_FragColor = vec4(0.2, 0.8, 0.4, 1.0); }\n"
                            "#endif\n";

class DemoSkinnedBarOnGLES20 : public HeadlessGLES20Test
{
protected:
    // Called in each pass after skinning and before the draw, so every frame starts from the same
    // cleared background, states and matrices.
    void DrawSetUp()
    {
        const float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        ClearFrame(background);
        SetPlainStates();
        GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        device->SetShaders(programs, params, nullptr);
        Matrix4x4f projection;
        // The view volume is 3 units wide and 2 high, so x = 1.5 falls on the right edge and y = 1
        // on the top edge.
        projection.SetOrtho(-1.5f, 1.5f, -1.0f, 1.0f, -10.0f, 10.0f);
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(Matrix4x4f());
    }

    // Created once by the test, used for all three worker counts and released through the device
    // at the end.
    Prismoda::SubProgram* subprogram = nullptr;
};
} // namespace

TEST_F(DemoSkinnedBarOnGLES20, TheBarSkinnedByTheFramePassMatchesItsGoldenWithAnyWorkerCount)
{
    subprogram = new Prismoda::SubProgram();
    Prismoda::ShaderErrors errors;
    subprogram->SetGpuProgram(device->CreateGpuProgram(subprogram, kFlatProgram, errors));
    ASSERT_NE(subprogram->GetGpuProgram(), nullptr);

    for (int workers : {0, 1, 3})
    {
        SCOPED_TRACE(workers);
        // A new build in each pass gives a bar that no earlier pass has skinned.
        DemoDataBuild build;
        SkinnedMeshRenderer* renderer = AddDemoSkinnedBar(build, "level");
        ASSERT_NE(renderer, nullptr);
        // Enabled (it is stored disabled), then finished as a load would.
        EXPECT_FALSE(renderer->GetEnabled());
        renderer->SetEnabled(true);
        renderer->GetMesh()->FinishLoad(0);
        renderer->FinishLoad(0);
        // Becoming visible is what enters the renderer in the skinning list, as the next line
        // confirms.
        renderer->OnBecameVisible();
        ASSERT_TRUE(renderer->IsInSkinningList());

        // The scheduler lives only for the skinning pass and is gone before anything is drawn.
        CreateJobScheduler(workers);
        ASSERT_EQ(GetJobScheduler()->GetWorkerCount(), workers);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
        DestroyJobScheduler();
        // Exactly one: the bar of an earlier pass must no longer take part.
        ASSERT_EQ(SkinnedMeshRenderer::GetPreparedRenderers().size(), 1u);
        ASSERT_NE(dynamic_cast<GLES2VBO*>(renderer->GetDeviceBuffer()), nullptr);

        DrawSetUp();
        renderer->UpdateTransformInfo();
        device->SetWorldMatrix(renderer->GetWorldMatrix());
        ChannelAssigns channels;
        // Position is the only channel bound because the program reads no other attribute.
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        renderer->Render(0, channels);
        ExpectFrameMatchesGolden("DemoSkinnedBar");
        // Undoes OnBecameVisible while the renderer's build is still in scope, so the next pass
        // starts with its own bar alone.
        renderer->OnBecameInvisible();
    }
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    device->DestroySubProgram(subprogram);
}
