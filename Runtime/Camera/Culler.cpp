// Sections: render nesting and the culler set; copying transform information;
// the culler; flushing.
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

std::set<Culler*>& GetCullers()
{
    static std::set<Culler*> cullers;
    return cullers;
}

// ---- Copying transform information ---------------------------------------------------------------
void CopyRecord(VisibleNode& node, const AABB& bounds, const SceneTransformRecord& record)
{
    node.worldAABB = bounds;
    node.worldMatrix = record.worldMatrix;
    node.localAABB = record.localAABB;
    node.inverseScale = record.inverseScale;
    node.transformType = record.transformType;
}

// Refreshes dirty transform information first.
void CopyFromRenderer(VisibleNode& node)
{
    BaseRenderer& renderer = *node.renderer;
    node.worldAABB = renderer.GetWorldAABB();
    node.worldMatrix = renderer.GetWorldMatrix();
    node.localAABB = renderer.GetLocalAABB();
    node.inverseScale = renderer.GetInverseUniformScale();
    node.transformType = renderer.GetTransformType();
}

// How many visible nodes ahead a cull asks for their transform records.
const int kRecordPrefetchAhead = 24;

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
    : m_Output(nullptr), m_WillRenderList(kMemSTL), m_OutputHandles(kMemSTL), m_Scene(nullptr), m_IntermediateCount(0),
      m_RecordStoresAtCopy(0), m_CullingInProgress(false)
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
    // Scene nodes come in bulk (AddVisibleSceneNodes): only intermediate
    // renderers come one by one. Their information is copied once the
    // callbacks are done, as is that of a renderer the callbacks change.
    Culler& culler = *static_cast<Culler*>(context);
    if (node.needsWillRenderCallback)
        culler.m_WillRenderList.push_back(WillRenderEntry{node.renderer, handle});
    VisibleNodes& output = *culler.m_Output;
    output.resize_uninitialized(output.size() + 1);
    VisibleNode& visible = output.back();
    visible.renderer = node.renderer;
    ++culler.m_IntermediateCount;
    const LODManager* lods = node.lodMask != 0 ? GetLODManagerPtr() : nullptr;
    visible.lodFade = lods != nullptr ? lods->GetLODFade(node.lodGroupIndex, node.lodMask) : kLODFadeOpaque;
    culler.m_OutputHandles.push_back(handle);
    return true;
}

void Culler::AddVisibleSceneNodes(void* context, const SceneHandle* handles, int count)
{
    Culler& culler = *static_cast<Culler*>(context);
    const OvanaScene& scene = *culler.m_Scene;
    const SceneNode* nodes = scene.GetNodes();
    const AABB* bounds = scene.GetBounds();
    const SceneTransformRecord* records = scene.GetTransforms();
    VisibleNodes& output = *culler.m_Output;
    const size_t first = output.size();
    output.resize_uninitialized(first + size_t(count));
    culler.m_OutputHandles.resize_uninitialized(first + size_t(count));
    // The records are fresh: the cull stored the dirty ones before it
    // tested any node, and no callback of it has run yet.
    culler.m_RecordStoresAtCopy = scene.GetRecordStoreCount();
    const LODManager* lods = nullptr;
    for (int k = 0; k < count; ++k)
    {
        // Each node's record is copied whole: ask for those a few nodes
        // ahead so that copying does not wait for them.
        if (k + kRecordPrefetchAhead < count)
        {
            const char* ahead = reinterpret_cast<const char*>(&records[handles[k + kRecordPrefetchAhead]]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + sizeof(SceneTransformRecord) - 1);
        }
        const SceneHandle handle = handles[k];
        const SceneNode& node = nodes[handle];
        if (node.needsWillRenderCallback)
            culler.m_WillRenderList.push_back(WillRenderEntry{node.renderer, handle});
        VisibleNode& visible = output[first + size_t(k)];
        CopyRecord(visible, bounds[handle], records[handle]);
        visible.renderer = node.renderer;
        if (node.lodMask != 0 && lods == nullptr)
            lods = GetLODManagerPtr();
        visible.lodFade = node.lodMask != 0 && lods != nullptr ? lods->GetLODFade(node.lodGroupIndex, node.lodMask)
                                                               : kLODFadeOpaque;
        culler.m_OutputHandles[first + size_t(k)] = handle;
    }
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
    m_IntermediateCount = 0;
    OvanaScene* scene = GetOvanaScene();
    m_Scene = scene;
    if (scene != nullptr)
        m_RecordStoresAtCopy = scene->GetRecordStoreCount();
    if (parameters.cullingMask != 0 && scene != nullptr)
        scene->Cull(parameters, &Culler::AddVisibleNode, this, cameraIntermediate, &Culler::AddVisibleSceneNodes);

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

    // A renderer a callback of this cull moved is queued again (or its record
    // was stored again by a cull the callback ran): its information is
    // copied again, refreshed.
    const bool recordsStored = scene != nullptr && scene->GetRecordStoreCount() != m_RecordStoresAtCopy;
    if (scene != nullptr && (m_IntermediateCount != 0 || scene->HasDirtyBounds() || recordsStored))
        CopyChangedTransformInformation(*scene, recordsStored);
    m_CullingInProgress = false;
    SetRenderNesting(false);
}

void Culler::CopyChangedTransformInformation(OvanaScene& scene, bool recordsStored)
{
    VisibleNodes& output = *m_Output;
    for (size_t i = 0; i < output.size(); ++i)
    {
        const SceneHandle handle = m_OutputHandles[i];
        VisibleNode& node = output[i];
        if (handle >= 0 && handle < scene.GetNodeCount() && !scene.GetRendererNode(handle).dirtyQueued)
        {
            if (recordsStored)
                CopyRecord(node, scene.GetRendererAABB(handle), scene.GetRendererTransform(handle));
            continue;
        }
        CopyFromRenderer(node);
    }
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
