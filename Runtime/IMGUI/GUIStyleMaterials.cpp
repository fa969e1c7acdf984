/*
 * Makes the GUI's materials and clip texture on first request and finds them again through
 * instance IDs, so an object destroyed in between resolves to null and is built anew. The three
 * getters share one helper and differ only in their static ID and shader name. Creating a material
 * also installs the clip texture in the global property sheet, together with the coordinate
 * generation and matrix property that go with it.
 */
#include "Runtime/IMGUI/GUIStyleMaterials.h"

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Texture/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

namespace
{
const int kHiddenDontSave = 13;
// The clip texture's coordinates come from the eye-space position.
const int kTexGenEyeLinear = 3;
const int kPointFilter = 0;
const int kClampWrap = 1;

std::int32_t gClipTexture = 0;

void GenerateClipAlpha(Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height)
{
    *pixel = GUIClipTextureAlpha(x, y, width, height);
}

// The material on a built-in shader, made once and again only after it was destroyed.
Material* GetBuiltinShaderMaterial(std::int32_t& instanceID, const char* shaderName)
{
    if (Material* material = PPtr<Material>(instanceID).Resolve())
        return material;
    // The stale ID is cleared before the steps that can fail, so a failed load leaves 0 behind and
    // the next call tries again.
    instanceID = 0;
    Object* shader = GetBuiltinResourceManager().GetResource(kShaderClassID, shaderName);
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, kHiddenDontSave);
    if (material == nullptr)
        return nullptr;
    instanceID = material->GetInstanceID();
    // Reached only for a newly created material, so the clip texture is requested before the first
    // caller can draw with it.
    InitializeGUIClipTexture();
    return material;
}
} // namespace

Material* GetGUIBlendMaterial()
{
    static std::int32_t material = 0;
    return GetBuiltinShaderMaterial(material, "Internal-GUITextureClip.shader");
}

Material* GetGUIBlitMaterial()
{
    static std::int32_t material = 0;
    return GetBuiltinShaderMaterial(material, "Internal-GUITextureBlit.shader");
}

Material* GetGUITextMaterial()
{
    static std::int32_t material = 0;
    return GetBuiltinShaderMaterial(material, "Internal-GUITextureClipText.shader");
}

void InitializeGUIClipTexture()
{
    Texture2D* texture = GetGUIClipTexture();
    if (texture == nullptr)
    {
        texture = CreateGeneratedTexture(kGUIClipTextureSize, kGUIClipTextureSize, kTexFormatAlpha8,
                                         &GenerateClipAlpha, false);
        if (texture == nullptr)
            return;
        texture->SetFilterMode(kPointFilter);
        texture->SetWrapMode(kClampWrap);
        gClipTexture = texture->GetInstanceID();
    }
    // An existing texture skips creation but not this part, so a repeated call sets the global
    // property again.
    Prismoda::PropertySheet* global = Prismoda::GetGlobalPropertySheet();
    if (global == nullptr)
        return;
    if (Prismoda::TexEnv* environment = global->SetTexture(FastPropertyName("_GUIClipTexture"), texture))
    {
        environment->SetTexGen(kTexGenEyeLinear);
        environment->SetMatrixProperty(FastPropertyName("_GUIClipTextureMatrix"));
    }
}

Texture2D* GetGUIClipTexture()
{
    return PPtr<Texture2D>(gClipTexture).Resolve();
}
