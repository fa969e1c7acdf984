#pragma once
// What renderers need of the cameras' side: the scene registry of renderers
// that culling walks (OvanaScene). The cameras and render loops own it and
// hand it out through the rendering services (RenderingServices.h), which
// also answer for the LOD groups; until then a renderer simply stays
// unregistered.
//
// Sections: records; the registry.

#include <cstdint>

#include "Runtime/Math/AABB.h"

class BaseRenderer;
class LODGroup;
class Renderer;

// ---- Records ----------------------------------------------------------------------------------
// Index of a renderer's record in the registry; -1 = not registered.
using SceneHandle = int32_t;
enum : SceneHandle { kInvalidSceneHandle = -1 };

// One per scene handle; the world bounds sit in a parallel array.
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    uint32_t layer = 0;
    uint32_t lodGroupIndex = 0;
    uint8_t lodMask = 0;
    // The game object has a script handling "OnWillRenderObject".
    bool needsWillRenderCallback = false;
    // The handle is in the registry's dirty-handle list.
    bool dirtyQueued = false;
};

// ---- The registry -----------------------------------------------------------------------------
class OvanaScene
{
public:
    virtual ~OvanaScene() {}
    // -1 while the registry is locked (culling), else the new record's handle;
    // the record takes the renderer's current world bounds and layer.
    virtual SceneHandle AddRenderer(Renderer& renderer) = 0;
    // The last record moves into the freed place and its renderer is told
    // its new handle (Renderer::SetSceneHandle).
    virtual void RemoveRenderer(SceneHandle handle) = 0;
    virtual SceneNode& GetRendererNode(SceneHandle handle) = 0;
    virtual AABB& GetRendererAABB(SceneHandle handle) = 0;
    // Appends to the list of records whose bounds changed.
    virtual void AppendDirtyHandle(SceneHandle handle) = 0;
};

// The one registry of the process (the rendering services' GetScene), or
// null before the cameras set it up.
OvanaScene* GetScene();
