/*
 * Connects the filters module to the engine through kFiltersModule, which carries the class
 * entries and a pair of install and uninstall functions. Installing sets the services, the batch
 * renderer for meshes and three player loop hooks, through which dirty renderers, pooled render
 * textures and skinned meshes get their regular work. Uninstalling sets each of those slots back
 * to null.
 */
#include "Runtime/Filters/FiltersRegistration.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/BatchGroupRenderer.h"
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
// Derived from the array, now 11 entries, so adding a class needs no second edit.
const int kFiltersEntryCount = sizeof(kFiltersEntries) / sizeof(kFiltersEntries[0]);

namespace
{
void CollectPooledRenderTextures()
{
    // The pool may not exist when the hook runs, in which case nothing is done.
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->GarbageCollect();
}

// The render loops' groups of mesh renderers; particle systems install their
// own entry when they exist.
class MeshBatchGroupRenderer : public BatchGroupRenderer
{
public:
    bool JoinsGroups(const BaseRenderer&) override { return true; }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) override
    {
        MeshRenderer::RenderMultiple(instances, count, channels);
    }
};

// Global because the renderer slot keeps its address until UninstallFilters clears it.
MeshBatchGroupRenderer gMeshBatchGroups;

void InstallFilters()
{
    SetTextureServices(&GetFiltersTextureServices());
    SetRendererServices(&GetFiltersRendererServices());
    SetLightmapServices(&GetFiltersLightmapServices());
    SetBatchGroupRenderer(kRendererMesh, &gMeshBatchGroups);
    SetPlayerLoopHook(kHookRendererUpdate, &Renderer::UpdateAllDirtyRenderers);
    SetPlayerLoopHook(kHookRenderTexturePool, &CollectPooledRenderTextures);
    SetPlayerLoopHook(kHookSkinnedMeshes, &UpdateAllSkinnedMeshesMainPass);
}

// Clears the hooks first, so the player loop has no way in while the services go, in the reverse
// of their install order.
void UninstallFilters()
{
    SetPlayerLoopHook(kHookRendererUpdate, nullptr);
    SetPlayerLoopHook(kHookRenderTexturePool, nullptr);
    SetPlayerLoopHook(kHookSkinnedMeshes, nullptr);
    SetBatchGroupRenderer(kRendererMesh, nullptr);
    SetLightmapServices(nullptr);
    SetRendererServices(nullptr);
    SetTextureServices(nullptr);
}
} // namespace

const EngineModule kFiltersModule = {"Filters", kFiltersEntries, kFiltersEntryCount, &InstallFilters, &UninstallFilters};
