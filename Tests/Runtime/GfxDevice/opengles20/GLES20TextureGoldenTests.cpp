// Frames of textured quads on the headless display, read back into an image
// and compared with golden PNGs: textures uploaded through the device (RGBA
// 32 with mip levels, ARGB 32 converted, DXT1 and ETC1 as they are) and a
// frame drawn into a render texture, then onto the screen. The quads are
// dynamic quad chunks of position and texture coordinates.
#include <vector>

#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles20/TexturedQuadGLES20Fixture.h"

namespace
{
using namespace headless_gles20;

using GLES20TextureGoldenTest = TexturedQuadGLES20Test;

void AppendPixel(std::vector<std::uint8_t>& data, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    data.insert(data.end(), {a, b, c, d});
}

// 16 x 16 RGBA 32 with five levels: a checker of orange and white, then one
// flat colour per level (green, blue, yellow, magenta), so the quad's size shows the level drawn.
std::vector<std::uint8_t> MipMappedRGBA32()
{
    std::vector<std::uint8_t> data;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            if (((x / 4) + (y / 4)) % 2 == 0)
                AppendPixel(data, 240, 120, 20, 255);
            else
                AppendPixel(data, 250, 250, 250, 255);
        }
    const std::uint8_t levelColors[4][4] = {{30, 200, 60, 255}, {40, 80, 230, 255}, {240, 220, 30, 255}, {220, 40, 200, 255}};
    for (int level = 1; level < 5; ++level)
        for (int i = 0; i < (16 >> level) * (16 >> level); ++i)
            AppendPixel(data, levelColors[level - 1][0], levelColors[level - 1][1], levelColors[level - 1][2],
                        levelColors[level - 1][3]);
    return data;
}

// 8 x 8 ARGB 32: red rising to the right, green rising upwards, blue 160.
std::vector<std::uint8_t> GradientARGB32()
{
    std::vector<std::uint8_t> data;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            AppendPixel(data, 255, std::uint8_t(x * 36), std::uint8_t(y * 36), 160);
    return data;
}

// 8 x 8 DXT1: four 4-colour blocks, two 5-6-5 end colours each and a 2-bit
// index per pixel (row bytes, low bits first).
std::vector<std::uint8_t> DXT1Blocks()
{
    struct Block
    {
        std::uint16_t color0, color1;
        std::uint8_t rows[4];
    };
    const Block blocks[4] = {
        {0xF800, 0x001F, {0x78, 0x78, 0x78, 0x78}}, // red to blue across each row
        {0x07E0, 0x0000, {0x00, 0xAA, 0xFF, 0x55}}, // green to black down the rows
        {0xFFFF, 0x8010, {0x44, 0x11, 0x44, 0x11}}, // white and purple stripes
        {0xFFE0, 0x0410, {0x1B, 0x6C, 0xB1, 0xC6}}, // yellow and teal diagonals
    };
    std::vector<std::uint8_t> data;
    for (const Block& block : blocks)
    {
        data.insert(data.end(), {std::uint8_t(block.color0), std::uint8_t(block.color0 >> 8), std::uint8_t(block.color1),
                                 std::uint8_t(block.color1 >> 8)});
        data.insert(data.end(), block.rows, block.rows + 4);
    }
    return data;
}

// 8 x 8 ETC1: four blocks in individual mode, two 4-bit base colours per
// block (side by side, or stacked with the flip bit), a modifier table each
// and per-pixel modifier indices (a most and a least significant bit plane,
// pixel (x, y) at bit x * 4 + y).
std::vector<std::uint8_t> ETC1Blocks()
{
    struct Block
    {
        std::uint8_t r1, g1, b1, r2, g2, b2;
        std::uint8_t table1, table2;
        bool flip;
        std::uint16_t msb, lsb;
    };
    const Block blocks[4] = {
        {14, 2, 2, 2, 2, 14, 0, 0, false, 0x0000, 0x0000},
        {2, 12, 3, 13, 13, 13, 3, 5, true, 0x0F0F, 0x3333},
        {8, 8, 8, 4, 4, 4, 7, 7, false, 0xFF00, 0x00FF},
        {12, 6, 1, 1, 6, 12, 2, 6, true, 0xA5A5, 0x5A5A},
    };
    std::vector<std::uint8_t> data;
    for (const Block& b : blocks)
    {
        data.push_back(std::uint8_t(b.r1 << 4 | b.r2));
        data.push_back(std::uint8_t(b.g1 << 4 | b.g2));
        data.push_back(std::uint8_t(b.b1 << 4 | b.b2));
        data.push_back(std::uint8_t(b.table1 << 5 | b.table2 << 2 | (b.flip ? 1 : 0)));
        data.insert(data.end(), {std::uint8_t(b.msb >> 8), std::uint8_t(b.msb), std::uint8_t(b.lsb >> 8),
                                 std::uint8_t(b.lsb)});
    }
    return data;
}

TEST_F(GLES20TextureGoldenTest, QuadsOfMipMappedConvertedAndCompressedTextures)
{
    ASSERT_TRUE(GetDeviceCapabilities().supportsTextureFormat[kTexFormatDXT1]) << "S3TC on Mesa";
    ASSERT_TRUE(GetDeviceCapabilities().supportsTextureFormat[kTexFormatETC_RGB4]) << "ETC1 on Mesa";
    const float background[4] = {0.12f, 0.12f, 0.16f, 1.0f};
    BeginFrame(background);

    const TextureID mips = NewTexture(16, 16, kTexFormatRGBA32, MipMappedRGBA32(), 5);
    const TextureID argb = NewTexture(8, 8, kTexFormatARGB32, GradientARGB32(), 1);
    const TextureID dxt1 = NewTexture(8, 8, kTexFormatDXT1, DXT1Blocks(), 1);
    const TextureID etc1 = NewTexture(8, 8, kTexFormatETC_RGB4, ETC1Blocks(), 1);

    // The mip chain at 16, 8 and 4 pixels: levels 0, 1 and 2.
    DrawTexturedQuad(mips, 4, 40, 16, 16);
    DrawTexturedQuad(mips, 24, 44, 8, 8);
    DrawTexturedQuad(mips, 36, 46, 4, 4);
    // The others twice their size, nearest filtered.
    DrawTexturedQuad(argb, 48, 40, 16, 16);
    DrawTexturedQuad(dxt1, 4, 8, 16, 16);
    DrawTexturedQuad(etc1, 28, 8, 16, 16);

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    EXPECT_EQ(log.Console().find("WARNING"), std::string::npos) << "nothing is decoded in software on Mesa";
    ExpectFrameMatchesGolden("TexturedQuads", kReadIntoImage);
    for (TextureID texture : {mips, argb, dxt1, etc1})
        device->DeleteTexture(texture);
}

void DrawColoredTriangle(GfxDevice& device, float x0, float y0, float x1, float y1, float x2, float y2,
                         const float color[4])
{
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateColor(color[0], color[1], color[2], color[3]);
    device.ImmediateVertex(x0, y0, 0.5f);
    device.ImmediateVertex(x1, y1, 0.5f);
    device.ImmediateVertex(x2, y2, 0.5f);
    device.ImmediateEnd();
}

TEST_F(GLES20TextureGoldenTest, AFrameDrawnIntoARenderTextureThenOntoTheScreen)
{
    const int size = 32;
    const TextureID target = device->CreateTextureID();
    RenderSurfaceBase* color = device->CreateRenderColorSurface(target, size, size, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(0, size, size, 2, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);

    // Into the render texture: a teal clear, a scissored panel and a triangle.
    device->SetRenderTargets(1, &color, depth, 0);
    device->SetViewport(0, 0, size, size);
    const float teal[4] = {0.1f, 0.45f, 0.5f, 1.0f};
    const float panel[4] = {0.95f, 0.9f, 0.3f, 1.0f};
    device->Clear(kGfxClearAll, teal, 1.0f, 0);
    device->SetScissorRect(2, 20, 10, 10);
    device->Clear(kGfxClearColor, panel, 1.0f, 0);
    device->DisableScissor();
    SetPlainStates();
    UseProgram(colored, nullptr);
    const float red[4] = {0.9f, 0.2f, 0.15f, 1.0f};
    DrawColoredTriangle(*device, -0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.7f, red);

    // Back on the screen: the texture at its size and, through a screen copy, a second one.
    device->SetRenderTargets(0, nullptr, nullptr, 0);
    EXPECT_EQ(GetActiveColorSurfaceGLES20(), nullptr);
    const float background[4] = {0.15f, 0.12f, 0.2f, 1.0f};
    BeginFrame(background);
    DrawTexturedQuad(target, 8, 16, size, size);

    const TextureID copy = device->CreateTextureID();
    RenderSurfaceBase* copyColor = device->CreateRenderColorSurface(copy, size, size, 1, kTexDim2D, kRTFormatARGB32, 0);
    ASSERT_NE(copyColor, nullptr);
    device->GrabIntoRenderTexture(copyColor, nullptr, 8, 16, size, size);
    DrawTexturedQuad(copy, 52, 24, size, size);

    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    ExpectFrameMatchesGolden("RenderTextureOnScreen", kReadIntoImage);
    device->DestroyRenderSurface(copyColor);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
}
} // namespace
