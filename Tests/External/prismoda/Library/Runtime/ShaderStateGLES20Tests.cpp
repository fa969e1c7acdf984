// State blocks applied through the real OpenGL ES 2.0 device on the headless
// display: a fixed-function block with two texture stages and a block with a
// "!!GLES" program, each drawing a quad whose pixels are checked.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <vector>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/Runtime/ShaderState.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/Graphics/Image.h"
#include "External/prismoda/Library/TextureEnvironment.h"
#include "Tests/Runtime/GfxDevice/opengles20/TexturedQuadGLES20Fixture.h"

namespace headless_gles20
{
namespace
{
// Draws quads through the real OpenGL ES 2.0 device and checks pixels read back from the frame.
// Each test puts textures or values into the fixture's property sheet, fills a ShaderState, starts
// a frame cleared to blue, applies the state, draws and then samples. The channel assigns link the
// last steps: a block with a program gets them back from ApplyShaderState, while the
// fixed-function block gets null and the test binds its own. The states and sheet must be complete
// before the apply call, since that is where they are read.
class ShaderStateGLES20Test : public TexturedQuadGLES20Test
{
protected:
    void FillStates(Prismoda::ShaderState& state)
    {
        GfxDepthState depth;
        // The quad passes whatever the depth buffer holds, so a missing pixel can't be blamed on
        // the depth test.
        depth.depthFunc = kFuncAlways;
        GfxRasterState raster;
        // With culling off, the winding of the quad's corners has no effect on whether it shows.
        raster.cullMode = kCullOff;
        state.blendState = device->CreateBlendState(GfxBlendState());
        state.depthState = device->CreateDepthState(depth);
        state.rasterState = device->CreateRasterState(raster);
    }

    TextureID SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        std::vector<std::uint8_t> pixels;
        // Four equal texels of four bytes make 16 bytes. Because they are all the same, filtering
        // and the exact texture coordinates can't change the sampled colour.
        for (int i = 0; i < 4; ++i)
            pixels.insert(pixels.end(), {r, g, b, 255});
        return NewTexture(2, 2, kTexFormatRGBA32, pixels, 1);
    }

    void BindTexture(FastPropertyName name, TextureID texture)
    {
        // The texture is bound by its id alone, with no Texture object behind it, so the dimension
        // has to be given here.
        sheet.GetOrCreateTextureProperty(name).texEnv->SetTexture(texture, kTexDim2D, nullptr, nullptr);
    }

    // A quad over the middle of the frame, texture coordinates 0 to 1.
    void DrawQuad(const ChannelAssigns& assigns)
    {
        DynamicVBO& chunk = device->GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        // Four vertices and no indices are requested. The layout comes from the assigns' source
        // map, and the cast below holds only if that map is a position plus one texture
        // coordinate.
        ASSERT_TRUE(chunk.GetChunk(assigns.GetSourceMap(), 4, 0, DynamicVBO::kDrawQuads, &vertices, &indices));
        TexturedVertex* corner = static_cast<TexturedVertex*>(vertices);
        corner[0] = {-0.5f, -0.5f, 0.5f, 0.0f, 0.0f};
        corner[1] = {0.5f, -0.5f, 0.5f, 1.0f, 0.0f};
        corner[2] = {0.5f, 0.5f, 0.5f, 1.0f, 1.0f};
        corner[3] = {-0.5f, 0.5f, 0.5f, 0.0f, 1.0f};
        // The chunk is released with the counts really written before it is drawn.
        chunk.ReleaseChunk(4, 0);
        chunk.DrawChunk(assigns);
    }

    void ExpectPixel(int x, int y, int r, int g, int b)
    {
        Image frame(kWidth, kHeight, kTexFormatRGBA32);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.GetImageData()));
        // Rows are tightly packed with four bytes per pixel, so pixel (x, y) starts at (y * kWidth
        // + x) * 4.
        const std::uint8_t* pixel = frame.GetImageData() + (y * kWidth + x) * 4;
        // One step of tolerance absorbs rounding: 0.5 * 255 is 127.5 and may land on 127 or 128.
        // The int cast makes a failure print a number and not a character.
        EXPECT_LE(std::abs(pixel[0] - r), 1) << int(pixel[0]);
        EXPECT_LE(std::abs(pixel[1] - g), 1) << int(pixel[1]);
        EXPECT_LE(std::abs(pixel[2] - b), 1) << int(pixel[2]);
    }

    const float kBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};
} // namespace

TEST_F(ShaderStateGLES20Test, AFixedFunctionBlockWithTwoStagesModulatesBothTextures)
{
    const FastPropertyName mainTex("_MainTex"), detail("_Detail");
    BindTexture(mainTex, SolidTexture(255, 128, 0));
    BindTexture(detail, SolidTexture(128, 255, 255));
    TextureEnvironmentRecord stages[2];
    stages[0].texture = mainTex; // replace with the texture
    stages[1].texture = detail;
    stages[1].colorCombiner = 0x01010100u; // texture times previous
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(2, stages, &sheet);
    ASSERT_NE(combiners, nullptr);

    Prismoda::ShaderState state;
    FillStates(state);
    EXPECT_TRUE(state.IsSupported());
    BeginFrame(kBlue);
    // Without a vertex program there are no channels to return, so the assigns are built by hand
    // below.
    EXPECT_EQ(Prismoda::ApplyShaderState(state, &sheet), nullptr);
    EXPECT_FALSE(device->IsShaderActive(kShaderFragment));
    device->SetTextureCombiners(combiners, &sheet);
    ChannelAssigns assigns;
    assigns.Bind(kShaderChannelVertex, kVertexCompVertex);
    assigns.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    // The quad has a single texture coordinate, so it is bound to both units. Without this second
    // binding the detail stage would get no coordinates from the quad.
    assigns.Bind(kShaderChannelTexCoord0, VertexComponent(kVertexCompTexCoord0 + 1));
    DrawQuad(assigns);
    // Per channel the product is 255 * 128 / 255 = 128, 128 * 255 / 255 = 128 and 0 * 255 / 255 =
    // 0.
    ExpectPixel(kWidth / 2, kHeight / 2, 128, 128, 0);
    // This pixel lies outside the quad, so it must still show the clear colour.
    ExpectPixel(2, 2, 0, 0, 255);
    device->DeleteTextureCombiners(combiners);
}

TEST_F(ShaderStateGLES20Test, AProgramBlockDrawsWithItsVariantAndTheSheetsTexture)
{
    BindTexture(FastPropertyName("_MainTex"), SolidTexture(32, 200, 96));
    Prismoda::ShaderErrors errors;
    Prismoda::Program* program = new Prismoda::Program(1);
    Prismoda::SubProgram* variant = new Prismoda::SubProgram(kTexturedProgram, errors);
    ASSERT_NE(variant->GetGpuProgram(), nullptr);
    // The variant holds one parameter set for each fog mode.
    EXPECT_EQ(variant->GetParameterSetCount(), kFogModeCount);
    program->AddSubProgram(variant, 0);
    ASSERT_TRUE(program->IsUsable());

    Prismoda::ShaderState state;
    FillStates(state);
    state.SetProgram(kShaderVertex, program);
    // The state took its own reference in SetProgram, so the test can drop the one it got from new
    // and the program stays alive.
    program->Release();
    BeginFrame(kBlue);
    const ChannelAssigns* assigns = Prismoda::ApplyShaderState(state, &sheet);
    ASSERT_NE(assigns, nullptr);
    // The assigns are the variant's own object, not a copy, so they must not be used after the
    // program is gone.
    EXPECT_EQ(assigns, &variant->GetChannels());
    DrawQuad(*assigns);
    ExpectPixel(kWidth / 2, kHeight / 2, 32, 200, 96);
    ExpectPixel(2, 2, 0, 0, 255);
}
// The sheet keeps float properties apart from vectors: a float uniform is fed
// from the floats, a vector uniform from the vectors, with no GL error.
TEST_F(ShaderStateGLES20Test, FloatAndVectorUniformsReadTheirKindOfProperty)
{
    // Multiplying the texture coordinate by 0.0 uses the attribute without moving the vertex; an
    // unused attribute could be dropped by the GLSL compiler. The fragment part puts _Level in red
    // and two components of _Tint in green and blue, so each property kind shows in its own
    // channel.
    const char text[] = "!!GLES\n"
                        "#ifdef VERTEX\n"
                        "attribute vec4 _glesVertex;\n"
                        "attribute vec4 _glesMultiTexCoord0;\n" // the quad's layout has it
                        "uniform mat4 glstate_matrix_mvp;\n"
                        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex + 0.0 * _glesMultiTexCoord0; }\n"
                        "#endif\n"
                        "#ifdef FRAGMENT\n"
                        "uniform lowp float _Level;\n"
                        "uniform lowp vec4 _Tint;\n"
                        "void main() { gl_FragColor = vec4(_Level, _Tint.y, _Tint.w, 1.0); }\n"
                        "#endif\n";
    Prismoda::ShaderErrors errors;
    Prismoda::Program* program = new Prismoda::Program(1);
    Prismoda::SubProgram* variant = new Prismoda::SubProgram(text, errors);
    program->AddSubProgram(variant, 0);
    ASSERT_TRUE(program->IsUsable());
    Prismoda::ShaderState state;
    FillStates(state);
    // Filling the vertex slot is enough: the same text carries the fragment part that produces the
    // expected colours.
    state.SetProgram(kShaderVertex, program);
    program->Release();

    const struct
    {
        // Expected bytes are the value times 255: 0.25 gives 63.75, so 64, and 0.75 gives 191.25,
        // so 191.
        float level, green, blue;
        int r, g, b;
    } cases[] = {{0.25f, 0.5f, 1.0f, 64, 128, 255}, {1.0f, 0.0f, 0.75f, 255, 0, 191}};
    // The same state is applied twice with different sheet values, so a uniform left over from the
    // first round would fail the second.
    for (const auto& c : cases)
    {
        sheet.SetFloat(FastPropertyName("_Level"), c.level);
        // The shader reads y and w, so x and z stay zero and a mixed-up component would show as
        // black.
        sheet.SetVector(FastPropertyName("_Tint"), 0.0f, c.green, 0.0f, c.blue);
        BeginFrame(kBlue);
        const ChannelAssigns* assigns = Prismoda::ApplyShaderState(state, &sheet);
        ASSERT_NE(assigns, nullptr);
        DrawQuad(*assigns);
        ExpectPixel(kWidth / 2, kHeight / 2, c.r, c.g, c.b);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.level;
    }
}
} // namespace headless_gles20
