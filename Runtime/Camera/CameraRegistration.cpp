#include "Runtime/Camera/CameraRegistration.h"

#include <algorithm>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/FiltersRenderingServices.h"
#include "Runtime/Misc/PlayerLoop.h"

const ClassEntryFunction kCameraEntries[] = {&RegisterClass_SceneSettings, &RegisterClass_LODGroup};
const int kCameraEntryCount = sizeof(kCameraEntries) / sizeof(kCameraEntries[0]);

namespace
{
class CameraRenderingServices : public RendererRenderingServices
{
public:
    void ReleaseCullingResults() override { Culler::FlushAll(); }

    bool HasLODManager() override { return GetLODManagerPtr() != nullptr; }
    void SetLODBias(float bias) override { GetLODManager().SetLODBias(bias); }
    void SetMaximumLODLevel(int level) override { GetLODManager().SetMaximumLODLevel(std::max(level, 0)); }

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
};

CameraRenderingServices gRenderingServices;

void SceneBeginFrame()
{
    if (OvanaScene* scene = GetOvanaScene())
        scene->NotifyInvisible();
}

void SceneEndFrame()
{
    if (OvanaScene* scene = GetOvanaScene())
        scene->EndFrame();
}

void InstallCamera()
{
    SetRenderingServices(&gRenderingServices);
    SetPlayerLoopHook(kHookSceneBeginFrame, &SceneBeginFrame);
    SetPlayerLoopHook(kHookSceneEndFrame, &SceneEndFrame);
}

void UninstallCamera()
{
    SetPlayerLoopHook(kHookSceneEndFrame, nullptr);
    SetPlayerLoopHook(kHookSceneBeginFrame, nullptr);
    SetRenderingServices(&GetFiltersRenderingServices());
}
} // namespace

const EngineModule kCameraModule = {"Camera", kCameraEntries, kCameraEntryCount, &InstallCamera, &UninstallCamera};
