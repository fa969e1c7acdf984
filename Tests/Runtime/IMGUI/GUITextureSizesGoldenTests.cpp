// Textures of sizes that are not powers of two drawn by the real player's GUI
// texture drawing (the path of Graphics.DrawTexture and GUI.DrawTexture) with
// its three built-in materials, on the OpenGL ES 2.0 device (the shaders'
// programs) and on the ES 1.1 device (their fixed-function stages), one
// texel to one pixel. Such a texture is stored padded to the next power of
// two; drawn right, every pixel is the texel put there, blended over a white
// frame. Then the frame against a golden PNG, the same for both devices.
// Then the same through materials of the game's fill, the particles' alpha
// blend and the halo shader, whose ES 2.0 programs read the texture through
// the unit's texture matrix as the fixed-function stages do. In processes of
// their own, since each starts the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoShaderSources.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIScreenQueries.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleMaterials.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Tests/Runtime/IMGUI/HeadlessGUIScreen.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
const int kTextureFrameWidth = 296;
const int kTextureFrameHeight = 160;
// Hidden and never saved, as the engine's own materials.
const int kHideAndDontSave = 13;

// The texel at (x, y) as RGBA: every channel changes along both axes, so a
// texture drawn over more than its stored part, or rows read with another
// length, shows other values.
void Texel(int x, int y, std::uint8_t out[4])
{
    out[0] = std::uint8_t(x);
    out[1] = std::uint8_t(y * 5 + x / 256 * 128);
    out[2] = std::uint8_t(x * 3 + y * 11);
    out[3] = std::uint8_t(255 - (x * 7 + y * 13) % 160);
}

enum GUIMaterial
{
    kBuiltinTextureMaterial, // Graphics.DrawTexture without a material
    kBlendMaterial,          // GUI.DrawTexture, alpha blended
    kBlitMaterial,           // GUI.DrawTexture, the texture's alpha ignored
};

struct Placed
{
    int format, width, height;
    GUIMaterial material;
    int x, y; // the rectangle's top-left corner in GUI pixels
};

const Placed kPlaced[] = {
    {kTexFormatRGBA32, 280, 44, kBuiltinTextureMaterial, 8, 4},
    {kTexFormatRGBA32, 280, 44, kBlendMaterial, 8, 52},
    {kTexFormatRGB24, 280, 44, kBlitMaterial, 8, 100},
    {kTexFormatRGBA32, 30, 7, kBuiltinTextureMaterial, 8, 150},
    {kTexFormatRGB24, 30, 7, kBlendMaterial, 44, 150},
    {kTexFormatAlpha8, 30, 7, kBuiltinTextureMaterial, 80, 150},
    {kTexFormatRGBA32, 3, 5, kBlendMaterial, 116, 150},
    {kTexFormatAlpha8, 3, 5, kBlitMaterial, 125, 150},
    {kTexFormatRGBA32, 16, 8, kBlendMaterial, 134, 150},
};

// Any record with a format, a size and a place.
template <class Rect>
Texture2D* MakeTexture(const Rect& p)
{
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    Check(texture->InitTexture(p.width, p.height, p.format, 0, 1), "the texture is made");
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    ImageReference level;
    Check(texture->GetWriteImageReference(&level, 0, 0), "its pixels are there");
    const int bytes = GetBytesPerPixel(p.format);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            std::uint8_t rgba[4];
            Texel(x, y, rgba);
            std::uint8_t* out = level.GetRowPtr(y) + x * bytes;
            if (p.format == kTexFormatAlpha8)
                out[0] = rgba[3];
            else
                std::memcpy(out, rgba, std::size_t(bytes));
        }
    texture->UploadTexture(false);
    return texture;
}

Material* MaterialFor(GUIMaterial material)
{
    switch (material)
    {
    case kBlendMaterial: return GetGUIBlendMaterial();
    case kBlitMaterial: return GetGUIBlitMaterial();
    default: return nullptr;
    }
}

// The frame's colour where the texel lands, over white: an Alpha 8 texel is
// black of its alpha; the blit material keeps the colour and drops the alpha.
void ExpectedPixel(const Placed& p, const std::uint8_t rgba[4], float out[3])
{
    float colour[3] = {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f};
    float alpha = p.format == kTexFormatRGB24 ? 1.0f : rgba[3] / 255.0f;
    if (p.format == kTexFormatAlpha8)
        colour[0] = colour[1] = colour[2] = 0.0f;
    if (p.material == kBlitMaterial)
        alpha = 1.0f;
    for (int c = 0; c < 3; ++c)
        out[c] = 255.0f * (colour[c] * alpha + (1.0f - alpha));
}

// Counts the pixels of a rectangle more than two steps from what expected
// gives for the texel there; the first one is named, on standard error too
// (the scenario's process prints no test results).
template <class Rect, class Expected>
void ExpectRectangle(const Image& frame, const Rect& p, const std::string& what, Expected expected)
{
    int wrong = 0;
    std::string first;
    for (int ty = 0; ty < p.height; ++ty)
        for (int tx = 0; tx < p.width; ++tx)
        {
            float want[3];
            expected(tx, ty, want);
            // Texture row 0 is the rectangle's bottom row; the frame's rows count from the bottom.
            const int frameRow = kTextureFrameHeight - p.y - p.height + ty;
            const std::uint8_t* got = frame.GetRowPtr(frameRow) + (p.x + tx) * 4;
            bool close = true;
            for (int c = 0; c < 3; ++c)
                close = close && std::fabs(float(got[c]) - want[c]) <= 2.0f;
            if (close || wrong++ != 0)
                continue;
            char text[160];
            std::snprintf(text, sizeof(text), "texel (%d, %d): %d %d %d, not %.0f %.0f %.0f", tx, ty, got[0], got[1],
                          got[2], want[0], want[1], want[2]);
            first = text;
        }
    if (wrong != 0)
        std::fprintf(stderr, "%s, format %d, %d x %d: %d pixels wrong, first %s\n", what.c_str(), p.format, p.width,
                     p.height, wrong, first.c_str());
    EXPECT_EQ(wrong, 0) << what;
}

void ExpectTexelForPixel(const Image& frame)
{
    for (const Placed& p : kPlaced)
        ExpectRectangle(frame, p, "material " + std::to_string(int(p.material)), [&](int tx, int ty, float out[3]) {
            std::uint8_t rgba[4];
            Texel(tx, ty, rgba);
            ExpectedPixel(p, rgba, out);
        });
}

// The drawing runs as one OnGUI call of a repaint event.
void InOneRepaint(const std::function<void()>& draw)
{
    GUIFrameState& state = GetGUIState();
    NativeGUIEvent& event = state.GetEvent();
    event.type = kGUIRepaint;
    event.mousePosition = Vector2f(-100.0f, -100.0f);
    ObjectGUIState script;
    state.clipState.BeginOnGUI(event);
    state.BeginOnGUI(script);
    draw();
    state.EndOnGUI();
    state.clipState.EndOnGUI(event);
}

void ReadFrame(GfxDevice& device, Image& frame)
{
    Check(device.ReadbackImage(frame, 0, 0, kTextureFrameWidth, kTextureFrameHeight, 0, 0), "the frame reads back");
}

void DrawAndCompare(GfxDevice& device, const char* golden, const std::string& scratch)
{
    std::vector<Texture2D*> textures;
    for (const Placed& p : kPlaced)
        textures.push_back(MakeTexture(p));
    Check(GetGUIBlendMaterial() != nullptr && GetGUIBlitMaterial() != nullptr, "the GUI's materials are made");

    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    device.Clear(kGfxClearAll, white, 1.0f, 0);
    InOneRepaint([&] {
        for (std::size_t i = 0; i < textures.size(); ++i)
        {
            const Placed& p = kPlaced[i];
            DrawGUITexture(Rectf(float(p.x), float(p.y), float(p.width), float(p.height)), textures[i],
                           Rectf(0.0f, 0.0f, 1.0f, 1.0f), GUITextureBorders(), ColorRGBA8(255, 255, 255, 255),
                           MaterialFor(p.material));
        }
    });

    Image frame(kTextureFrameWidth, kTextureFrameHeight, kTexFormatRGBA32);
    ReadFrame(device, frame);
    ExpectTexelForPixel(frame);
    ExpectImageMatchesGolden(frame, std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/" + golden + ".png", scratch);
    for (Texture2D* texture : textures)
        DestroyEngineObject(texture);
}

// ---- The programs of our own shaders -----------------------------------------------------------
enum ProgramShader
{
    kFillShader,     // the HUD's fill bars
    kParticleShader, // particles, alpha blended
    kHaloShader,     // light halos, added
};

const struct
{
    const char* sourceFile;
    const char* textureProperty;
} kProgramShaders[] = {
    {"Game-Fill.prismoda", "_MainTex"},
    {"Particle-AlphaBlend.prismoda", "_MainTex"},
    {"Internal-Halo.prismoda", "_HaloFalloff"},
};

// The fill drawn: the bar colour below 0.45 of the rectangle's height, the
// clear back colour above; no texel centre lies near it.
const float kFillHeight = 0.45f;

struct ProgramPlaced
{
    ProgramShader shader;
    int format, width, height;
    int x, y;
};

const ProgramPlaced kProgramPlaced[] = {
    {kFillShader, kTexFormatRGBA32, 280, 44, 8, 4},
    {kParticleShader, kTexFormatRGBA32, 280, 44, 8, 52},
    {kHaloShader, kTexFormatAlpha8, 280, 44, 8, 100},
    {kFillShader, kTexFormatRGB24, 30, 7, 8, 150},
    {kParticleShader, kTexFormatRGBA32, 30, 7, 44, 150},
    {kHaloShader, kTexFormatRGBA32, 30, 7, 80, 150},
    {kParticleShader, kTexFormatRGB24, 3, 5, 116, 150},
    {kFillShader, kTexFormatRGBA32, 16, 8, 134, 150},
};

Material* MakeShaderMaterial(const char* file)
{
    for (int i = 0; i < kDemoShaderSourcesCount; ++i)
        if (std::strcmp(kDemoShaderSources[i].fileName, file) == 0)
        {
            Material* material = Material::CreateFromShaderSource(
                std::string(kDemoShaderSources[i].text, kDemoShaderSources[i].length), kHideAndDontSave);
            Check(material != nullptr, std::string("a material of ") + file);
            return material;
        }
    Fail(std::string("no shader source ") + file);
}

Material* MakeProgramMaterial(ProgramShader shader)
{
    Material* material = MakeShaderMaterial(kProgramShaders[shader].sourceFile);
    if (shader == kFillShader)
    {
        material->SetFloat(FastPropertyName("_Fill"), kFillHeight);
        material->SetColor(FastPropertyName("_BarColor"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    }
    return material;
}

// Over black, in white vertex colour: the fill and the particles show the
// texel's colour times its alpha (the fill only below its height), the halo
// adds the texel's alpha as grey.
void ExpectedProgramPixel(const ProgramPlaced& p, int ty, const std::uint8_t rgba[4], float out[3])
{
    const float alpha = p.format == kTexFormatRGB24 ? 1.0f : rgba[3] / 255.0f;
    const bool filled = p.shader != kFillShader || (float(ty) + 0.5f) / float(p.height) < kFillHeight;
    for (int c = 0; c < 3; ++c)
        out[c] = !filled ? 0.0f : p.shader == kHaloShader ? 255.0f * alpha : rgba[c] * alpha;
}

// The texture goes to the property the shader reads, with the scale the GUI
// drawing gives a padded texture (data size over device size): the halo's
// is not the GUI's "_MainTex", so it is set here, and its padded copy bound
// by ID as the GUI drawing binds it (a material property binds the scaled copy).
void DrawWithPrograms(GfxDevice& device, const std::string& scratch)
{
    std::vector<Texture2D*> textures;
    std::vector<Material*> materials;
    for (const ProgramPlaced& p : kProgramPlaced)
    {
        textures.push_back(MakeTexture(p));
        materials.push_back(MakeProgramMaterial(p.shader));
        Texture2D& texture = *textures.back();
        materials.back()->GetProperties()->SetTextureWithPlacement(
            FastPropertyName(kProgramShaders[p.shader].textureProperty), &texture,
            float(p.width) / float(texture.GetGLWidth()), float(p.height) / float(texture.GetGLHeight()), 0.0f, 0.0f,
            0.0f, 0.0f, 0.0f);
        if (p.shader == kHaloShader)
            materials.back()
                ->GetProperties()
                ->GetTexEnvRaw(FastPropertyName(kProgramShaders[p.shader].textureProperty))
                ->SetTextureIDWithUVScale(texture.GetTextureID(), 1.0f, 1.0f);
    }

    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device.Clear(kGfxClearAll, black, 1.0f, 0);
    InOneRepaint([&] {
        for (std::size_t i = 0; i < textures.size(); ++i)
        {
            const ProgramPlaced& p = kProgramPlaced[i];
            DrawGUITexture(Rectf(float(p.x), float(p.y), float(p.width), float(p.height)), textures[i],
                           Rectf(0.0f, 0.0f, 1.0f, 1.0f), GUITextureBorders(), ColorRGBA8(255, 255, 255, 255),
                           materials[i]);
        }
    });

    Image frame(kTextureFrameWidth, kTextureFrameHeight, kTexFormatRGBA32);
    ReadFrame(device, frame);
    for (const ProgramPlaced& p : kProgramPlaced)
        ExpectRectangle(frame, p, kProgramShaders[p.shader].sourceFile, [&](int tx, int ty, float out[3]) {
            std::uint8_t rgba[4];
            Texel(tx, ty, rgba);
            ExpectedProgramPixel(p, ty, rgba, out);
        });
    ExpectImageMatchesGolden(frame, std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/GUIProgramTextureSizes.png",
                             scratch);
    for (Material* material : materials)
        DestroyEngineObject(material);
    for (Texture2D* texture : textures)
        DestroyEngineObject(texture);
}

// ---- Materials over the whole texture ----------------------------------------------------------
// A material's texture property binds the copy scaled to the device size, so
// a texture of other than power-of-two size fills texture coordinates 0 to 1
// and its padding never shows: a particle and an unlit material, each drawn
// as a plain quad with the material's own tiling.
const struct
{
    const char* sourceFile;
    int x, y;
} kWholeTextureMaterials[] = {
    {"Particle-AlphaBlend.prismoda", 8, 8},
    {"Demo-Unlit.prismoda", 8, 80},
};

// Red climbs along the width and green along the height, from 0 at the first
// texel to 255 at the last, so a padded copy shows its repeated last column
// and row where the gradient should still climb.
const int kWholeWidth = 200, kWholeHeight = 40;

void WholeTexel(int x, int y, std::uint8_t out[4])
{
    out[0] = std::uint8_t(x * 255 / (kWholeWidth - 1));
    out[1] = std::uint8_t(y * 255 / (kWholeHeight - 1));
    out[2] = 64;
    out[3] = 255;
}

// Texture coordinates 0 to 1 over the rectangle, in white, with nothing but
// the material's own texture state.
void DrawQuad(const Rectf& rect, Material& material)
{
    GUITextureVertex vertices[kGUITextureMaxVertices];
    std::uint16_t indices[kGUITextureMaxIndices];
    int indexCount = 0;
    const int vertexCount = BuildGUITextureGeometry(rect, Rectf(0.0f, 0.0f, 1.0f, 1.0f), GUITextureBorders(), 1, 1,
                                                    ColorRGBA8(255, 255, 255, 255), vertices, indices, indexCount);
    const std::uint32_t channels =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* chunkVertices = nullptr;
    void* chunkIndices = nullptr;
    Check(vbo.GetChunk(channels, unsigned(vertexCount), unsigned(indexCount), DynamicVBO::kDrawIndexedTriangles,
                       &chunkVertices, &chunkIndices),
          "a vertex chunk");
    std::memcpy(chunkVertices, vertices, sizeof(GUITextureVertex) * std::size_t(vertexCount));
    std::memcpy(chunkIndices, indices, sizeof(std::uint16_t) * std::size_t(indexCount));
    vbo.ReleaseChunk(unsigned(vertexCount), unsigned(indexCount));
    for (int pass = 0; pass < material.GetPassCount(); ++pass)
        if (const ChannelAssigns* assigns = material.SetPass(pass))
            vbo.DrawChunk(*assigns);
}

// Every pixel of the rectangle against the gradient where it samples the
// whole texture: pixel centre u of the rectangle reads source texel
// u x width - 0.5, give or take the scaling's filter.
void ExpectWholeTexture(const Image& frame, int x, int y, const std::string& what)
{
    const int bottomRow = kTextureFrameHeight - y - kWholeHeight;
    int wrong = 0;
    std::string first;
    for (int j = 0; j < kWholeHeight; ++j)
        for (int i = 0; i < kWholeWidth; ++i)
        {
            const std::uint8_t* got = frame.GetRowPtr(bottomRow + j) + (x + i) * 4;
            const float want[3] = {255.0f * i / float(kWholeWidth - 1), 255.0f * j / float(kWholeHeight - 1), 64.0f};
            const float tolerance[3] = {4.0f, 10.0f, 2.0f};
            bool close = true;
            for (int c = 0; c < 3; ++c)
                close = close && std::fabs(float(got[c]) - want[c]) <= tolerance[c];
            if (close || wrong++ != 0)
                continue;
            char text[160];
            std::snprintf(text, sizeof(text), "pixel (%d, %d): %d %d %d, not about %.0f %.0f %.0f", i, j, got[0],
                          got[1], got[2], want[0], want[1], want[2]);
            first = text;
        }
    if (wrong != 0)
        std::fprintf(stderr, "%s: %d pixels wrong, first %s\n", what.c_str(), wrong, first.c_str());
    EXPECT_EQ(wrong, 0) << what;
}

void DrawMaterialsOverWholeTextures(GfxDevice& device, const std::string&)
{
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    Check(texture->InitTexture(kWholeWidth, kWholeHeight, kTexFormatRGBA32, 0, 1), "the texture is made");
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    ImageReference level;
    Check(texture->GetWriteImageReference(&level, 0, 0), "its pixels are there");
    for (int y = 0; y < kWholeHeight; ++y)
        for (int x = 0; x < kWholeWidth; ++x)
            WholeTexel(x, y, level.GetRowPtr(y) + x * 4);
    texture->UploadTexture(false);
    Check(texture->IsSecondaryUploaded(), "the texture has a padded copy besides the scaled one");

    std::vector<Material*> materials;
    for (const auto& entry : kWholeTextureMaterials)
    {
        materials.push_back(MakeShaderMaterial(entry.sourceFile));
        materials.back()->SetTexture(FastPropertyName("_MainTex"), texture);
    }
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device.Clear(kGfxClearAll, black, 1.0f, 0);
    InOneRepaint([&] {
        for (std::size_t i = 0; i < materials.size(); ++i)
            DrawQuad(Rectf(float(kWholeTextureMaterials[i].x), float(kWholeTextureMaterials[i].y), float(kWholeWidth),
                           float(kWholeHeight)),
                     *materials[i]);
    });

    Image frame(kTextureFrameWidth, kTextureFrameHeight, kTexFormatRGBA32);
    ReadFrame(device, frame);
    for (const auto& entry : kWholeTextureMaterials)
        ExpectWholeTexture(frame, entry.x, entry.y, entry.sourceFile);
    for (Material* material : materials)
        DestroyEngineObject(material);
    DestroyEngineObject(texture);
}

// ---- The player around the drawing --------------------------------------------------------------
// Starts the player over the demo data on the device the request gives,
// draws, and ends the process: 0 when everything matched.
void InPlayer(GfxDisplay::ContextRequest request, const std::function<void(GfxDevice&, const std::string&)>& draw)
{
    const std::string folder = MakeDataFolder("ovana-gui-sizes");
    WriteInSubprocess(PlayerClassList(), folder, [](const std::string& data) { return WriteDemoDataFolder(data); });

    HeadlessDisplay display;
    const bool es20 = request == GfxDisplay::kRequestGLES20;
    const GfxDisplay::ContextAPI wanted = es20 ? GfxDisplay::kContextGLES20 : GfxDisplay::kContextGLES11;
    Check(display.CreateContext(kTextureFrameWidth, kTextureFrameHeight, request) == wanted, "the context asked for");
    GLES20Functions functions20;
    GLESFunctions functions11;
    GfxDevice* device = nullptr;
    if (es20)
    {
        functions20 = MakeRealGLES20Functions(&display);
        SetGLES20Functions(&functions20);
        device = CreateGfxDeviceGLES20(display);
    }
    else
    {
        functions11 = MakeRealGLESFunctions(&display);
        SetGLESFunctions(&functions11);
        device = CreateGfxDeviceGLES(display);
    }

    PlatformFolders folders = GetPlatformFolders();
    folders.fonts = "/usr/share/fonts/truetype/dejavu";
    SetPlatformFolders(folders);
    LinuxApplicationShell shell;
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    SetApplicationShell(&shell);
    InstallPlayerModules();
    Check(PlayerInitEngineNoGraphics(folder, folder.substr(0, folder.size() - 5)), "engine start");
    SetGfxDevice(device);
    Check(PlayerInitEngineGraphics(), "graphics start");
    Check(GetGUIStatePtr() != nullptr, "the GUI is up");
    SetGUIScreenQueries(&HeadlessGUIScreen<kTextureFrameWidth, kTextureFrameHeight>());

    TemporaryFolder scratch;
    Check(scratch.Create("gui-sizes"), "a scratch folder");
    draw(*device, scratch.Path());
    const bool matched = !::testing::Test::HasFailure();

    Check(ShutdownPlayer(true, true), "shutdown");
    ClearFixedFunctionProgramCacheGLES20();
    SetGfxDevice(nullptr);
    delete device;
    SetGLES20Functions(nullptr);
    SetGLESFunctions(nullptr);
    display.Destroy();
    SetApplicationShell(nullptr);
    ExitScenario(matched ? 0 : 1);
}

void TexturesDrawTexelForPixel(GfxDisplay::ContextRequest request, const char* golden)
{
    InPlayer(request,
             [golden](GfxDevice& device, const std::string& scratch) { DrawAndCompare(device, golden, scratch); });
}
} // namespace

TEST(GUITextureSizes, TexturesNotAPowerOfTwoDrawTexelForPixelOnTheES20Device)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TexturesDrawTexelForPixel(GfxDisplay::kRequestGLES20, "GUITextureSizes"),
                ::testing::ExitedWithCode(0), "");
}

TEST(GUITextureSizes, TexturesNotAPowerOfTwoDrawTexelForPixelOnTheES11Device)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TexturesDrawTexelForPixel(GfxDisplay::kRequestGLES11, "GUITextureSizes"),
                ::testing::ExitedWithCode(0), "");
}

// The fill, particle and halo programs read a padded texture through the
// unit's matrix, texel for pixel, as the fixed-function stages do.
TEST(GUITextureSizes, OurProgramsDrawTexturesNotAPowerOfTwoTexelForPixel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(InPlayer(GfxDisplay::kRequestGLES20, &DrawWithPrograms), ::testing::ExitedWithCode(0), "");
}

// A texture of other than power-of-two size set on a material fills the
// quad, through the programs and through the fixed-function stages.
TEST(GUITextureSizes, MaterialsDrawTexturesNotAPowerOfTwoWholeOnTheES20Device)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(InPlayer(GfxDisplay::kRequestGLES20, &DrawMaterialsOverWholeTextures), ::testing::ExitedWithCode(0),
                "");
}

TEST(GUITextureSizes, MaterialsDrawTexturesNotAPowerOfTwoWholeOnTheES11Device)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(InPlayer(GfxDisplay::kRequestGLES11, &DrawMaterialsOverWholeTextures), ::testing::ExitedWithCode(0),
                "");
}
