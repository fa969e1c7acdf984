#pragma once
// Intermediate renderers: drawables that are not components, queued for one
// frame for one camera or for every camera. Culling treats them like
// registered renderers through the node each one carries. Nothing in this
// program queues one yet; the lists are still cleared every frame.
//
// Sections: the renderer; the list.

#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- The renderer ---------------------------------------------------------------------------
class IntermediateRenderer : public BaseRenderer
{
public:
    explicit IntermediateRenderer(RendererType type) : BaseRenderer(type) { m_Node.renderer = this; }
    ~IntermediateRenderer() override {}

    // The blocks come from one process-wide pool ("IntermediateRenderer").
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    const SceneNode& GetNode() const { return m_Node; }
    SceneNode& GetNode() { return m_Node; }

    // The mesh tells its intermediate renderers when it changes or goes.
    void OnMeshChanged() { m_CachedMeshData = nullptr; }
    void OnMeshDeleted() {}

protected:
    SceneNode m_Node;
    const void* m_CachedMeshData = nullptr;
};

// ---- The list ---------------------------------------------------------------------------------
// Owns its renderers.
class IntermediateRenderers
{
public:
    IntermediateRenderers() : m_Renderers(kMemDynamicArray) {}
    ~IntermediateRenderers() { Clear(); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    void Add(IntermediateRenderer* renderer) { m_Renderers.push_back(renderer); }
    // Deletes every renderer in list order; the storage stays.
    void Clear();
    size_t size() const { return m_Renderers.size(); }
    size_t capacity() const { return m_Renderers.capacity(); }
    IntermediateRenderer* operator[](size_t index) const { return m_Renderers[index]; }

private:
    dynamic_array<IntermediateRenderer*> m_Renderers;
};
