// Frames of the OpenGL ES 2.0 device drawn with immediate geometry: a
// scissored clear and a GLSL ES program with and without linear fog.
#include "Tests/Runtime/GfxDevice/opengles20/GLES20GoldenFixture.h"

namespace
{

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

TEST_F(GLES20GoldenTest, ScissoredClearThenAProgramWithAndWithoutLinearFog)
{
    const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    const float panel[4] = {0.9f, 0.6f, 0.2f, 1.0f};
    device->SetViewport(0, 0, kWidth, kHeight);
    device->Clear(kGfxClearAll, background, 1.0f, 0);
    device->SetScissorRect(8, 8, 40, 24);
    device->Clear(kGfxClearColor, panel, 1.0f, 0);
    device->DisableScissor();

    Prismoda::SubProgram* subprogram = MakeProgram(kVertexColorProgram);
    ASSERT_NE(subprogram->GetGpuProgram(), nullptr);
    GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    device->SetShaders(programs, params, nullptr);
    SetPlainStates();

    const float green[4] = {0.1f, 0.8f, 0.3f, 1.0f};
    DrawTriangle(*device, -0.9f, -0.8f, -0.1f, -0.8f, -0.5f, 0.6f, 0.5f, green);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    fog.start = 0.0f;
    fog.end = 1.0f;
    device->EnableFog(fog);
    DrawTriangle(*device, 0.1f, -0.8f, 0.9f, -0.8f, 0.5f, 0.6f, 0.5f, green);
    device->DisableFog();

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("ScissoredClearAndFoggedTriangles");
    device->DestroySubProgram(subprogram);
}
} // namespace
