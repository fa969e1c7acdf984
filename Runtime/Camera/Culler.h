#pragma once
// Culler: runs one camera's cull. It collects the visible renderers into the
// camera's visible-node list, sends "OnWillRenderObject" to those that want
// it and copies each renderer's transform information into its node (from
// the scene's packed records, or from a renderer a callback changed). A
// global render-nesting counter records whether culling or rendering is in
// progress.
//
// Sections: visible nodes; the culler; render nesting.

#include <cstdint>

#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Utilities/dynamic_array.h"

class OvanaScene;

// ---- Visible nodes ------------------------------------------------------------------------------
struct VisibleNode
{
    // The renderer's transform information as culling copied it.
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float inverseScale;
    int transformType;
    BaseRenderer* renderer;
    float lodFade;
};

using VisibleNodes = dynamic_array<VisibleNode>;

// ---- The culler -----------------------------------------------------------------------------------
// It keeps the last output list for the flushes, so that list must outlive it.
class Culler
{
public:
    Culler();
    ~Culler();
    Culler(const Culler&) = delete;
    Culler& operator=(const Culler&) = delete;

    void Cull(CullingParameters& parameters, const IntermediateRenderers* cameraIntermediate, VisibleNodes& output);
    void Flush();
    // Before a non-additive load destroys the previous scene.
    static void FlushAll();

private:
    // The scene's callbacks: the visible scene nodes at once, copied from
    // their records; then each visible intermediate renderer.
    static void AddVisibleSceneNodes(void* context, const SceneHandle* handles, int count);
    static bool AddVisibleNode(void* context, const SceneNode& node, const AABB& bounds, SceneHandle handle);
    void DropRemovedNodes();
    void CopyChangedTransformInformation(OvanaScene& scene, bool recordsStored);

    VisibleNodes* m_Output;
    // The renderers asking for "OnWillRenderObject", with their scene
    // handles: a callback may destroy one that is still to be called.
    struct WillRenderEntry
    {
        BaseRenderer* renderer;
        SceneHandle handle;
    };
    dynamic_array<WillRenderEntry> m_WillRenderList;
    // The scene handle of each output entry (-1 for an intermediate
    // renderer), so entries whose renderer went during the callbacks can go.
    dynamic_array<int32_t> m_OutputHandles;
    // The scene of the cull in progress, how many intermediate renderers (no
    // record of their own) it output, and the scene's count of stored
    // records when it copied the records of the scene nodes.
    OvanaScene* m_Scene;
    int m_IntermediateCount;
    uint32_t m_RecordStoresAtCopy;
    bool m_CullingInProgress;
};

// ---- Render nesting -----------------------------------------------------------------------------
void SetRenderNesting(bool entering);
int GetRenderNesting();
