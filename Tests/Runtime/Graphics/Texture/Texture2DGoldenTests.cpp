// Texture2D objects uploaded through the OpenGL ES 2.0 device on the headless
// display and drawn on quads, read back and compared with golden PNGs: a
// 100 x 60 texture as its scaled copy (main ID) and its padded copy (the ID
// the render loops bind, sampled over the used part), and PVRTC textures of
// 4 and 2 bits per pixel, which Mesa cannot sample and the device decodes.
#include <cmath>
#include <cstring>

#include "DataTools/PVRTCEncoder/PVRTCEncoder.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Graphics/PVRTCDecompressor.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Runtime/GfxDevice/opengles20/TexturedQuadGLES20Fixture.h"

namespace
{
using namespace headless_gles20;

class Texture2DGoldenTest : public TexturedQuadGLES20Test
{
protected:
    void TearDown() override
    {
        for (Texture2D* texture : made)
            DestroyEngineObject(texture);
        TexturedQuadGLES20Test::TearDown();
    }

    Texture2D& MakeTexture(int width, int height, int format)
    {
        Texture2D* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(width, height, format, 0, 1));
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        made.push_back(texture);
        return *texture;
    }

    std::vector<Texture2D*> made;
};

// Width x height RGBA 32: rings around the centre over a red-green gradient,
// a dark frame one pixel wide (so the padding's repeated edges show).
std::vector<std::uint8_t> RingsPicture(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = pixels.data() + (std::size_t(y) * width + x) * 4;
            const float dx = float(x) - float(width) / 2.0f;
            const float dy = float(y) - float(height) / 2.0f;
            const bool ring = (int(std::sqrt(dx * dx + dy * dy)) / 6) % 2 == 0;
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            pixel[0] = frame ? 20 : std::uint8_t(x * 255 / (width - 1));
            pixel[1] = frame ? 20 : std::uint8_t(y * 255 / (height - 1));
            pixel[2] = frame ? 90 : ring ? 230 : 40;
            pixel[3] = 255;
        }
    return pixels;
}

// 32 x 32 PVRTC 2 bits per pixel, opaque, 4 x 8 blocks of 8 x 4 pixels: the
// colours of each block step along a hue circle, its modulation bits a
// diagonal stripe in direct mode.
std::vector<std::uint8_t> StripedPVRTC2()
{
    const int blocksX = 4;
    const int blocksY = 8;
    std::vector<std::uint8_t> data(blocksX * blocksY * 8);
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            const int step = bx + by * blocksX;
            std::uint32_t modulation = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                    if (((x + y + step) / 2) % 2 == 0)
                        modulation |= 1u << (y * 8 + x);
            const std::uint32_t r = std::uint32_t(step * 3) & 31, g = std::uint32_t(31 - step) & 31;
            const std::uint32_t colorA = 0x8000u | r << 10 | g << 5 | (std::uint32_t(step / 3) & 15) << 1;
            const std::uint32_t colorB = 0x8000u | (31 - r) << 10 | 28u << 5 | (std::uint32_t(step) & 31);
            const std::uint32_t colors = colorA | colorB << 16;
            std::uint8_t* block = data.data() + std::size_t(PVRTCBlockIndex(bx, by, blocksX, blocksY)) * 8;
            for (int i = 0; i < 4; ++i)
            {
                block[i] = std::uint8_t(modulation >> (8 * i));
                block[4 + i] = std::uint8_t(colors >> (8 * i));
            }
        }
    return data;
}
} // namespace

TEST_F(Texture2DGoldenTest, NonPowerOfTwoAndPVRTCTexturesDrawnOnQuads)
{
    const float background[4] = {0.1f, 0.1f, 0.12f, 1.0f};
    BeginFrame(background);

    Texture2D& rings = MakeTexture(100, 60, kTexFormatRGBA32);
    const std::vector<std::uint8_t> picture = RingsPicture(100, 60);
    std::memcpy(rings.GetRawImageData(), picture.data(), picture.size());
    rings.UploadTexture(false);
    ASSERT_TRUE(rings.IsSecondaryUploaded());

    Texture2D& pvrtc4 = MakeTexture(32, 32, kTexFormatPVRTC_RGB4);
    const std::vector<std::uint8_t> source = RingsPicture(32, 32);
    const std::vector<std::uint8_t> encoded = EncodePVRTCRGB4(source.data(), 32, 32);
    ASSERT_EQ(int(encoded.size()), pvrtc4.GetCompleteImageSize());
    std::memcpy(pvrtc4.GetRawImageData(), encoded.data(), encoded.size());
    pvrtc4.UploadTexture(false);

    Texture2D& pvrtc2 = MakeTexture(32, 32, kTexFormatPVRTC_RGB2);
    const std::vector<std::uint8_t> striped = StripedPVRTC2();
    ASSERT_EQ(int(striped.size()), pvrtc2.GetCompleteImageSize());
    std::memcpy(pvrtc2.GetRawImageData(), striped.data(), striped.size());
    pvrtc2.UploadTexture(false);

    // The scaled copy fills its quad; the padded copy is sampled over the 100 x 60 it holds.
    DrawTexturedQuad(rings.GetMainTextureID(), 2, 34, 44, 28);
    DrawTexturedQuad(rings.GetTextureID(), 50, 34, 44, 28, 100.0f / 128.0f, 60.0f / 64.0f);
    DrawTexturedQuad(pvrtc4.GetTextureID(), 8, 2, 30, 30);
    DrawTexturedQuad(pvrtc2.GetTextureID(), 56, 2, 30, 30);
    ExpectFrameMatchesGolden("Texture2DQuads");
}
