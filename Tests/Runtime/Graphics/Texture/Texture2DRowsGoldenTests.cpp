// Texture2D objects of odd and even widths uploaded through the real OpenGL
// ES 2.0 and ES 1.1 devices on the headless display and drawn one texel to
// one pixel: every pixel read back must be the texel put there, so a row
// read with the wrong length (a stride, an unpack alignment, a padded copy
// or a read-back computing rows from another width) shows at once. RGBA 32,
// RGB 24, Alpha 8 and ARGB 32 (converted on upload), power-of-two sizes
// beside widths that are neither a power of two nor a multiple of four,
// with and without mip maps; then one frame of them against a golden PNG,
// the same for both devices.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Runtime/GfxDevice/opengles20/TexturedQuadGLES20Fixture.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
const int kFrameWidth = 288;
const int kFrameHeight = 160;

// The texel at (x, y), as RGBA: every channel changes along both axes, so a
// row starting a few texels early or late reads other values.
void Texel(int x, int y, std::uint8_t out[4])
{
    out[0] = std::uint8_t(x);
    out[1] = std::uint8_t(y * 5 + x / 256 * 128);
    out[2] = std::uint8_t(x * 3 + y * 11);
    out[3] = std::uint8_t(255 - (x * 7 + y * 13) % 200);
}

// The texel in the texture format's bytes.
void StoreTexel(int format, const std::uint8_t rgba[4], std::uint8_t* out)
{
    switch (format)
    {
    case kTexFormatAlpha8: out[0] = rgba[3]; break;
    case kTexFormatRGB24: std::memcpy(out, rgba, 3); break;
    case kTexFormatARGB32: out[0] = rgba[3], out[1] = rgba[0], out[2] = rgba[1], out[3] = rgba[2]; break;
    default: std::memcpy(out, rgba, 4); break;
    }
}

// What the frame holds where the texel lands: Alpha 8 samples as black with
// its alpha (a shader's sample, and the combiner's texture source alike);
// RGB 24 is opaque.
void ExpectedPixel(int format, const std::uint8_t rgba[4], std::uint8_t out[4])
{
    std::memcpy(out, rgba, 4);
    if (format == kTexFormatAlpha8)
        out[0] = out[1] = out[2] = 0;
    if (format == kTexFormatRGB24)
        out[3] = 255;
}

struct SizeCase
{
    int format;
    int width;
    int height;
    bool mipMap;
};

const SizeCase kSizeCases[] = {
    {kTexFormatRGBA32, 256, 64, false}, {kTexFormatRGBA32, 280, 44, false}, {kTexFormatRGBA32, 280, 44, true},
    {kTexFormatRGBA32, 30, 7, false},   {kTexFormatRGBA32, 3, 5, false},    {kTexFormatRGB24, 280, 44, false},
    {kTexFormatRGB24, 30, 7, true},     {kTexFormatRGB24, 3, 5, false},     {kTexFormatRGB24, 64, 16, false},
    {kTexFormatAlpha8, 280, 44, false}, {kTexFormatAlpha8, 30, 7, false},   {kTexFormatAlpha8, 3, 5, true},
    {kTexFormatARGB32, 30, 7, false},   {kTexFormatARGB32, 280, 44, true},
};

std::string Describe(const SizeCase& c)
{
    char text[64];
    std::snprintf(text, sizeof(text), "format %d, %d x %d%s", c.format, c.width, c.height,
                  c.mipMap ? ", mip mapped" : "");
    return text;
}

// A quad's corners in pixels and its texture coordinates.
struct PixelQuad
{
    int x, y, width, height;
    float uMax, vMax;
};

// One device on its own headless context, the frame cleared to black and
// transparent; each subclass draws a textured quad its own way.
class DeviceUnderTest
{
public:
    virtual ~DeviceUnderTest() = default;
    virtual void DrawQuad(TextureID texture, const PixelQuad& quad) = 0;
    virtual void SetBlending(bool on) = 0;
    GfxDevice& Device() { return *device; }

    void Clear()
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        device->SetViewport(0, 0, kFrameWidth, kFrameHeight);
        device->Clear(kGfxClearAll, black, 1.0f, 0);
    }

protected:
    static float ClipX(int px) { return float(px) * 2.0f / float(kFrameWidth) - 1.0f; }
    static float ClipY(int py) { return float(py) * 2.0f / float(kFrameHeight) - 1.0f; }

    void SetPlainStates()
    {
        GfxDepthState depth;
        depth.depthFunc = kFuncAlways;
        device->SetDepthState(device->CreateDepthState(depth));
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(raster));
        SetBlending(false);
    }

    void SetBlendStateFor(bool on)
    {
        GfxBlendState blend;
        if (on)
        {
            blend.srcBlend = kBlendSrcAlpha;
            blend.dstBlend = kBlendOneMinusSrcAlpha;
        }
        device->SetBlendState(device->CreateBlendState(blend), 0.0f);
    }

    HeadlessDisplay display;
    std::unique_ptr<GfxDevice> device;
};

// ES 2.0: the shader samples _MainTex at texture coordinate 0.
class GLES20UnderTest : public DeviceUnderTest
{
public:
    GLES20UnderTest()
    {
        if (display.CreateContext(kFrameWidth, kFrameHeight, GfxDisplay::kRequestGLES20) != GfxDisplay::kContextGLES20)
            return;
        functions = MakeRealGLES20Functions(&display);
        SetGLES20Functions(&functions);
        device.reset(CreateGfxDeviceGLES20(display));
        SetGfxDevice(device.get());
        Prismoda::ShaderErrors errors;
        program.SetGpuProgram(device->CreateGpuProgram(&program, headless_gles20::kTexturedProgram, errors));
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        SetPlainStates();
    }
    ~GLES20UnderTest() override
    {
        ClearFixedFunctionProgramCacheGLES20();
        SetGfxDevice(nullptr);
        device.reset();
        SetGLES20Functions(nullptr);
        display.Destroy();
    }
    bool Ready() const { return device != nullptr && program.GetGpuProgram() != nullptr; }
    void SetBlending(bool on) override { SetBlendStateFor(on); }

    void DrawQuad(TextureID texture, const PixelQuad& quad) override
    {
        sheet.GetOrCreateTextureProperty(FastPropertyName("_MainTex"))
            .texEnv->SetTexture(texture, kTexDim2D, nullptr, nullptr);
        GpuProgram* programs[kShaderTypeCount] = {nullptr, program.GetGpuProgram(), nullptr};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        device->SetShaders(programs, params, &sheet);
        DynamicVBO& chunk = device->GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(chunk.GetChunk(channels.GetSourceMap(), 4, 0, DynamicVBO::kDrawQuads, &vertices, &indices));
        headless_gles20::TexturedVertex* corner = static_cast<headless_gles20::TexturedVertex*>(vertices);
        const float x0 = ClipX(quad.x), x1 = ClipX(quad.x + quad.width);
        const float y0 = ClipY(quad.y), y1 = ClipY(quad.y + quad.height);
        corner[0] = {x0, y0, 0.5f, 0.0f, 0.0f};
        corner[1] = {x1, y0, 0.5f, quad.uMax, 0.0f};
        corner[2] = {x1, y1, 0.5f, quad.uMax, quad.vMax};
        corner[3] = {x0, y1, 0.5f, 0.0f, quad.vMax};
        chunk.ReleaseChunk(4, 0);
        chunk.DrawChunk(channels);
    }

private:
    GLES20Functions functions;
    Prismoda::SubProgram program;
    Prismoda::PropertySheet sheet;
    ChannelAssigns channels;
};

// ES 1.1: fixed function, the texture modulated by a white vertex colour.
class GLESUnderTest : public DeviceUnderTest
{
public:
    GLESUnderTest()
    {
        if (display.CreateContext(kFrameWidth, kFrameHeight, GfxDisplay::kRequestGLES11) != GfxDisplay::kContextGLES11)
            return;
        functions = MakeRealGLESFunctions(&display);
        SetGLESFunctions(&functions);
        GfxDeviceGLES* gles = CreateGfxDeviceGLES(display);
        device.reset(gles);
        SetGfxDevice(device.get());
        const Matrix4x4f identity;
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetFFLighting(false, false, 0);
        SetPlainStates();
    }
    ~GLESUnderTest() override
    {
        SetGfxDevice(nullptr);
        device.reset();
        SetGLESFunctions(nullptr);
        display.Destroy();
    }
    bool Ready() const { return device != nullptr; }
    void SetBlending(bool on) override { SetBlendStateFor(on); }

    void DrawQuad(TextureID texture, const PixelQuad& quad) override
    {
        // Texture times primary colour, for colour and alpha.
        const std::uint32_t modulate = std::uint32_t(3 | (1 << 8) | (1 << 16) | (1 << 24));
        GfxDeviceGLES& gles = static_cast<GfxDeviceGLES&>(*device);
        gles.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
        gles.ApplyTextureCombinerWords(0, modulate, modulate);
        const float x0 = ClipX(quad.x), x1 = ClipX(quad.x + quad.width);
        const float y0 = ClipY(quad.y), y1 = ClipY(quad.y + quad.height);
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
        device->ImmediateTexCoordAll(0.0f, 0.0f, 0.0f);
        device->ImmediateVertex(x0, y0, 0.0f);
        device->ImmediateTexCoordAll(0.0f, quad.vMax, 0.0f);
        device->ImmediateVertex(x0, y1, 0.0f);
        device->ImmediateTexCoordAll(quad.uMax, quad.vMax, 0.0f);
        device->ImmediateVertex(x1, y1, 0.0f);
        device->ImmediateTexCoordAll(quad.uMax, 0.0f, 0.0f);
        device->ImmediateVertex(x1, y0, 0.0f);
        device->ImmediateEnd();
    }

private:
    GLESFunctions functions;
};

class Texture2DRowsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.Create("texture-rows")); }
    // The textures go while their device is still there.
    void TearDown() override
    {
        for (Texture2D* texture : made)
            DestroyEngineObject(texture);
        under.reset();
        GetDeviceCapabilities() = DeviceCapabilities();
    }

    // A registered texture holding the texel pattern, uploaded to the installed device.
    Texture2D& MakeTexture(const SizeCase& c)
    {
        Texture2D* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(c.width, c.height, c.format, c.mipMap ? Texture2D::kMipmapMask : 0, 1));
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        ImageReference level0;
        EXPECT_TRUE(texture->GetWriteImageReference(&level0, 0, 0));
        const int bytes = GetBytesPerPixel(c.format);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                std::uint8_t rgba[4];
                Texel(x, y, rgba);
                StoreTexel(c.format, rgba, level0.GetRowPtr(y) + x * bytes);
            }
        texture->UpdateImageData();
        made.push_back(texture);
        return *texture;
    }

    // The texture drawn texel for pixel with its bottom-left corner at (x, y).
    static void DrawOneToOne(DeviceUnderTest& under, Texture2D& texture, int x, int y)
    {
        const PixelQuad quad = {x,
                                y,
                                texture.GetDataWidth(),
                                texture.GetDataHeight(),
                                float(texture.GetDataWidth()) / float(texture.GetGLWidth()),
                                float(texture.GetDataHeight()) / float(texture.GetGLHeight())};
        under.DrawQuad(texture.GetTextureID(), quad);
    }

    // Every case alone on a cleared frame: the pixels read back are the texels.
    void ExpectEveryCaseDrawnTexelForPixel(DeviceUnderTest& under)
    {
        for (const SizeCase& c : kSizeCases)
        {
            SCOPED_TRACE(Describe(c));
            under.Clear();
            Texture2D& texture = MakeTexture(c);
            DrawOneToOne(under, texture, 0, 0);
            Image frame(kFrameWidth, kFrameHeight, kTexFormatRGBA32);
            ASSERT_TRUE(under.Device().ReadbackImage(frame, 0, 0, kFrameWidth, kFrameHeight, 0, 0));
            int wrong = 0;
            std::string first;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                {
                    std::uint8_t rgba[4], expected[4];
                    Texel(x, y, rgba);
                    ExpectedPixel(c.format, rgba, expected);
                    const std::uint8_t* got = frame.GetRowPtr(y) + x * 4;
                    if (std::memcmp(got, expected, 4) == 0)
                        continue;
                    if (wrong++ == 0)
                    {
                        char text[160];
                        std::snprintf(text, sizeof(text), "(%d, %d): %d %d %d %d, not %d %d %d %d", x, y, got[0],
                                      got[1], got[2], got[3], expected[0], expected[1], expected[2], expected[3]);
                        first = text;
                    }
                }
            EXPECT_EQ(wrong, 0) << "first wrong pixel " << first;
        }
    }

    // The wide cases and the small odd ones in one frame, blended over a grey
    // field so Alpha 8 shows, against Golden/<name>.png.
    void ExpectGoldenFrame(DeviceUnderTest& under, const char* name)
    {
        under.Clear();
        const float grey[4] = {0.45f, 0.5f, 0.55f, 1.0f};
        under.Device().Clear(kGfxClearAll, grey, 1.0f, 0);
        under.SetBlending(true);
        const struct
        {
            SizeCase size;
            int x, y;
        } placed[] = {
            {{kTexFormatAlpha8, 280, 44, false}, 4, 2},  {{kTexFormatRGB24, 280, 44, false}, 4, 48},
            {{kTexFormatRGBA32, 280, 44, false}, 4, 94}, {{kTexFormatRGBA32, 30, 7, false}, 4, 144},
            {{kTexFormatRGB24, 30, 7, false}, 40, 144},  {{kTexFormatRGBA32, 3, 5, false}, 76, 144},
            {{kTexFormatAlpha8, 3, 5, false}, 84, 144},
        };
        for (const auto& p : placed)
            DrawOneToOne(under, MakeTexture(p.size), p.x, p.y);
        under.SetBlending(false);
        Image frame(kFrameWidth, kFrameHeight, kTexFormatRGBA32);
        ASSERT_TRUE(under.Device().CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.GetImageData()));
        ExpectImageMatchesGolden(frame, std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/" + name + ".png",
                                 folder.Path());
    }

    LogCapture log;
    TemporaryFolder folder;
    std::unique_ptr<DeviceUnderTest> under;
    std::vector<Texture2D*> made;
};
} // namespace

TEST_F(Texture2DRowsTest, EveryWidthAndFormatDrawsTexelForPixelOnTheES20Device)
{
    GLES20UnderTest* device = new GLES20UnderTest();
    under.reset(device);
    ASSERT_TRUE(device->Ready());
    ExpectEveryCaseDrawnTexelForPixel(*device);
    ExpectGoldenFrame(*device, "Texture2DRows");
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
}

TEST_F(Texture2DRowsTest, EveryWidthAndFormatDrawsTexelForPixelOnTheES11Device)
{
    GLESUnderTest* device = new GLESUnderTest();
    under.reset(device);
    ASSERT_TRUE(device->Ready());
    ExpectEveryCaseDrawnTexelForPixel(*device);
    ExpectGoldenFrame(*device, "Texture2DRows");
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
}
