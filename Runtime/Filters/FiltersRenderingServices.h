#pragma once
// The rendering services this area provides: the shared hidden transform,
// the render-texture pool, the lightmaps of an additive load and the textures' operations. Areas above that provide more derive from
// it, so one installed object answers for all of them.

#include "Runtime/GfxDevice/NullRenderingServices.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

class RendererRenderingServices : public NullRenderingServices
{
public:
    void CreateSharedHiddenTransform() override { CreateIdentityTransform(); }
    void DestroySharedHiddenTransform() override { DestroyIdentityTransform(); }

    // Render textures: the temporary pool's life and the surfaces a level load releases.
    void CreateRenderTexturePool() override { InitRenderBufferManager(); }
    void DestroyPooledRenderTextures() override
    {
        if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
            pool->Cleanup();
    }
    void DeleteRenderTexturePool() override { CleanupRenderBufferManager(); }
    void ReleaseRenderTextureSurfaces() override { RenderTexture::ReleaseAll(); }

    // The lightmaps of an additive load.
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
        if (to != nullptr && from != nullptr && to != from)
            to->AppendLightmaps(from->GetLightmaps());
    }

    // The textures' part: the upload queue, the quality levels' texture
    // settings and the sizes the cursor draws with.
    void UploadPreparedTextures() override { Texture2D::IntegratePendingUploads(); }
    void SetAnisotropicMode(int mode) override { Texture::SetAnisoLimit(mode); }
    void SetMasterTextureLimit(int limit) override { Texture::SetMasterTextureLimit(limit, true); }
    void GetAnisoLimits(int& minimum, int& maximum) override { TextureSettings::GetAnisoLimits(minimum, maximum); }
    void SetAnisoLimits(int minimum, int maximum) override { TextureSettings::SetAnisoLimits(minimum, maximum); }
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
    static Texture* AsTexture(Object& object)
    {
        return Object::IsDerivedFromClassID(object.GetClassIDVirtual(), kTextureClassID) ? static_cast<Texture*>(&object)
                                                                                         : nullptr;
    }
};

// The instance the area installs; an area above puts it back when it uninstalls.
RendererRenderingServices& GetFiltersRenderingServices();
