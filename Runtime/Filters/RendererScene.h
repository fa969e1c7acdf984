#pragma once
// What renderers need of the cameras' side: their record in the scene
// registry that culling walks. The registry itself (OvanaScene) belongs to
// the cameras, an area above this one, and is handed out through the
// cameras' scene registry (SceneRegistryServices.h); without it a renderer simply
// stays unregistered.
//
// Sections: records; the renderers' view of the registry.

#include <cstdint>

#include "Runtime/Math/AABB.h"

class BaseRenderer;
class LODGroup;
class Renderer;

// ---- Records ----------------------------------------------------------------------------------
// Index of a renderer's record in the registry; -1 = not registered.
using SceneHandle = int32_t;
enum : SceneHandle { kInvalidSceneHandle = -1 };

// One per scene handle; the world bounds and the visibility byte sit in
// parallel arrays.
struct SceneNode
{
    // Null for an occlusion placeholder or a cleared static node.
    BaseRenderer* renderer = nullptr;
    uint32_t layer = 0;
    // Index among the occlusion data's objects; -1 = none.
    int32_t occlusionIndex = -1;
    uint32_t lodGroupIndex = 0;
    // Bit i: the renderer belongs to LOD level i of its group; 0 = no group.
    uint32_t lodMask = 0;
    // The game object has a script handling "OnWillRenderObject".
    bool needsWillRenderCallback = false;
    // The bounds must be refreshed before the next cull (the handle is in
    // the registry's dirty-handle list).
    bool dirtyQueued = false;
    // Removal was asked while the registry was locked.
    bool pendingRemoval = false;
};

// ---- The renderers' view of the registry --------------------------------------------------------
class RendererScene
{
public:
    virtual ~RendererScene() {}
    // -1 while the registry is locked (culling), else the new record's handle;
    // the record takes the renderer's current world bounds and layer.
    virtual SceneHandle AddRenderer(Renderer& renderer) = 0;
    // A node moved into the freed place is told its new handle
    // (Renderer::SetSceneHandle); the removed node's renderer, or null for a
    // bad handle.
    virtual BaseRenderer* RemoveRenderer(SceneHandle handle) = 0;
    virtual SceneNode& GetRendererNode(SceneHandle handle) = 0;
    virtual AABB& GetRendererAABB(SceneHandle handle) = 0;
    // Takes the renderer's current world bounds and transform information
    // (refreshed first when dirty) into its record.
    virtual void StoreRendererRecord(SceneHandle handle, BaseRenderer& renderer) = 0;
    // Appends to the list of records whose bounds changed.
    virtual void AppendDirtyHandle(SceneHandle handle) = 0;
};

// The one registry of the process (the scene registry services' GetScene), or
// null before the cameras set it up.
RendererScene* GetScene();
