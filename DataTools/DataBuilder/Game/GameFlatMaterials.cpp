/*
 * Turns a table of names and colours into pairs of a small texture and a material that draws it,
 * both stored in one file. FlatPixels makes the picture, AddDemoTexture stores it, and the
 * material then points at it by instance ID, so the texture has to exist first.
 */
#include "DataTools/DataBuilder/Game/GameFlatMaterials.h"

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const int kFlatTextureSize = 4;

std::vector<std::uint8_t> FlatPixels(const ColorRGBAf& color)
{
    std::vector<std::uint8_t> pixels;
    // Fills 16 pixels of 4 bytes, 64 in all, with alpha fixed at 255, so the row's own alpha has
    // no effect.
    for (int i = 0; i < kFlatTextureSize * kFlatTextureSize; ++i)
        pixels.insert(pixels.end(), {ColorRGBA8::FloatToByte(color.r), ColorRGBA8::FloatToByte(color.g),
                                     ColorRGBA8::FloatToByte(color.b), 255});
    return pixels;
}
} // namespace

bool AddGameFlatMaterials(GameBuildContext& context, const std::string& file, std::optional<int> shaderID,
                          const GameFlatMaterialRow* rows, int rowCount, const std::string& failure)
{
    DemoDataBuild& build = context.build;
    for (int i = 0; i < rowCount; ++i)
    {
        const GameFlatMaterialRow& row = rows[i];
        const std::string textureName = std::string(row.name) + "Texture";
        Texture2D* texture = AddDemoTexture(build, file, textureName.c_str(), kFlatTextureSize, kFlatTextureSize,
                                            kTexFormatRGBA32, FlatPixels(row.color));
        Material* material = build.Create<Material>();
        // Tested before the material is touched. Rows already finished stay in the file when a
        // later one fails.
        if (texture == nullptr || material == nullptr || !shaderID)
        {
            context.Fail(failure);
            return false;
        }
        material->SetName(row.name);
        material->SetShaderReference(*shaderID);
        OvanaPropertySheet& saved = material->GetSavedProperties();
        // The white tint leaves the texture's colour unchanged when multiplied.
        saved.colors[FastPropertyName("_Color")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        OvanaTexEnv mainTexture;
        mainTexture.texture.SetInstanceID(texture->GetInstanceID());
        saved.texEnvs[FastPropertyName("_MainTex")] = mainTexture;
        build.AddObject(file, *material);
    }
    return true;
}
