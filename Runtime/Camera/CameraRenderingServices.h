#pragma once
// The rendering services of the cameras' area, over the filters' own: the
// scene registry, the LOD answers for renderers and quality levels, and the
// flush of culling results before a level replaces the scene. Areas above
// that provide more derive from it, so one installed object answers for all.

#include <algorithm>

#include "Runtime/Camera/CameraCaptureServices.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/FiltersRenderingServices.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Shaders/Material.h"

class Shader;

class CameraRenderingServices : public RendererRenderingServices
{
public:
    void ReleaseCullingResults() override { Culler::FlushAll(); }

    bool HasLODManager() override { return GetLODManagerPtr() != nullptr; }
    void SetLODBias(float bias) override { GetLODManager().SetLODBias(bias); }
    void SetMaximumLODLevel(int level) override { GetLODManager().SetMaximumLODLevel(std::max(level, 0)); }

    RendererScene* GetScene() override { return GetOvanaScene(); }

    void DrawGUITextureSimple(const Rectf& screenRect, Object& texture, const ColorRGBA8& color,
                              Object* material) override
    {
        ::DrawGUITextureSimple(screenRect, DynamicCast<Texture>(&texture), color, DynamicCast<Material>(material));
    }
    void GetLODMaskForRenderer(LODGroup& group, Renderer& renderer, uint32_t& lodGroupIndex,
                               uint32_t& lodMask) override
    {
        group.GetLODMaskForRenderer(renderer, lodGroupIndex, lodMask);
    }
    void RemoveFromCachedRenderers(LODGroup& group, Renderer& renderer) override
    {
        group.RemoveFromCachedRenderers(renderer);
    }

    // Screen capture.
    Rectf GetWindowRect() override { return GetCaptureWindowRect(); }
    void GetOnScreenCameras(dynamic_array<std::int32_t>& cameras) override { GetCaptureCameraIDs(cameras); }
    SuperSizeCamera* ResolveCamera(std::int32_t camera) override { return ResolveCaptureCamera(camera); }
    void RenderCameras() override { RenderCaptureCameras(); }
    void SetupScreenSpaceDrawing() override { ::SetupScreenSpaceDrawing(); }

    // Built-in shaders by name, for blits and shadow blurs: the shaders area
    // answers; without it there is none.
    virtual Shader* FindShaderByName(const char*) { return nullptr; }
    virtual bool IsShaderSupported(const Shader&) { return false; }
};

// The installed services' answer, null when the installed ones are not the cameras'.
Shader* FindCameraShader(const char* name);
bool IsCameraShaderSupported(const Shader& shader);

// The instance the area installs; an area above puts it back when it uninstalls.
CameraRenderingServices& GetCameraRenderingServices();
