#pragma once
// RenderingServices: what the engine core asks of the render engine above the
// device (cameras and render loops, textures, shaders, text meshes, the GUI's
// drawing, lightmaps, the scene registry and LOD groups of renderers). Provided by the rendering modules, which
// install their implementation from their module's install; until then the
// NullRenderingServices answers: nothing is created, drawn or pushed, no
// camera, texture, scene registry or LOD group exists, and a capture fails.
//
// The operations keep the names of the hooks and receivers they replaced;
// they are grouped by the engine part that calls them.
//
// Sections: what a super-size capture resolves; the interface; the installer.

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

class LODGroup;
class Object;
class RendererScene;
class Renderer;

// ---- What a super-size capture resolves ------------------------------------------------
class SuperSizeCamera
{
public:
    virtual ~SuperSizeCamera() = default;
    virtual Rectf GetNormalizedViewportRect() = 0;
    virtual void SetNormalizedViewportRect(const Rectf& rect) = 0;
    // The projection is recomputed from the camera's own settings again.
    virtual void ResetToImplicitProjection() = 0;
    virtual Rectf GetScreenViewportRect() = 0;
    virtual bool IsOrthographic() = 0;
    virtual Matrix4x4f GetProjectionMatrix() = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& projection) = 0;
};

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
class RenderingServices
{
public:
    virtual ~RenderingServices() = default;

    // -- Engine start-up and clean-up.
    virtual void CreateRenderTexturePool() = 0;
    virtual void InitializeShaders() = 0;
    virtual void CreateDefaultShader() = 0;
    // The identity transform shared by objects drawn without one of their own.
    virtual void CreateSharedHiddenTransform() = 0;
    virtual void DestroySharedHiddenTransform() = 0;
    // Also after every single level load (the cached text meshes).
    virtual void DeleteTextMeshes() = 0;
    virtual void DestroyPooledRenderTextures() = 0;
    virtual void ResetShaderState() = 0;
    virtual void DropMaterialShaderCaches() = 0;
    virtual void DeleteShaderRuntime() = 0;
    virtual void DeleteRenderTexturePool() = 0;

    // -- The player and the level loads.
    virtual void SuspendTextures() = 0;
    virtual void StopPlayingTextures() = 0;
    virtual void ReleaseCullingResults() = 0;
    virtual void ReleaseRenderTextureSurfaces() = 0;
    // Upload the textures the loading thread prepared.
    virtual void UploadPreparedTextures() = 0;

    // -- Lightmaps of an additive load (LightmapSettings and renderers).
    virtual int GetLightmapsMode(Object& lightmapSettings) = 0;
    virtual int GetLightmapCount(Object& lightmapSettings) = 0;
    // Appends the loaded lightmaps to the current ones (up to their limit).
    virtual void AppendLightmaps(Object& current, Object& loaded) = 0;
    // False when the object is not a renderer.
    virtual bool GetRendererLightmapIndex(Object& object, int& lightmapIndex) = 0;
    virtual void SetRendererLightmapIndex(Object& object, int lightmapIndex) = 0;

    // -- Quality settings: the parts of a level that rendering caches.
    virtual void SetAnisotropicMode(int mode) = 0;
    // Textures are uploaded again when the limit changed.
    virtual void SetMasterTextureLimit(int limit) = 0;
    // False when no LOD manager exists; the LOD values are then not pushed.
    virtual bool HasLODManager() = 0;
    virtual void SetLODBias(float bias) = 0;
    virtual void SetMaximumLODLevel(int level) = 0;
    // Requests the current resolution again so the drawing surface is rebuilt.
    virtual void RequestSurfaceRebuild() = 0;

    // -- Screen capture: objects are named by instance ID and may be gone between calls.
    // An empty rectangle makes a capture fail.
    virtual Rectf GetWindowRect() = 0;
    // The render manager's on-screen cameras, in list order.
    virtual void GetOnScreenCameras(dynamic_array<std::int32_t>& cameras) = 0;
    virtual SuperSizeCamera* ResolveCamera(std::int32_t camera) = 0;
    // Every loaded texture (class Texture and derived).
    virtual void FindTextures(dynamic_array<std::int32_t>& textures) = 0;
    virtual SuperSizeTexture* ResolveTexture(std::int32_t texture) = 0;
    virtual void GetAnisoLimits(int& minimum, int& maximum) = 0;
    virtual void SetAnisoLimits(int minimum, int maximum) = 0;
    virtual void RenderCameras() = 0;
    virtual void RepaintGUI() = 0;

    // -- The software cursor.
    virtual bool IsCursorVisible() = 0;
    virtual Vector2f GetMousePosition() = 0;
    virtual int GetTextureWidth(Object& texture) = 0;
    virtual int GetTextureHeight(Object& texture) = 0;
    // Viewport over the whole window and pixel-space matrices.
    virtual void SetupScreenSpaceDrawing() = 0;
    // Full texture rectangle, no borders.
    virtual void DrawGUITextureSimple(const Rectf& screenRect, Object& texture, const ColorRGBA8& color,
                                      Object* material) = 0;

    // -- Renderers: the cameras' scene registry and LOD groups.
    // Null until the cameras set one up; a renderer then stays unregistered.
    virtual RendererScene* GetScene() = 0;
    // Which LOD levels of group contain renderer (bit i: level i), and the
    // group's index; left as they are (no LOD data) without LOD groups.
    virtual void GetLODMaskForRenderer(LODGroup& group, Renderer& renderer, uint32_t& lodGroupIndex,
                                       uint32_t& lodMask) = 0;
    // The last cached entry moves into the renderer's place.
    virtual void RemoveFromCachedRenderers(LODGroup& group, Renderer& renderer) = 0;
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullRenderingServices back.
void SetRenderingServices(RenderingServices* services);
// The installed services, else the NullRenderingServices.
RenderingServices& GetRenderingServices();
bool IsRenderingServicesInstalled();
