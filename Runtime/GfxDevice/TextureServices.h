#pragma once
// TextureServices: what the engine core asks of the textures (the
// render-texture pool, the upload queue of the loading thread, the quality
// levels' texture settings, the sizes the cursor draws with and the mip bias
// of a super-size capture). Provided by the filters' module from its install;
// until then the NullTextureServices answers: no pool or texture exists and
// nothing is uploaded or changed.
//
// Sections: what a super-size capture changes of a texture; the interface; the installer.

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class Object;

// ---- What a super-size capture changes of a texture ---------------------------------------
class SuperSizeTexture
{
public:
    virtual ~SuperSizeTexture() = default;
    virtual float GetMipBias() = 0;
    virtual void SetMipBias(float bias) = 0;
    virtual bool HasMipMap() = 0;
    // Filter, anisotropy, mip bias and wrap go to the device texture.
    virtual void ApplySettings() = 0;
};

// ---- The interface -------------------------------------------------------------------------
class TextureServices
{
public:
    virtual ~TextureServices() = default;
    // -- The render-texture pool and the surfaces a level load releases.
    virtual void CreateRenderTexturePool() = 0;
    virtual void DestroyPooledRenderTextures() = 0;
    virtual void DeleteRenderTexturePool() = 0;
    virtual void ReleaseRenderTextureSurfaces() = 0;
    // Upload the textures the loading thread prepared.
    virtual void UploadPreparedTextures() = 0;
    // -- Quality settings.
    virtual void SetAnisotropicMode(int mode) = 0;
    // Textures are uploaded again when the limit changed.
    virtual void SetMasterTextureLimit(int limit) = 0;
    virtual void GetAnisoLimits(int& minimum, int& maximum) = 0;
    virtual void SetAnisoLimits(int minimum, int maximum) = 0;
    // -- Textures named by instance ID (they may be gone between calls).
    // Every loaded texture (class Texture and derived).
    virtual void FindTextures(dynamic_array<std::int32_t>& textures) = 0;
    // The live texture of the ID, else null. The view is shared: use it
    // before resolving the next texture.
    virtual SuperSizeTexture* ResolveTexture(std::int32_t texture) = 0;
    // -- The sizes of a texture object; 0 for an object that is not one.
    virtual int GetTextureWidth(Object& texture) = 0;
    virtual int GetTextureHeight(Object& texture) = 0;
};

class NullTextureServices : public TextureServices
{
public:
    void CreateRenderTexturePool() override {}
    void DestroyPooledRenderTextures() override {}
    void DeleteRenderTexturePool() override {}
    void ReleaseRenderTextureSurfaces() override {}
    void UploadPreparedTextures() override {}
    void SetAnisotropicMode(int) override {}
    void SetMasterTextureLimit(int) override {}
    void GetAnisoLimits(int& minimum, int& maximum) override { minimum = maximum = 0; }
    void SetAnisoLimits(int, int) override {}
    void FindTextures(dynamic_array<std::int32_t>&) override {}
    SuperSizeTexture* ResolveTexture(std::int32_t) override { return nullptr; }
    int GetTextureWidth(Object&) override { return 0; }
    int GetTextureHeight(Object&) override { return 0; }
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullTextureServices back.
void SetTextureServices(TextureServices* services);
// The installed services, else the NullTextureServices.
TextureServices& GetTextureServices();
bool IsTextureServicesInstalled();
