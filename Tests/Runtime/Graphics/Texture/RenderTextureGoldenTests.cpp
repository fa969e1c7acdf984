// Render textures on the OpenGL ES 2.0 device of the headless display: one
// made the target, cleared and drawn into, then drawn on the back buffer;
// another grabbed from the back buffer with a rectangle partly outside it,
// then drawn beside; compared with a golden PNG. And the built-in textures
// made on that device.
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Tests/Runtime/GfxDevice/opengles20/TexturedQuadGLES20Fixture.h"

namespace
{
using namespace headless_gles20;

class WholeFrameQuery : public NullRenderManagerQuery
{
public:
    PixelRect GetWindowRect() override { return PixelRect{0, 0, kWidth, kHeight}; }
};

class RenderTextureGoldenTest : public TexturedQuadGLES20Test
{
protected:
    void SetUp() override
    {
        TexturedQuadGLES20Test::SetUp();
        SetRenderManagerQuery(&query);
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        for (RenderTexture* texture : made)
            DestroyEngineObject(texture);
        SetRenderManagerQuery(nullptr);
        TexturedQuadGLES20Test::TearDown();
    }

    RenderTexture& MakeTarget(int width, int height)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(
            CreateObjectFromClassID(kRenderTextureClassID, 0, kMemBaseObject, kCreateAndRegister));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetDepthFormat(0);
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->FinishLoad(4);
        made.push_back(texture);
        return *texture;
    }

    // 8 x 8 RGBA 32: four coloured quadrants.
    TextureID QuadrantTexture()
    {
        std::vector<std::uint8_t> pixels(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                std::uint8_t* pixel = pixels.data() + (y * 8 + x) * 4;
                pixel[0] = x < 4 ? 230 : 30;
                pixel[1] = y < 4 ? 200 : 60;
                pixel[2] = (x < 4) == (y < 4) ? 40 : 220;
                pixel[3] = 255;
            }
        return NewTexture(8, 8, kTexFormatRGBA32, pixels, 1);
    }

    WholeFrameQuery query;
    std::vector<RenderTexture*> made;
};
} // namespace

TEST_F(RenderTextureGoldenTest, ATextureDrawnIntoAndOneGrabbedFromTheBackBuffer)
{
    const float background[4] = {0.1f, 0.1f, 0.12f, 1.0f};
    BeginFrame(background);
    const TextureID quadrants = QuadrantTexture();

    // Drawn into: cleared teal, the quadrants over its left half.
    RenderTexture& target = MakeTarget(32, 32);
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    ASSERT_TRUE(target.IsCreated());
    const float teal[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    device->Clear(kGfxClearAll, teal, 1.0f, 0);
    SetPlainStates();
    DrawTexturedQuad(quadrants, 0, 0, kWidth / 2, kHeight);

    // Back on the back buffer (its viewport the window): the quadrants, then the target.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    SetPlainStates();
    DrawTexturedQuad(quadrants, 4, 36, 24, 24);
    DrawTexturedQuad(target.GetTextureID(), 4, 4, 28, 28);

    // Grabbed from x -8: the rectangle starts at 0 and is 8 narrower.
    RenderTexture& grabbed = MakeTarget(32, 32);
    grabbed.GrabPixels(-8, 32, 40, 32);
    ASSERT_TRUE(grabbed.IsCreated());
    DrawTexturedQuad(grabbed.GetTextureID(), 40, 4, 52, 52);
    ExpectFrameMatchesGolden("RenderTextureDrawnAndGrabbed");
}

// The built-in set made on the real device: the textures in the slots are
// device textures, drawn side by side (white, black, red, gray, bump, the
// grey ramp and the random rotations).
TEST_F(RenderTextureGoldenTest, TheBuiltInTexturesAreDeviceTextures)
{
    const float background[4] = {0.2f, 0.1f, 0.3f, 1.0f};
    BeginFrame(background);
    InitializeBuiltinTextures();
    const char* const names[] = {"white", "black", "red", "gray", "bump", "grayscaleRamp", "ovana_RandomRotation16"};
    int x = 2;
    for (const char* name : names)
    {
        int slot = 0;
        ASSERT_TRUE(IsBuiltinTexEnvParam(name, slot)) << name;
        const TextureID texture = Prismoda::GetBuiltinTexEnv(slot).GetTextureID();
        ASSERT_GT(texture, 0) << name;
        DrawTexturedQuad(texture, x, 20, 12, 24);
        x += 13;
    }
    ExpectFrameMatchesGolden("BuiltinTextures");
}
