// The scene registry's, the capture's and the GUI textures' services of this area.
//
// Sections: the scene registry; the capture and the window; the GUI textures.
#include "Runtime/Camera/CameraServices.h"

#include <algorithm>

#include "Runtime/Camera/CameraCaptureServices.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// ---- The scene registry ----------------------------------------------------------------------
class CameraSceneRegistryServices : public SceneRegistryServices
{
public:
    // Looked up on each call, so the answer follows the scene's creation and destruction and may
    // be null.
    RendererScene* GetScene() override { return GetOvanaScene(); }
    void GetLODMaskForRenderer(LODGroup& group, Renderer& renderer, uint32_t& lodGroupIndex,
                               uint32_t& lodMask) override
    {
        group.GetLODMaskForRenderer(renderer, lodGroupIndex, lodMask);
    }
    void RemoveFromCachedRenderers(LODGroup& group, Renderer& renderer) override
    {
        group.RemoveFromCachedRenderers(renderer);
    }
    // The setters below use GetLODManager(), which yields a reference and cannot report absence,
    // so this is the test to make before calling them.
    bool HasLODManager() override { return GetLODManagerPtr() != nullptr; }
    void SetLODBias(float bias) override { GetLODManager().SetLODBias(bias); }
    // Negative levels are raised to 0: -1 becomes 0, while 2 passes unchanged.
    void SetMaximumLODLevel(int level) override { GetLODManager().SetMaximumLODLevel(std::max(level, 0)); }
    // Flushes all cullers, not those of a single camera.
    void ReleaseCullingResults() override { Culler::FlushAll(); }
};

// ---- The capture and the window --------------------------------------------------------------
class CameraCaptureServicesImpl : public CaptureServices
{
public:
    // The capture answers are free functions, shared with the other service classes of this area,
    // so both give the same window and cameras.
    Rectf GetWindowRect() override { return GetCaptureWindowRect(); }
    void GetOnScreenCameras(dynamic_array<std::int32_t>& cameras) override { GetCaptureCameraIDs(cameras); }
    SuperSizeCamera* ResolveCamera(std::int32_t camera) override { return ResolveCaptureCamera(camera); }
    void RenderCameras() override { RenderCaptureCameras(); }
    void RequestSurfaceRebuild() override
    {
        // Asks for the resolution already in use, which serves as the request for a new surface.
        // Without a screen manager nothing is requested.
        if (ScreenManager* screen = GetScreenManagerPtr())
            screen->RequestCurrentResolution();
    }
};

// ---- The GUI textures ------------------------------------------------------------------------
class CameraGUITextureDrawing : public GUITextureDrawing
{
public:
    // The leading :: is needed: without it the method would call itself endlessly instead of the
    // free function. The same holds for DrawGUITextureSimple, which also narrows the interface's
    // plain objects to Texture and Material.
    void SetupScreenSpaceDrawing() override { ::SetupScreenSpaceDrawing(); }
    void DrawGUITextureSimple(const Rectf& screenRect, Object& texture, const ColorRGBA8& color,
                              Object* material) override
    {
        ::DrawGUITextureSimple(screenRect, DynamicCast<Texture>(&texture), color, DynamicCast<Material>(material));
    }
};

// One stateless object per service. The module installs their addresses, so they must exist for as
// long as it is installed.
CameraSceneRegistryServices gSceneRegistry;
CameraCaptureServicesImpl gCapture;
CameraGUITextureDrawing gGUITextures;
} // namespace

// Returns the interface type, so the concrete classes stay private to this file.
SceneRegistryServices& GetCameraSceneRegistryServices()
{
    return gSceneRegistry;
}

CaptureServices& GetCameraCaptureServices()
{
    return gCapture;
}

GUITextureDrawing& GetCameraGUITextureDrawing()
{
    return gGUITextures;
}
