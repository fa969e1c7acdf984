#pragma once
// Culler: runs one camera's cull. It collects the visible renderers into the
// camera's visible-node list, sends "OnWillRenderObject" to those that want
// it and copies each renderer's transform information into its node. A
// global render-nesting counter records whether culling or rendering is in
// progress.
//
// Sections: visible nodes; the culler; render nesting.

#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Utilities/dynamic_array.h"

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
    static bool AddVisibleNode(void* context, const SceneNode& node, const AABB& bounds, SceneHandle handle);
    void DropRemovedNodes();

    VisibleNodes* m_Output;
    // Renderers to send "OnWillRenderObject", with their scene handles: one
    // destroyed by an earlier entry's message is only marked in the scene
    // (locked meanwhile) and is passed over.
    struct WillRenderEntry
    {
        BaseRenderer* renderer;
        int32_t handle;
    };
    dynamic_array<WillRenderEntry> m_WillRenderList;
    // The scene handle of each output entry (-1 for an intermediate
    // renderer), so entries whose renderer went during the callbacks can go.
    dynamic_array<int32_t> m_OutputHandles;
    bool m_CullingInProgress;
};

// ---- Render nesting -----------------------------------------------------------------------------
void SetRenderNesting(bool entering);
int GetRenderNesting();
