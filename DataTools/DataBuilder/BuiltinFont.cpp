/*
 * Builds a font with its material and texture and adds them to one file of a data build. The three
 * objects are stored under the IDs that the engine's table of built-in resources gives for their
 * classes. IDs and objects are checked together before the first is added, so a failure logs an
 * error and adds none to the file.
 */
#include "DataTools/DataBuilder/BuiltinFont.h"

#include <cstring>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kFontResourceName = "Arial.ttf";
const int kFontSize = 16;
// DejaVu Sans at 16 pixels: ascender 1901 and line height 2384 of 2048 units.
const float kAscent = 16.0f * 1901.0f / 2048.0f;
const float kLineSpacing = 16.0f * 2384.0f / 2048.0f;

// The font, material and texture are looked up under the same name, so the class ID tells them
// apart. 0 means no match, which the caller treats as failure.
int ResourceID(const BuiltinResourceManager& table, int classID)
{
    for (const BuiltinResource& resource : table.GetResources())
        if (resource.classID == classID && std::strcmp(resource.name, kFontResourceName) == 0)
            return resource.resourceID;
    return 0;
}
} // namespace

void AddBuiltinFont(DemoDataBuild& build, const std::string& fileName)
{
    BuiltinResourceManager table;
    table.RegisterBuiltinResources(nullptr);
    const int fontID = ResourceID(table, Font::kClassID);
    const int materialID = ResourceID(table, Material::kClassID);
    const int textureID = ResourceID(table, Texture2D::kClassID);
    Font* font = build.Create<Font>();
    Material* material = build.Create<Material>();
    Texture2D* texture = build.Create<Texture2D>();
    // InitTexture stands last so that it runs only on a texture that exists. Alpha8 takes one byte
    // per pixel, 65536 for 256 x 256.
    if (fontID == 0 || materialID == 0 || textureID == 0 || font == nullptr || material == nullptr ||
        texture == nullptr || !texture->InitTexture(256, 256, kTexFormatAlpha8, 0, 1))
    {
        ErrorString("The built-in font could not be made");
        return;
    }
    texture->SetName("Font Texture");
    material->SetName("Font Material");
    font->SetName("Arial");
    font->SetConvertCase(Font::kConvertCaseDynamic);
    font->SetFontSize(kFontSize);
    font->SetAscent(kAscent);
    font->SetLineSpacing(kLineSpacing);
    font->GetFontNamesForEditing().push_back("Arial");
    font->SetMaterial(PPtr<Material>(material));
    font->SetTexture(PPtr<Texture>(texture));
    build.GetFiles().AddObject(fileName, *material, materialID);
    build.GetFiles().AddObject(fileName, *font, fontID);
    build.GetFiles().AddObject(fileName, *texture, textureID);
}
