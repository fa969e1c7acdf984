/*
 * Gives callers an object they can use without null checks on the services themselves, though
 * several of its answers are null or zero and have to be tested. Nothing is stored, so the calls
 * need no order and setters do not affect later queries. The one call that does work is
 * DeleteTextMeshes, which flushes the text mesh cache; a derived class that overrides it must
 * flush that cache too, or the layouts stay.
 */
#pragma once
// The rendering services of a player without a render engine: every
// operation does nothing and every query answers "none". Rendering modules
// that provide only some operations derive from it.

#include "Runtime/GfxDevice/RenderingServices.h"
#include "Runtime/GfxDevice/TextMeshCache.h"

class NullRenderingServices : public RenderingServices
{
public:
    void CreateRenderTexturePool() override {}
    void InitializeShaders() override {}
    void CreateDefaultShader() override {}
    void CreateSharedHiddenTransform() override {}
    void DestroySharedHiddenTransform() override {}
    // The GUI's text layouts, whichever rendering services are installed.
    void DeleteTextMeshes() override { FlushTextMeshCache(); }
    void DestroyPooledRenderTextures() override {}
    void ResetShaderState() override {}
    void DropMaterialShaderCaches() override {}
    void DeleteShaderRuntime() override {}
    void DeleteRenderTexturePool() override {}

    void SuspendTextures() override {}
    void StopPlayingTextures() override {}
    void ReleaseCullingResults() override {}
    void ReleaseRenderTextureSurfaces() override {}
    void UploadPreparedTextures() override {}

    int GetLightmapsMode(Object&) override { return 0; }
    int GetLightmapCount(Object&) override { return 0; }
    void AppendLightmaps(Object&, Object&) override {}
    // The index is left unwritten, so a caller may read it only after a true result.
    bool GetRendererLightmapIndex(Object&, int&) override { return false; }
    void SetRendererLightmapIndex(Object&, int) override {}

    void SetAnisotropicMode(int) override {}
    void SetMasterTextureLimit(int) override {}
    bool HasLODManager() override { return false; }
    void SetLODBias(float) override {}
    void SetMaximumLODLevel(int) override {}
    void RequestSurfaceRebuild() override {}

    Rectf GetWindowRect() override { return Rectf(); }
    // The array is neither filled nor cleared: entries the caller left in it are still there
    // afterwards. FindTextures behaves the same way.
    void GetOnScreenCameras(dynamic_array<std::int32_t>&) override {}
    // Every id resolves to null, including one obtained while other services were installed.
    SuperSizeCamera* ResolveCamera(std::int32_t) override { return nullptr; }
    void FindTextures(dynamic_array<std::int32_t>&) override {}
    SuperSizeTexture* ResolveTexture(std::int32_t) override { return nullptr; }
    // Both limits are written, so the caller reads 0 and 0 rather than uninitialized values.
    void GetAnisoLimits(int& minimum, int& maximum) override { minimum = maximum = 0; }
    void SetAnisoLimits(int, int) override {}
    void RenderCameras() override {}
    void RepaintGUI() override {}

    bool IsCursorVisible() override { return false; }
    Vector2f GetMousePosition() override { return Vector2f(); }
    // Zero for any object, so a caller must check before it divides by a width or height.
    int GetTextureWidth(Object&) override { return 0; }
    int GetTextureHeight(Object&) override { return 0; }
    void SetupScreenSpaceDrawing() override {}
    void DrawGUITextureSimple(const Rectf&, Object&, const ColorRGBA8&, Object*) override {}

    RendererScene* GetScene() override { return nullptr; }
    // Neither mask is written. The caller has to initialize both, or it will read indeterminate
    // values.
    void GetLODMaskForRenderer(LODGroup&, Renderer&, uint32_t&, uint32_t&) override {}
    void RemoveFromCachedRenderers(LODGroup&, Renderer&) override {}

};
