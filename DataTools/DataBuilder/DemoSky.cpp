/*
 * Makes a sky material from one shader and three small textures computed here. SidePixels gives
 * the picture shared by the four side faces, and SolidPixels the plain top and bottom. AddDemoSky
 * stores the shader and the textures first, then fills a material that refers to them by instance
 * ID. The three colours feed both pixel functions, so the sides and the plain faces stay matched.
 */
#include "DataTools/DataBuilder/DemoSky.h"

#include <vector>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoShaders.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

const std::uint8_t kDemoSkyHorizon[3] = {176, 204, 232};
const std::uint8_t kDemoSkyZenith[3] = {52, 96, 184};
const std::uint8_t kDemoSkyGround[3] = {96, 92, 104};

namespace
{
const int kFaceSize = 16;

// Rows from v = 0 (the bottom of a face) up: below the middle the ground's
// colour, then a blend from the horizon to the zenith.
std::vector<std::uint8_t> SidePixels()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kFaceSize; ++y)
    {
        // The height of the row's centre, from -1 at the bottom to 1 at the top. Row 0 gives
        // -0.9375, row 7 -0.0625, row 8 0.0625 and row 15 0.9375, so the lower eight rows are
        // ground.
        const float up = (y + 0.5f) / kFaceSize * 2.0f - 1.0f;
        for (int x = 0; x < kFaceSize; ++x)
        {
            for (int c = 0; c < 3; ++c)
            {
                // In row 8 red is 176 + (52 - 176) * 0.0625 = 168.25, stored as 168. Row 15 gives
                // 59.75, stored as 60: the top row comes close to the zenith's 52 but does not
                // reach it.
                const float value = up <= 0.0f ? kDemoSkyGround[c]
                                               : kDemoSkyHorizon[c] + (kDemoSkyZenith[c] - kDemoSkyHorizon[c]) * up;
                // Adding a half makes the cast round to the nearest number. The blend stays
                // between two byte colours, so it cannot leave the byte's range.
                pixels.push_back(std::uint8_t(value + 0.5f));
            }
            pixels.push_back(255);
        }
    }
    return pixels;
}

std::vector<std::uint8_t> SolidPixels(const std::uint8_t* rgb)
{
    std::vector<std::uint8_t> pixels;
    // Four bytes for each of the 256 pixels, 1024 in all, the same size and RGBA order as
    // SidePixels gives.
    for (int i = 0; i < kFaceSize * kFaceSize; ++i)
        pixels.insert(pixels.end(), {rgb[0], rgb[1], rgb[2], 255});
    return pixels;
}

// Clamped, so a face's top row does not blend with its bottom row at the edges.
Texture2D* AddFaceTexture(DemoDataBuild& build, const std::string& fileName, const char* name,
                          const std::vector<std::uint8_t>& pixels)
{
    Texture2D* texture =
        AddDemoTexture(build, fileName, name, kFaceSize, kFaceSize, kTexFormatRGBA32, pixels);
    if (texture != nullptr)
        texture->SetWrapMode(kTexWrapClamp);
    return texture;
}
} // namespace

Material* AddDemoSky(DemoDataBuild& build, const std::string& fileName)
{
    Shader* shader = AddShaderFromSource(build, fileName, "Demo-Skybox.prismoda", 0);
    Texture2D* side = AddFaceTexture(build, fileName, "DemoSkySide", SidePixels());
    Texture2D* up = AddFaceTexture(build, fileName, "DemoSkyUp", SolidPixels(kDemoSkyZenith));
    Texture2D* down = AddFaceTexture(build, fileName, "DemoSkyDown", SolidPixels(kDemoSkyGround));
    Material* material = build.Create<Material>();
    // Checked together, so the code below can use all five without further tests.
    if (shader == nullptr || side == nullptr || up == nullptr || down == nullptr || material == nullptr)
    {
        ErrorString("The demo sky could not be made");
        return nullptr;
    }
    material->SetName("DemoSky");
    material->SetShaderReference(shader->GetInstanceID());
    OvanaPropertySheet& saved = material->GetSavedProperties();
    saved.colors[FastPropertyName("_Tint")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // The four sides share one texture object, so their horizon lines meet at the same height all
    // round.
    const struct
    {
        const char* name;
        Texture2D* texture;
    } faces[] = {{"_FrontTex", side}, {"_BackTex", side}, {"_LeftTex", side},
                 {"_RightTex", side}, {"_UpTex", up},     {"_DownTex", down}};
    for (const auto& face : faces)
    {
        OvanaTexEnv entry;
        entry.texture.SetInstanceID(face.texture->GetInstanceID());
        saved.texEnvs[FastPropertyName(face.name)] = entry;
    }
    build.AddObject(fileName, *material);
    return material;
}
