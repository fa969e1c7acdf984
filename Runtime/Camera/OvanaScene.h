#pragma once
// OvanaScene: the one registry of the renderers that take part in culling.
// Per registered renderer it keeps a node, its world bounds, its transform
// information and a visibility byte, in parallel arrays indexed by the scene
// handle, so that a cull reads packed records, not renderers scattered over
// the heap. It
// answers which renderers a camera sees, drives the became-visible and
// became-invisible callbacks, tells visibility listeners whether any camera
// saw them, holds the intermediate renderers every camera draws, defers
// removals while it is walked, and runs our occlusion layer when a level
// carries occlusion data.
//
// Sections: visibility listeners; the registry (registration; culling;
// frame steps; occlusion; fields); the global registry.

#include <cstdint>

#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/OcclusionData.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

// Visibility byte bits.
enum : uint8_t
{
    kSeenThisFrame = 1,
    kVisibleLastFrame = 2,
    kBecameVisibleSent = 4,
};

// The transform information a cull copies into a visible node, as the
// renderer computed it when its record was last stored.
struct SceneTransformRecord
{
    Matrix4x4f worldMatrix;
    AABB localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    float inverseScale = 1.0f;
    int32_t transformType = 0;
};

// ---- Visibility listeners -------------------------------------------------------------------
// Something that is not a renderer but stops working when no camera sees it
// (a legacy animation); it links itself in and unlinks itself.
class SceneVisibilityListener
{
public:
    SceneVisibilityListener() : m_Node(this) {}
    virtual ~SceneVisibilityListener() { m_Node.RemoveFromList(); }
    virtual uint32_t GetListenerLayer() const = 0;
    virtual void CalculateWorldAABB(AABB& out) = 0;
    virtual void OnVisibilityChanged(bool visible) = 0;

    ListNode<SceneVisibilityListener>& GetListNode() { return m_Node; }
    bool visible = false;

private:
    ListNode<SceneVisibilityListener> m_Node;
};

// ---- The registry ---------------------------------------------------------------------------
class OvanaScene : public RendererScene
{
public:
    // The cull's node callback, with the node's scene handle (-1 for an
    // intermediate renderer): false drops the node from the cull.
    using NodeCallback = bool (*)(void* context, const SceneNode& node, const AABB& bounds, SceneHandle handle);
    // For a callback that keeps every node it is given: the scene nodes
    // that passed the cull's tests, all at once in index order, before the
    // intermediate renderers go to the node callback one by one. It saves
    // a call a visible node in a scene of many.
    using SceneNodesCallback = void (*)(void* context, const SceneHandle* handles, int count);

    OvanaScene();
    ~OvanaScene() override;

    // -- Registration.
    SceneHandle AddRenderer(Renderer& renderer) override;
    BaseRenderer* RemoveRenderer(SceneHandle handle) override;
    SceneNode& GetRendererNode(SceneHandle handle) override { return m_Nodes[handle]; }
    AABB& GetRendererAABB(SceneHandle handle) override { return m_Bounds[handle]; }
    void StoreRendererRecord(SceneHandle handle, BaseRenderer& renderer) override;
    const SceneTransformRecord& GetRendererTransform(SceneHandle handle) const { return m_Transforms[handle]; }
    // The parallel arrays, for a walk over many handles.
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    const SceneTransformRecord* GetTransforms() const { return m_Transforms.data(); }
    // Counts the records stored: a cull nested in another's callbacks stores
    // the records those callbacks changed, which the outer cull must see.
    uint32_t GetRecordStoreCount() const { return m_RecordStoreCount; }
    void AppendDirtyHandle(SceneHandle handle) override { m_DirtyBounds.push_back(handle); }
    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[handle]; }
    void SetLocked(bool locked) { m_LockCount += locked ? 1 : -1; }
    bool IsLocked() const { return m_LockCount != 0; }
    bool HasPendingRemovals() const { return !m_PendingRemovals.empty(); }
    // Records queued for a refresh since the last cull stored them.
    bool HasDirtyBounds() const { return !m_DirtyBounds.empty(); }
    void AddVisibilityListener(SceneVisibilityListener& listener);

    // -- Culling.
    void Cull(CullingParameters& parameters, NodeCallback callback, void* context,
              const IntermediateRenderers* cameraIntermediate, SceneNodesCallback sceneNodes = nullptr);
    static bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters);
    static bool IsDynamicNodeVisible(const CullingParameters& parameters, const AABB& bounds);
    static bool IsCulledByLayerDistance(uint32_t layer, const AABB& bounds, const CullingParameters& parameters);

    // -- Frame steps.
    void BeginCameraRender();
    void EndCameraRender();
    void NotifyInvisible();
    void ResetVisibility();
    // Clears the intermediate renderers of all cameras.
    void EndFrame() { m_GlobalIntermediate.Clear(); }
    IntermediateRenderers& GetGlobalIntermediateRenderers() { return m_GlobalIntermediate; }

    // -- Occlusion.
    // Cleans up now; the next camera sets the data up again.
    void SetOcclusionDirty();
    void InitializeOcclusion();
    void CleanupOcclusion();
    bool HasOcclusionQuery() const { return m_OcclusionQuery != nullptr; }
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    const GateStateVector* GetGateStates() const { return m_GateStates; }
    uint32_t GetQueryFlags() const { return m_QueryFlags; }

private:
    void CullScene(CullingParameters& parameters, NodeCallback callback, void* context,
                   SceneNodesCallback sceneNodes);
    // The occlusion query's step: static objects listed by the query, then
    // the dynamic nodes; the count collected.
    int CollectOcclusionVisible(CullingParameters& parameters, int32_t* listed, int32_t* objects);
    void EraseNode(SceneHandle handle);
    void UpdateDirtyBounds();
    void NotifyVisible();
    void CullListeners(const CullingParameters& parameters);
    void CullIntermediate(const IntermediateRenderers& list, const CullingParameters& parameters,
                          NodeCallback callback, void* context);
    void AppendPlaceholder(int32_t occlusionIndex);
    void SwapNodes(int a, int b);
    int GetStaticObjectCount() const { return m_OcclusionData != nullptr ? m_OcclusionData->GetObjectCount() : 0; }

    IntermediateRenderers m_GlobalIntermediate;
    dynamic_array<SceneHandle> m_PendingRemovals;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<SceneTransformRecord> m_Transforms;
    dynamic_array<uint8_t> m_Visibility;
    enum : size_t { kInitialDirtyBoundsCapacity = 64 };
    dynamic_array<SceneHandle> m_DirtyBounds;
    // A scene too large for the stack block culls into these bytes, kept at
    // the largest size it needed so that a frame makes no heap call; the flag
    // sends a cull nested in another to temporary memory instead.
    dynamic_array<uint8_t> m_CullIndexBytes;
    bool m_CullIndexBytesInUse = false;
    List<SceneVisibilityListener> m_Listeners;
    OcclusionQuery* m_OcclusionQuery;
    uint8_t* m_GateStateBits;
    GateStateVector* m_GateStates;
    const OcclusionData* m_OcclusionData;
    uint32_t m_QueryFlags;
    int m_LockCount;
    uint32_t m_RecordStoreCount = 0;
    bool m_OcclusionSetupPending;
    // The query's buffer for the cull in progress; kept here so a cull
    // allocates nothing for it.
    OcclusionBuffer m_OcclusionBuffer;
};

// Bytes of a cull's index buffer for n nodes, and whether it fits on the
// stack (below 2000 bytes) or comes from temporary culling memory.
inline int GetCullIndexBufferSize(int nodeCount) { return 15 + 4 * nodeCount; }
inline bool IsCullIndexBufferOnStack(int nodeCount) { return GetCullIndexBufferSize(nodeCount) < 2000; }

// ---- The global registry ------------------------------------------------------------------------
// Made by SceneSettings' class initialisation, destroyed by its clean-up.
OvanaScene* GetOvanaScene();
void CreateScene();
void DestroyScene();
