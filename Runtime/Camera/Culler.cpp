// Sections: render nesting and the culler set; the culler; flushing.
#include "Runtime/Camera/Culler.h"

#include <set>

#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Render nesting and the culler set ------------------------------------------------------------
namespace
{
int gRenderNesting = 0;

// Nodes between asking for a renderer's transform information and reading it.
const size_t kTransformPrefetchAhead = 8;

std::set<Culler*>& GetCullers()
{
    static std::set<Culler*> cullers;
    return cullers;
}

const char kFlushWhileRendering[] =
    "Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?";
}

void SetRenderNesting(bool entering)
{
    gRenderNesting += entering ? 1 : -1;
}

int GetRenderNesting()
{
    return gRenderNesting;
}

// ---- The culler -------------------------------------------------------------------------------------
Culler::Culler()
    : m_Output(nullptr), m_WillRenderList(kMemSTL), m_OutputHandles(kMemSTL), m_CullingInProgress(false)
{
    GetCullers().insert(this);
}

Culler::~Culler()
{
    Flush();
    GetCullers().erase(this);
}

bool Culler::AddVisibleNode(void* context, const SceneNode& node, const AABB&, SceneHandle handle)
{
    Culler& culler = *static_cast<Culler*>(context);
    if (node.needsWillRenderCallback)
        culler.m_WillRenderList.push_back(WillRenderEntry{node.renderer, handle});
    // The transform information is copied once the callbacks are done.
    VisibleNodes& output = *culler.m_Output;
    output.resize_uninitialized(output.size() + 1);
    VisibleNode& visible = output.back();
    visible.renderer = node.renderer;
    const LODManager* lods = node.lodMask != 0 ? GetLODManagerPtr() : nullptr;
    visible.lodFade = lods != nullptr ? lods->GetLODFade(node.lodGroupIndex, node.lodMask) : kLODFadeOpaque;
    culler.m_OutputHandles.push_back(handle);
    return true;
}

void Culler::Cull(CullingParameters& parameters, const IntermediateRenderers* cameraIntermediate, VisibleNodes& output)
{
    SetRenderNesting(true);
    if (m_CullingInProgress)
    {
        ErrorString("Recursive culling with the same camera is not possible");
        SetRenderNesting(false);
        return;
    }
    m_CullingInProgress = true;
    m_Output = &output;
    // The output is this cull's alone: the handles kept beside it must match it entry for entry.
    output.clear();
    m_WillRenderList.clear();
    m_OutputHandles.clear();
    OvanaScene* scene = GetOvanaScene();
    if (parameters.cullingMask != 0 && scene != nullptr)
        scene->Cull(parameters, &Culler::AddVisibleNode, this, cameraIntermediate);

    if (scene != nullptr && !m_WillRenderList.empty())
    {
        scene->SetLocked(true);
        for (const WillRenderEntry& entry : m_WillRenderList)
        {
            // Destroyed by an earlier callback of this cull: only marked for removal.
            if (entry.handle >= 0 && entry.handle < scene->GetNodeCount() &&
                scene->GetRendererNode(entry.handle).pendingRemoval)
                continue;
            // Only renderer components ask for the message.
            MessageData data;
            static_cast<Renderer*>(entry.renderer)->SendMessageAny(kOnWillRenderObject, data);
        }
        scene->SetLocked(false);
    }
    // Became-visible and "OnWillRenderObject" callbacks may have removed renderers.
    if (scene != nullptr && scene->HasPendingRemovals())
        DropRemovedNodes();

    // The renderers lie wherever they were made: in a large scene each one's
    // transform information is a cache miss, so ask for it a few nodes ahead.
    const size_t visibleCount = output.size();
    for (size_t i = 0; i < visibleCount; ++i)
    {
        if (i + kTransformPrefetchAhead < visibleCount)
        {
            const char* ahead = reinterpret_cast<const char*>(output[i + kTransformPrefetchAhead].renderer);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        VisibleNode& node = output[i];
        BaseRenderer& renderer = *node.renderer;
        // Refreshes dirty transform information first.
        node.worldAABB = renderer.GetWorldAABB();
        node.worldMatrix = renderer.GetWorldMatrix();
        node.localAABB = renderer.GetLocalAABB();
        node.inverseScale = renderer.GetInverseUniformScale();
        node.transformType = renderer.GetTransformType();
    }
    m_CullingInProgress = false;
    SetRenderNesting(false);
}

void Culler::DropRemovedNodes()
{
    // A renderer destroyed by a callback of this cull is only marked until
    // the camera is done; its entry must not be drawn.
    OvanaScene& scene = *GetOvanaScene();
    VisibleNodes& output = *m_Output;
    size_t kept = 0;
    for (size_t i = 0; i < output.size(); ++i)
    {
        const int32_t handle = m_OutputHandles[i];
        if (handle >= 0 && handle < scene.GetNodeCount() && scene.GetRendererNode(handle).pendingRemoval)
            continue;
        output[kept] = output[i];
        m_OutputHandles[kept] = handle;
        ++kept;
    }
    output.resize_uninitialized(kept);
    m_OutputHandles.resize_uninitialized(kept);
}

// ---- Flushing -------------------------------------------------------------------------------------
void Culler::Flush()
{
    if (m_Output == nullptr)
        return;
    if (gRenderNesting != 0 && !m_Output->empty())
        ErrorString(kFlushWhileRendering);
    m_Output->clear();
}

void Culler::FlushAll()
{
    if (gRenderNesting != 0)
        ErrorString(kFlushWhileRendering);
    for (Culler* culler : GetCullers())
        culler->Flush();
    if (OvanaScene* scene = GetOvanaScene())
    {
        scene->NotifyInvisible();
        scene->ResetVisibility();
    }
}
