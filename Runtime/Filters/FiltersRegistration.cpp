#include "Runtime/Filters/FiltersRegistration.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/FiltersServices.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

const ClassEntryFunction kFiltersEntries[] = {
    &RegisterClass_Texture,      &RegisterClass_Texture2D, &RegisterClass_Material,
    &RegisterClass_Renderer,     &RegisterClass_MeshFilter, &RegisterClass_Mesh,
    &RegisterClass_MeshRenderer, &RegisterClass_RenderTexture, &RegisterClass_Cubemap,
    &RegisterClass_LightmapSettings, &RegisterClass_SkinnedMeshRenderer,
};
const int kFiltersEntryCount = sizeof(kFiltersEntries) / sizeof(kFiltersEntries[0]);

namespace
{
void CollectPooledRenderTextures()
{
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->GarbageCollect();
}

void InstallFilters()
{
    SetTextureServices(&GetFiltersTextureServices());
    SetRendererServices(&GetFiltersRendererServices());
    SetLightmapServices(&GetFiltersLightmapServices());
    SetPlayerLoopHook(kHookRendererUpdate, &Renderer::UpdateAllDirtyRenderers);
    SetPlayerLoopHook(kHookRenderTexturePool, &CollectPooledRenderTextures);
    SetPlayerLoopHook(kHookSkinnedMeshes, &UpdateAllSkinnedMeshesMainPass);
}

void UninstallFilters()
{
    SetPlayerLoopHook(kHookRendererUpdate, nullptr);
    SetPlayerLoopHook(kHookRenderTexturePool, nullptr);
    SetPlayerLoopHook(kHookSkinnedMeshes, nullptr);
    SetLightmapServices(nullptr);
    SetRendererServices(nullptr);
    SetTextureServices(nullptr);
}
} // namespace

const EngineModule kFiltersModule = {"Filters", kFiltersEntries, kFiltersEntryCount, &InstallFilters, &UninstallFilters};
