// The textures', renderers' and lightmaps' services of this area.
//
// Sections: the textures; the renderers; the lightmaps.
#include "Runtime/Filters/FiltersServices.h"

#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace
{
// ---- The textures ----------------------------------------------------------------------------
Texture* AsTexture(Object& object)
{
    // The class ID test is what makes the static_cast valid: an object of another class gives
    // null, which the size getters below turn into 0 and ResolveTexture into null.
    return Object::IsDerivedFromClassID(object.GetClassIDVirtual(), kTextureClassID) ? static_cast<Texture*>(&object)
                                                                                     : nullptr;
}

// A super-size capture's view of one texture; the mip bias is applied by
// ApplySettings, as the capture changes it and then applies it once.
class TextureSuperSizeView : public SuperSizeTexture
{
public:
    // Has to come before the other methods, which use m_Texture without a null check. A later call
    // points the same view at another texture.
    void Attach(Texture& texture) { m_Texture = &texture; }
    float GetMipBias() override { return m_Texture->GetSettings().m_MipBias; }
    void SetMipBias(float bias) override { m_Texture->GetSettings().m_MipBias = bias; }
    bool HasMipMap() override { return m_Texture->HasMipMap(); }
    void ApplySettings() override { m_Texture->ApplySettings(); }

private:
    // Borrowed, not owned: it keeps pointing at the texture attached last.
    Texture* m_Texture = nullptr;
};

class FiltersTextureServices : public TextureServices
{
public:
    void CreateRenderTexturePool() override { InitRenderBufferManager(); }
    void DestroyPooledRenderTextures() override
    {
        // A null pool is skipped, so the call does nothing while no pool exists.
        if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
            pool->Cleanup();
    }
    void DeleteRenderTexturePool() override { CleanupRenderBufferManager(); }
    void ReleaseRenderTextureSurfaces() override { RenderTexture::ReleaseAll(); }
    void UploadPreparedTextures() override { Texture2D::IntegratePendingUploads(); }

    void SetAnisotropicMode(int mode) override { Texture::SetAnisoLimit(mode); }
    void SetMasterTextureLimit(int limit) override { Texture::SetMasterTextureLimit(limit, true); }
    void GetAnisoLimits(int& minimum, int& maximum) override { TextureSettings::GetAnisoLimits(minimum, maximum); }
    void SetAnisoLimits(int minimum, int maximum) override { TextureSettings::SetAnisoLimits(minimum, maximum); }

    // Adds the ids after whatever the array already holds. Ids are given out instead of pointers,
    // so a texture destroyed in the meantime can be noticed when ResolveTexture looks its id up.
    void FindTextures(dynamic_array<std::int32_t>& textures) override
    {
        std::vector<std::int32_t> found;
        Object::FindAllDerivedObjects(kTextureClassID, &found, false);
        // Room for old and new entries in one step: with 5 held and 20 found it reserves 25, so
        // the loop does not reallocate.
        textures.reserve(textures.size() + found.size());
        for (std::int32_t id : found)
            textures.push_back(id);
    }
    // Returns null when the id has no object or the object is not a texture. Otherwise the result
    // is the one shared view, so resolving a second id redirects the pointer returned for the
    // first: finish with one texture before resolving the next, and do not delete the view.
    SuperSizeTexture* ResolveTexture(std::int32_t id) override
    {
        Object* object = Object::IDToPointer(id);
        Texture* texture = object != nullptr ? AsTexture(*object) : nullptr;
        if (texture == nullptr)
            return nullptr;
        m_View.Attach(*texture);
        return &m_View;
    }

    int GetTextureWidth(Object& object) override
    {
        const Texture* texture = AsTexture(object);
        return texture != nullptr ? texture->GetDataWidth() : 0;
    }
    int GetTextureHeight(Object& object) override
    {
        const Texture* texture = AsTexture(object);
        return texture != nullptr ? texture->GetDataHeight() : 0;
    }

private:
    TextureSuperSizeView m_View;
};

// ---- The renderers ---------------------------------------------------------------------------
class FiltersRendererServices : public RendererServices
{
public:
    void CreateSharedHiddenTransform() override { CreateIdentityTransform(); }
    void DestroySharedHiddenTransform() override { DestroyIdentityTransform(); }
};

// ---- The lightmaps ---------------------------------------------------------------------------
class FiltersLightmapServices : public LightmapServices
{
public:
    // Settings of another class read as mode 0, just as the count below reads as 0, so the caller
    // gets no error for a wrong object.
    int GetLightmapsMode(Object& settings) override
    {
        const LightmapSettings* lightmaps = DynamicCast<LightmapSettings>(&settings);
        return lightmaps != nullptr ? lightmaps->GetLightmapsMode() : 0;
    }
    int GetLightmapCount(Object& settings) override
    {
        const LightmapSettings* lightmaps = DynamicCast<LightmapSettings>(&settings);
        return lightmaps != nullptr ? int(lightmaps->GetLightmaps().size()) : 0;
    }
    void AppendLightmaps(Object& current, Object& loaded) override
    {
        LightmapSettings* to = DynamicCast<LightmapSettings>(&current);
        const LightmapSettings* from = DynamicCast<LightmapSettings>(&loaded);
        // Both objects must be lightmap settings. The same object given twice is left alone, as
        // its own lightmaps would otherwise be appended to it again.
        if (to != nullptr && from != nullptr && to != from)
            to->AppendLightmaps(from->GetLightmaps());
    }
    // The stored index, 255 meaning none: the merge shifts only real ones.
    bool GetRendererLightmapIndex(Object& object, int& lightmapIndex) override
    {
        // On false lightmapIndex keeps the value the caller gave it, so the result has to be
        // tested before the index is used.
        Renderer* renderer = DynamicCast<Renderer>(&object);
        if (renderer == nullptr)
            return false;
        lightmapIndex = renderer->GetLightmapIndex();
        return true;
    }
    void SetRendererLightmapIndex(Object& object, int lightmapIndex) override
    {
        if (Renderer* renderer = DynamicCast<Renderer>(&object))
            renderer->SetLightmapIndexInt(lightmapIndex);
    }
};

// Static objects, so the references returned by the three functions below stay valid until the
// program shuts down, and repeated calls give the same object.
FiltersTextureServices gTextures;
FiltersRendererServices gRenderers;
FiltersLightmapServices gLightmaps;
} // namespace

TextureServices& GetFiltersTextureServices()
{
    return gTextures;
}

RendererServices& GetFiltersRendererServices()
{
    return gRenderers;
}

LightmapServices& GetFiltersLightmapServices()
{
    return gLightmaps;
}
