#pragma once
// SceneRegistryServices: what renderers, the quality levels and the level
// loads ask of the cameras' scene: the registry renderers join, their LOD
// groups, the LOD values and the culling results a new level flushes.
// Provided by the cameras' module from its install; until then the
// NullSceneRegistryServices answers: no scene registry or LOD manager exists
// and a renderer stays unregistered.
//
// Sections: the interface; the installer.

#include <cstdint>

class LODGroup;
class RendererScene;
class Renderer;

// ---- The interface -------------------------------------------------------------------------
class SceneRegistryServices
{
public:
    virtual ~SceneRegistryServices() = default;
    // Null until the cameras set one up; a renderer then stays unregistered.
    virtual RendererScene* GetScene() = 0;
    // Which LOD levels of group contain renderer (bit i: level i), and the
    // group's index; left as they are (no LOD data) without LOD groups.
    virtual void GetLODMaskForRenderer(LODGroup& group, Renderer& renderer, uint32_t& lodGroupIndex,
                                       uint32_t& lodMask) = 0;
    // The last cached entry moves into the renderer's place.
    virtual void RemoveFromCachedRenderers(LODGroup& group, Renderer& renderer) = 0;
    // False when no LOD manager exists; the LOD values are then not pushed.
    virtual bool HasLODManager() = 0;
    virtual void SetLODBias(float bias) = 0;
    virtual void SetMaximumLODLevel(int level) = 0;
    // Before a level replaces the scene.
    virtual void ReleaseCullingResults() = 0;
};

class NullSceneRegistryServices : public SceneRegistryServices
{
public:
    RendererScene* GetScene() override { return nullptr; }
    void GetLODMaskForRenderer(LODGroup&, Renderer&, uint32_t&, uint32_t&) override {}
    void RemoveFromCachedRenderers(LODGroup&, Renderer&) override {}
    bool HasLODManager() override { return false; }
    void SetLODBias(float) override {}
    void SetMaximumLODLevel(int) override {}
    void ReleaseCullingResults() override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullSceneRegistryServices back.
void SetSceneRegistryServices(SceneRegistryServices* services);
// The installed services, else the NullSceneRegistryServices.
SceneRegistryServices& GetSceneRegistryServices();
bool IsSceneRegistryServicesInstalled();
