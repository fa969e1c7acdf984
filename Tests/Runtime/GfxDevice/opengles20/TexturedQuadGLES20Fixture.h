/*
 * Puts textured rectangles on the frame through the device's own calls. SetUp builds both programs
 * and the channel bindings; a test then calls BeginFrame, makes textures with NewTexture and draws
 * them with DrawTexturedQuad, which stores the texture in the shared property sheet, selects the
 * program with UseProgram and fills a four-vertex chunk. BeginFrame has to come before the draws,
 * because the pixel-to-clip conversion counts on its full-frame viewport. The subprograms live
 * from SetUp to TearDown, while textures are not released here.
 */
#pragma once
// Textured and vertex-coloured quads on the headless OpenGL ES 2.0 display:
// two programs (texture coordinate 0 samples _MainTex; vertex colours), plain
// opaque states without depth test or culling, and quads drawn as dynamic
// quad chunks of position and texture coordinates.
#include <vector>

#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Tests/Runtime/GfxDevice/opengles20/HeadlessGLES20Fixture.h"

namespace headless_gles20
{
// Texture coordinate 0 samples _MainTex.
const char kTexturedProgram[] = "!!GLES\n"
                                "varying mediump vec2 v_uv;\n"
                                "#ifdef VERTEX\n"
                                "attribute vec4 _glesVertex;\n"
                                "attribute vec4 _glesMultiTexCoord0;\n"
                                "uniform mat4 glstate_matrix_mvp;\n"
                                "void main() {\n"
                                "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                                "  v_uv = _glesMultiTexCoord0.xy;\n"
                                "}\n"
                                "#endif\n"
                                "#ifdef FRAGMENT\n"
                                "uniform sampler2D _MainTex;\n"
                                "void main() {\n"
                                "  gl_FragColor = texture2D(_MainTex, v_uv);\n"
                                "}\n"
                                "#endif\n";

// Vertices coloured by their colour channel.
const char kVertexColorProgram[] = "!!GLES\n"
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

// A chunk vertex: position and first texture coordinates (stride 20).
struct TexturedVertex
{
    // Chunk memory is written through this struct, so the fields must keep the order and packing
    // of the bound channels: 12 bytes of position, then 8 of texture coordinates.
    float x, y, z;
    float u, v;
};

class TexturedQuadGLES20Test : public HeadlessGLES20Test
{
protected:
    void SetUp() override
    {
        // The base goes first because MakeProgram below already uses the device.
        HeadlessGLES20Test::SetUp();
        textured = MakeProgram(kTexturedProgram);
        colored = MakeProgram(kVertexColorProgram);
        // Only position and texture coordinate 0 are bound, and DrawTexturedQuad asks for chunks
        // by this map; drawing with vertex colours needs other bindings and another vertex struct.
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    }
    void TearDown() override
    {
        // The subprograms are destroyed through the device, so this has to happen before the base
        // tears down.
        device->DestroySubProgram(textured);
        device->DestroySubProgram(colored);
        HeadlessGLES20Test::TearDown();
    }

    Prismoda::SubProgram* MakeProgram(const char* text)
    {
        Prismoda::SubProgram* subprogram = new Prismoda::SubProgram();
        Prismoda::ShaderErrors errors;
        subprogram->SetGpuProgram(device->CreateGpuProgram(subprogram, text, errors));
        // A failed compile is recorded but does not stop the function: the subprogram is still
        // returned, so TearDown has something to destroy.
        EXPECT_NE(subprogram->GetGpuProgram(), nullptr);
        return subprogram;
    }

    void UseProgram(Prismoda::SubProgram* subprogram, const Prismoda::PropertySheet* sheet)
    {
        // One program text holds both stages, under VERTEX and FRAGMENT, so a single slot is
        // filled and the others stay null.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        device->SetShaders(programs, params, sheet);
    }


    // A quad chunk covering pixels [x, x + width) x [y, y + height) of the
    // frame, sampling texture from (0, 0) to (uMax, vMax): the whole of it by default.
    void DrawTexturedQuad(TextureID texture, int x, int y, int width, int height, float uMax = 1.0f,
                          float vMax = 1.0f)
    {
        // The sheet must hold the texture before UseProgram hands it to SetShaders. A later quad
        // overwrites the same property.
        sheet.GetOrCreateTextureProperty(FastPropertyName("_MainTex")).texEnv->SetTexture(texture, kTexDim2D, nullptr,
                                                                                     nullptr);
        UseProgram(textured, &sheet);
        // Pixel edges map linearly to clip space: 0 gives -1, kWidth / 2 gives 0 and kWidth gives
        // 1. The shader still multiplies by glstate_matrix_mvp, so the quad lands on these pixels
        // only while that matrix is the identity.
        const auto clipX = [](int px) { return float(px) * 2.0f / float(kWidth) - 1.0f; };
        const auto clipY = [](int py) { return float(py) * 2.0f / float(kHeight) - 1.0f; };
        DynamicVBO& chunk = device->GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        // Four vertices and no indices. A failure returns from this helper only; the calling test
        // goes on.
        ASSERT_TRUE(chunk.GetChunk(channels.GetSourceMap(), 4, 0, DynamicVBO::kDrawQuads, &vertices, &indices));
        TexturedVertex* corner = static_cast<TexturedVertex*>(vertices);
        // The corners go round the rectangle from its lower left. v grows with y, so the first row
        // of the texture data ends up at the bottom of the GL frame.
        corner[0] = {clipX(x), clipY(y), 0.5f, 0.0f, 0.0f};
        corner[1] = {clipX(x + width), clipY(y), 0.5f, uMax, 0.0f};
        corner[2] = {clipX(x + width), clipY(y + height), 0.5f, uMax, vMax};
        corner[3] = {clipX(x), clipY(y + height), 0.5f, 0.0f, vMax};
        // The chunk is handed back with the counts actually written, before it is drawn.
        chunk.ReleaseChunk(4, 0);
        chunk.DrawChunk(channels);
    }

    TextureID NewTexture(int width, int height, int format, const std::vector<std::uint8_t>& data, int mipCount)
    {
        const TextureID texture = device->CreateTextureID();
        device->UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), width, height, format, mipCount, 0,
                                0);
        // Nearest filtering keeps texels unblended, so colours can be compared exactly. Mipmaps
        // are switched on only if more than one level was uploaded.
        device->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, mipCount > 1);
        return texture;
    }

    void BeginFrame(const float background[4])
    {
        // DrawTexturedQuad's conversion assumes exactly this viewport.
        device->SetViewport(0, 0, kWidth, kHeight);
        device->Clear(kGfxClearAll, background, 1.0f, 0);
        SetPlainStates();
    }

    // Both are created in SetUp and owned by the fixture until TearDown.
    Prismoda::SubProgram* textured = nullptr;
    Prismoda::SubProgram* colored = nullptr;
    Prismoda::PropertySheet sheet;
    ChannelAssigns channels;
};
} // namespace headless_gles20
