/*
 * Makes materials that each refer to a shader, one colour and a main texture, and stores them in
 * the given file. Both public functions go through AddMaterial and differ in where the path ID
 * comes from: the built-in resource table for the default material, the next free one for the
 * demo's rows. The shaders and textures must have been made before, since a material keeps only
 * their instance IDs.
 */
#include "DataTools/DataBuilder/DemoMaterials.h"

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoShaders.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kDefaultMaterialName = "Default-Diffuse.mat";

// A material on shader with one colour and "_MainTex" (texture may be
// null), stored in the file (pathID 0: the next free one). The shader's
// other properties keep their declared defaults when the player builds the sheet.
Material* AddMaterial(DemoDataBuild& build, const std::string& fileName, const char* name, Shader& shader,
                      const char* colorName, const ColorRGBAf& color, Texture2D* texture, int pathID)
{
    Material* material = build.Create<Material>();
    if (material == nullptr)
        return nullptr;
    material->SetName(name);
    material->SetShaderReference(shader.GetInstanceID());
    OvanaPropertySheet& saved = material->GetSavedProperties();
    saved.colors[FastPropertyName(colorName)] = color;
    OvanaTexEnv mainTexture;
    // Without a texture the "_MainTex" entry is still stored, with its reference left as
    // constructed.
    if (texture != nullptr)
        mainTexture.texture.SetInstanceID(texture->GetInstanceID());
    saved.texEnvs[FastPropertyName("_MainTex")] = mainTexture;
    if (pathID == 0)
        build.AddObject(fileName, *material);
    else
        build.GetFiles().AddObject(fileName, *material, pathID);
    return material;
}
} // namespace

void AddBuiltinMaterials(DemoDataBuild& build, const std::string& fileName, Shader* diffuse)
{
    const int pathID = BuiltinResourcePathID(Material::kClassID, kDefaultMaterialName);
    // A path ID of 0 means the table has no such row. It must not reach AddMaterial, which would
    // take it as a request for the next free ID.
    if (pathID == 0 || diffuse == nullptr)
    {
        ErrorString(std::string("The built-in material ") + kDefaultMaterialName + " could not be made");
        return;
    }
    AddMaterial(build, fileName, kDefaultMaterialName, *diffuse, "_Color", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f),
                nullptr, pathID);
}

void AddDemoMaterials(DemoDataBuild& build, const std::string& fileName, Shader* const* shaders,
                      Texture2D* const* textures)
{
    for (const auto& row : kDemoMaterials)
    {
        // The row's enum value and texture number index the caller's arrays directly, so their
        // order matters: "DemoTransparentCutout" takes shaders[2] and textures[1].
        Shader* shader = shaders[row.shader];
        Texture2D* texture = textures[row.texture];
        if (shader == nullptr || texture == nullptr)
        {
            ErrorString(std::string("The demo material ") + row.name + " could not be made");
            continue;
        }
        AddMaterial(build, fileName, row.name, *shader, row.colorName, row.color, texture, 0);
    }
}
