// Frames drawn by the OpenGL ES 2.0 device on the headless display, compared
// by decoded pixels with PNG files under Golden/.
#include "Tests/Runtime/GfxDevice/opengles20/HeadlessGLES20Fixture.h"

#include <vector>

#include "External/prismoda/Library/ShaderErrors.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Tests/TestSupport/GoldenScenes.h"

namespace
{
using namespace headless_gles20;
using GLES20GoldenTest = HeadlessGLES20Test;

// The varying stands outside both blocks, so the vertex and the fragment shader each get the same
// declaration. Neither block has fog code, so a fogged look has to come from the device's fog
// state.
const char kColorProgram[] = "!!GLES\n"
                             "varying lowp vec4 v_color;\n"
                             "#ifdef VERTEX\n"
                             "attribute vec4 _glesVertex;\n"
                             "attribute vec4 _glesColor;\n"
                             "uniform mat4 glstate_matrix_mvp;\n"
                             "void main() {\n"
                             "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                             "  v_color = _glesColor;\n"
                             "}\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "void main() {\n"
                             "  gl_FragColor = v_color;\n"
                             "}\n"
                             "#endif\n";

void DrawTriangle(GfxDevice& device, float x0, float y0, float x1, float y1, float x2, float y2, float z,
                  const float color[4])
{
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateColor(color[0], color[1], color[2], color[3]);
    device.ImmediateVertex(x0, y0, z);
    device.ImmediateVertex(x1, y1, z);
    device.ImmediateVertex(x2, y2, z);
    device.ImmediateEnd();
}

// No depth test, no blending, no culling; the alpha test given.
void SetPlainDrawStates(GfxDevice& device, int alphaTest, float alphaRef)
{
    // kFuncAlways lets each fragment pass whatever depth is stored, so later draws cover earlier
    // ones.
    GfxDepthState depth;
    depth.depthFunc = kFuncAlways;
    device.SetDepthState(device.CreateDepthState(depth));
    // Only the alpha test is changed here: the default factors are one and zero, which the device
    // treats as blending switched off.
    GfxBlendState blend;
    blend.alphaTest = alphaTest;
    device.SetBlendState(device.CreateBlendState(blend), alphaRef);
    GfxRasterState raster;
    // Without culling the winding of the test triangles does not matter.
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
}

TEST_F(GLES20GoldenTest, ScissoredClearThenAProgramWithAndWithoutLinearFog)
{
    device->SetViewport(0, 0, kWidth, kHeight);
    ClearWithScissoredPanel(*device);

    // The subprogram has to exist first, since CreateGpuProgram takes it as an argument; the
    // finished program is then stored in it.
    Prismoda::SubProgram* subprogram = new Prismoda::SubProgram();
    Prismoda::ShaderErrors errors;
    subprogram->SetGpuProgram(device->CreateGpuProgram(subprogram, kColorProgram, errors));
    ASSERT_NE(subprogram->GetGpuProgram(), nullptr);
    ASSERT_TRUE(subprogram->GetGpuProgram()->IsSupported()) << log.Console();
    // One program object covers both stages and goes in the middle slot; the outer two stay null.
    GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    device->SetShaders(programs, params, nullptr);
    SetPlainDrawStates(*device, kFuncDisabled, 0.0f);

    const float green[4] = {0.1f, 0.8f, 0.3f, 1.0f};
    DrawTriangle(*device, -0.9f, -0.8f, -0.1f, -0.8f, -0.5f, 0.6f, 0.5f, green);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    fog.start = 0.0f;
    fog.end = 1.0f;
    device->EnableFog(fog);
    // Same colour, size and depth as the first triangle, moved right by 1.0 in x (-0.9 becomes
    // 0.1), so a difference between the two in the frame comes from the fog.
    DrawTriangle(*device, 0.1f, -0.8f, 0.9f, -0.8f, 0.5f, 0.6f, 0.5f, green);
    device->DisableFog();

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("ScissoredClearAndFoggedTriangles");
    device->DestroySubProgram(subprogram);
}
// ---- Fixed-function state through generated programs ---------------------------------------------------
// Draws with no GLSL program bound: depth test off, no blending, no culling,
// identity matrices (positions are clip coordinates).
class FixedFunctionGoldenTest : public GLES20GoldenTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because the lines below already use the device.
        GLES20GoldenTest::SetUp();
        const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
        device->SetViewport(0, 0, kWidth, kHeight);
        device->Clear(kGfxClearAll, background, 1.0f, 0);
        SetPlainDrawStates(*device, kFuncDisabled, 0.0f);
    }
    void ExpectNoMessages() { EXPECT_TRUE(log.Messages().empty()) << log.Console(); }
};

// Draws the fan with plain states; the fog and alpha test cases below draw the same fan with one
// setting changed.
TEST_F(FixedFunctionGoldenTest, VertexColours)
{
    DrawColouredTriangleFan(*device);
    ExpectNoMessages();
    ExpectFrameMatchesGolden("FixedFunctionVertexColours");
}

TEST_F(FixedFunctionGoldenTest, OneDirectionalLight)
{
    DrawTrianglesInADirectionalLight(*device);
    ExpectNoMessages();
    ExpectFrameMatchesGolden("FixedFunctionDirectionalLight");
}

TEST_F(FixedFunctionGoldenTest, LinearFog)
{
    EnablePaleLinearFog(*device);
    DrawColouredTriangleFan(*device);
    ExpectNoMessages();
    ExpectFrameMatchesGolden("FixedFunctionLinearFog");
}

TEST_F(FixedFunctionGoldenTest, AlphaTestGreater)
{
    // Replaces the plain states of SetUp: fragments with alpha above 0.5 stay, those at 0.5 or
    // below are dropped and show the background.
    SetPlainDrawStates(*device, kFuncGreater, 0.5f);
    DrawColouredTriangleFan(*device);
    ExpectNoMessages();
    ExpectFrameMatchesGolden("FixedFunctionAlphaTestGreater");
}

// A read the GL refuses is a failed capture, never a frame of whatever the
// buffer held; an error a draw left pending is not the read's.
TEST_F(GLES20GoldenTest, AScreenshotTheGLRefusesFails)
{
    std::vector<std::uint8_t> pixels(kWidth * kHeight * 4);
    GLuint incomplete = 0;
    glGenFramebuffers(1, &incomplete);
    // A framebuffer with no attachment is incomplete, so GL answers a read with
    // GL_INVALID_FRAMEBUFFER_OPERATION and the capture has to return false.
    glBindFramebuffer(GL_FRAMEBUFFER, incomplete);
    EXPECT_FALSE(device->CaptureScreenshot(0, 0, kWidth, kHeight, pixels.data())) << "a framebuffer with no colour";
    // Bound again before the delete: deleting the bound framebuffer would fall back to framebuffer
    // 0, which need not be the display's own.
    glBindFramebuffer(GL_FRAMEBUFFER, display.GetDefaultFramebuffer());
    glDeleteFramebuffers(1, &incomplete);
    glEnable(0xFFFF); // GL_INVALID_ENUM, pending
    EXPECT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, pixels.data()));
    // The error from glEnable must neither fail the capture nor still be pending after it.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace
