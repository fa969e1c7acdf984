// Sections: temporary index buffers; construction; registration; culling
// (tests; the scene; listeners and intermediate renderers); frame steps;
// occlusion set-up; the global registry.
#include "Runtime/Camera/OvanaScene.h"

#include <alloca.h>
#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Temporary index buffers ---------------------------------------------------------------
namespace
{
// Temporary culling memory: served by the thread's stack allocator.
const int kCullingTempLabel = kMemPVSTemp;

// An index buffer of a cull: the caller's stack block, or temporary memory
// when none was given; used 16-byte aligned.
class CullIndexBuffer
{
public:
    // A given stack block stays the caller's and m_Heap stays null, so the destructor frees only
    // memory allocated here.
    CullIndexBuffer(void* stackBlock, int bytes)
        : m_Heap(stackBlock == nullptr ? OVANA_MALLOC_ALIGNED(kCullingTempLabel, bytes, 16) : nullptr)
    {
        uintptr_t at = reinterpret_cast<uintptr_t>(stackBlock != nullptr ? stackBlock : m_Heap);
        // Rounds up to the next multiple of 16: 0x1008 becomes 0x1010, while 0x1010 stays. This
        // can use up to 15 bytes of a given block, so its size must allow for them beyond the
        // indices.
        m_Indices = reinterpret_cast<int32_t*>((at + 15) & ~static_cast<uintptr_t>(15));
    }
    ~CullIndexBuffer()
    {
        if (m_Heap != nullptr)
            OVANA_FREE(kCullingTempLabel, m_Heap);
    }
    // A copy would free the same heap block a second time.
    CullIndexBuffer(const CullIndexBuffer&) = delete;
    CullIndexBuffer& operator=(const CullIndexBuffer&) = delete;
    int32_t* Get() const { return m_Indices; }

private:
    void* m_Heap;
    int32_t* m_Indices;
};

// Expands to a stack block when the rule allows it; must sit in the frame
// that uses the buffer.
#define CULL_STACK_BLOCK(nodeCount) \
    (IsCullIndexBufferOnStack(nodeCount) ? alloca(GetCullIndexBufferSize(nodeCount)) : nullptr)

// The cast is unchecked, so a node holding any other kind of BaseRenderer would break every
// caller.
Renderer* AsRenderer(BaseRenderer* renderer)
{
    // Only renderer components are registered as nodes.
    return static_cast<Renderer*>(renderer);
}

// Reads the bounds first: they refresh the renderer's transform information.
SceneTransformRecord StoreBoundsAndMakeRecord(BaseRenderer& renderer, AABB& bounds)
{
    bounds = renderer.GetWorldAABB();
    SceneTransformRecord record;
    record.worldMatrix = renderer.GetWorldMatrix();
    record.localAABB = renderer.GetLocalAABB();
    record.inverseScale = renderer.GetInverseUniformScale();
    record.transformType = renderer.GetTransformType();
    return record;
}
} // namespace

// ---- Construction ---------------------------------------------------------------------------
OvanaScene::OvanaScene()
    : m_PendingRemovals(kMemDynamicArray), m_Nodes(kMemDynamicArray), m_Bounds(kMemDynamicArray),
      m_Transforms(kMemDynamicArray), m_Visibility(kMemDynamicArray), m_DirtyBounds(kMemDynamicArray),
      m_CullIndexBytes(kMemDynamicArray), m_OcclusionQuery(nullptr),
      m_GateStateBits(nullptr), m_GateStates(nullptr), m_OcclusionData(nullptr), m_QueryFlags(1), m_LockCount(0),
      m_OcclusionSetupPending(false)
{
    // Room for the renderers that move in a frame, so the first frame in
    // which one moves (an animated one, a frame after it joined) does not
    // grow the list mid-frame.
    m_DirtyBounds.reserve(kInitialDirtyBoundsCapacity);
}

OvanaScene::~OvanaScene()
{
    CleanupOcclusion();
}

// ---- Registration -----------------------------------------------------------------------------
SceneHandle OvanaScene::AddRenderer(Renderer& renderer)
{
    // The arrays must not grow or move while locked, so the renderer is refused and the caller has
    // to cope with the invalid handle.
    if (m_LockCount != 0)
        return kInvalidSceneHandle;
    SceneNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    // Nodes, bounds, transforms and visibility are parallel arrays indexed by the handle. Whatever
    // adds, moves or drops an entry in one must do the same in the other three.
    m_Nodes.push_back(node);
    AABB bounds;
    m_Transforms.push_back(StoreBoundsAndMakeRecord(renderer, bounds));
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    // The new handle is only returned here, not set on the renderer; later moves do set it,
    // through SetSceneHandle.
    return static_cast<SceneHandle>(m_Nodes.size() - 1);
}

void OvanaScene::StoreRendererRecord(SceneHandle handle, BaseRenderer& renderer)
{
    // Writes the bounds straight into their slot, so both arrays are refreshed by one call. The
    // handle is not checked.
    m_Transforms[handle] = StoreBoundsAndMakeRecord(renderer, m_Bounds[handle]);
    ++m_RecordStoreCount;
}

BaseRenderer* OvanaScene::RemoveRenderer(SceneHandle handle)
{
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = m_Nodes[handle];
    BaseRenderer* removed = node.renderer;
    // Under a lock the node stays in place, so running loops keep their indices. The mark hides it
    // from culling and callbacks until EndCameraRender carries out the removal.
    if (m_LockCount != 0)
    {
        // Asked twice, it must still be carried out once.
        if (!node.pendingRemoval)
            m_PendingRemovals.push_back(handle);
        node.pendingRemoval = true;
        return removed;
    }
    // Slots below the static count are matched to occlusion objects by index. Filling one from the
    // end would make the query's answer name the wrong renderer, so the slot is emptied and erased
    // later by CleanupOcclusion.
    if (handle < GetStaticObjectCount())
    {
        // A static occlusion object keeps its slot.
        m_Visibility[handle] = 0;
        node.renderer = nullptr;
        node.dirtyQueued = false;
        node.pendingRemoval = false;
        return removed;
    }
    EraseNode(handle);
    return removed;
}

// Removes in constant time by moving the last node into the gap, so node order is not kept and the
// moved renderer must learn its new handle.
void OvanaScene::EraseNode(SceneHandle handle)
{
    const SceneHandle last = GetNodeCount() - 1;
    if (handle != last)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Transforms[handle] = m_Transforms[last];
        // The whole byte moves: a node that was visible last frame must still
        // be reported when it goes out of sight.
        m_Visibility[handle] = m_Visibility[last];
        // The queue still holds the moved node's old index, which UpdateDirtyBounds will skip, so
        // the new index is queued as well. With 8 nodes, erasing slot 2 moves node 7 there and
        // queues 2.
        if (m_Nodes[handle].dirtyQueued)
            m_DirtyBounds.push_back(handle);
        if (m_Nodes[handle].renderer != nullptr)
            AsRenderer(m_Nodes[handle].renderer)->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Transforms.pop_back();
    m_Visibility.pop_back();
}

void OvanaScene::AddVisibilityListener(SceneVisibilityListener& listener)
{
    // Starting as not visible lets the first cull that sees the listener report it.
    listener.visible = false;
    m_Listeners.push_back(listener.GetListNode());
}

void OvanaScene::UpdateDirtyBounds()
{
    for (SceneHandle handle : m_DirtyBounds)
    {
        // Entries can be stale after an erase, or appear twice. The count check and the
        // dirtyQueued mark catch both, since the mark is cleared when the first entry is handled.
        if (handle >= GetNodeCount() || !m_Nodes[handle].dirtyQueued)
            continue;
        SceneNode& node = m_Nodes[handle];
        // A renderer removed while the registry was locked may be gone already.
        if (node.renderer != nullptr && !node.pendingRemoval)
            StoreRendererRecord(handle, *node.renderer);
        node.dirtyQueued = false;
    }
    m_DirtyBounds.clear();
}

// ---- Culling: tests ---------------------------------------------------------------------------
bool OvanaScene::IsDynamicNodeVisible(const CullingParameters& parameters, const AABB& bounds)
{
    // The buffer is set only while an occlusion cull is running; otherwise the caller's planes
    // decide.
    if (parameters.occlusionBuffer != nullptr)
        return parameters.occlusionBuffer->IsAABBVisible(bounds.GetMin(), bounds.GetMax());
    return IntersectAABBPlaneBounds(bounds, parameters.planes, parameters.planeCount);
}

bool OvanaScene::IsNodeVisible(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters)
{
    // The range check comes first because shifting a 32-bit value by 32 or more is undefined.
    if (node.layer >= static_cast<uint32_t>(kLayerCount) || (parameters.cullingMask & (1u << node.layer)) == 0)
        return false;
    if (node.renderer == nullptr || node.pendingRemoval)
        return false;
    // A zero lodMask means the node is not limited by level of detail. Without masks, or with a
    // group index beyond them, the node also passes; otherwise it needs at least one bit in common
    // with its group's mask.
    if (node.lodMask != 0 && parameters.lodMasks != nullptr && node.lodGroupIndex < parameters.lodMaskCount &&
        (parameters.lodMasks[node.lodGroupIndex] & node.lodMask) == 0)
        return false;
    // Most cameras cull no layer by distance.
    return parameters.layerCullMode == kLayerCullNone || !IsCulledByLayerDistance(node.layer, bounds, parameters);
}

bool OvanaScene::IsCulledByLayerDistance(uint32_t layer, const AABB& bounds, const CullingParameters& parameters)
{
    // Guards the distance array; a layer outside it counts as culled.
    if (layer >= static_cast<uint32_t>(kLayerCount))
        return true;
    const float distance = parameters.layerCullDistances[layer];
    if (parameters.layerCullMode == kLayerCullSpherical)
    {
        // Measures to the centre of the bounds and ignores their extent. Squares are compared to
        // avoid a root: with distance 10, an offset of (6, 0, 9) gives 117 > 100 and is culled. A
        // distance of 0 means no limit.
        const Vector3f offset = parameters.position - bounds.m_Center;
        return distance != 0.0f && Dot(offset, offset) > distance * distance;
    }
    if (parameters.layerCullMode == kLayerCullPlanar)
    {
        // The layer's value replaces the far plane's own constant, and reach is the box's half
        // size along the normal, so a box is culled only when wholly beyond the plane. With normal
        // (0, 0, -1), value 50 and half size 5, a centre at z 60 gives -5 and is culled, while one
        // at z 54 gives 1 and stays.
        const Vector3f& normal = parameters.planes[kPlaneFar].normal;
        const float reach = std::fabs(normal.x) * bounds.m_Extent.x + std::fabs(normal.y) * bounds.m_Extent.y +
                            std::fabs(normal.z) * bounds.m_Extent.z;
        return Dot(normal, bounds.m_Center) + distance + reach < 0.0f;
    }
    return false;
}

// ---- Culling: the scene -----------------------------------------------------------------------
void OvanaScene::Cull(CullingParameters& parameters, NodeCallback callback, void* context,
                      const IntermediateRenderers* cameraIntermediate, SceneNodesCallback sceneNodes)
{
    LODManager* lods = GetLODManagerPtr();
    // The masks must be ready before CullScene, because IsNodeVisible reads them for scene nodes
    // and intermediate renderers alike.
    parameters.lodMasks = lods != nullptr ? lods->ComputeLODMasks(parameters) : nullptr;
    parameters.lodMaskCount = lods != nullptr ? static_cast<uint32_t>(lods->GetRecordCount()) : 0;
    // Runs before the listeners and intermediate renderers, since an occlusion cull sets
    // parameters.occlusionBuffer here and their tests use it.
    CullScene(parameters, callback, context, sceneNodes);
    CullListeners(parameters);
    CullIntermediate(m_GlobalIntermediate, parameters, callback, context);
    if (cameraIntermediate != nullptr)
        CullIntermediate(*cameraIntermediate, parameters, callback, context);
    // These pointers serve this cull only. Clearing them keeps a reused parameter block from
    // testing against old masks or another camera's buffer.
    parameters.lodMasks = nullptr;
    parameters.lodMaskCount = 0;
    parameters.occlusionBuffer = nullptr;
    NotifyVisible();
}

void OvanaScene::CullScene(CullingParameters& parameters, NodeCallback callback, void* context,
                           SceneNodesCallback sceneNodes)
{
    const int nodeCount = GetNodeCount();
    const int indexBytes = GetCullIndexBufferSize(nodeCount);
    void* block = CULL_STACK_BLOCK(nodeCount);
    // When the stack rule refuses a block, the member array is reused to save an allocation per
    // cull. If an outer cull already holds it, as when a callback culls again, block stays null
    // and CullIndexBuffer allocates its own.
    const bool keptBlock = block == nullptr && !m_CullIndexBytesInUse;
    if (keptBlock)
    {
        if (m_CullIndexBytes.size() < size_t(indexBytes))
            m_CullIndexBytes.resize_uninitialized(size_t(indexBytes));
        block = m_CullIndexBytes.data();
        m_CullIndexBytesInUse = true;
    }
    CullIndexBuffer indices(block, indexBytes);
    // Bounds have to be current before any plane test; a renderer that moved would otherwise be
    // culled at its old place.
    UpdateDirtyBounds();

    int count = 0;
    int32_t* const listed = indices.Get();
    // The query exists only between InitializeOcclusion and the next CleanupOcclusion, so culls
    // outside that span use the planes alone.
    const bool planesOnly = m_OcclusionQuery == nullptr || !parameters.useOcclusionCulling;
    // The node tests have no effects, so a bulk callback's nodes are tested
    // as the planes pass them, each node read while its bounds are at hand.
    const bool testedAtOnce = planesOnly && sceneNodes != nullptr;
    if (testedAtOnce)
    {
        for (int i = 0; i < nodeCount; ++i)
            if (IntersectAABBPlaneBounds(m_Bounds[i], parameters.planes, parameters.planeCount) &&
                IsNodeVisible(m_Nodes[i], m_Bounds[i], parameters))
                listed[count++] = i;
    }
    else if (planesOnly)
    {
        for (int i = 0; i < nodeCount; ++i)
            if (IntersectAABBPlaneBounds(m_Bounds[i], parameters.planes, parameters.planeCount))
                listed[count++] = i;
    }
    else
    {
        CullIndexBuffer objects(CULL_STACK_BLOCK(nodeCount), GetCullIndexBufferSize(nodeCount));
        count = CollectOcclusionVisible(parameters, listed, objects.Get());
    }

    int kept = 0;
    if (testedAtOnce)
    {
        // The list is already final, as the loop above ran the node tests too.
        kept = count;
        if (kept != 0)
            sceneNodes(context, listed, kept);
    }
    else if (sceneNodes != nullptr)
    {
        // Compacts the list in place. kept never passes k, so an entry is overwritten only after
        // it was read: if 4, 7 and 9 are listed and 7 fails, the list becomes 4, 9.
        for (int k = 0; k < count; ++k)
        {
            const int i = listed[k];
            if (IsNodeVisible(m_Nodes[i], m_Bounds[i], parameters))
                listed[kept++] = i;
        }
        if (kept != 0)
            sceneNodes(context, listed, kept);
    }
    else
    {
        for (int k = 0; k < count; ++k)
        {
            const int i = listed[k];
            // The callback's answer counts here: a node it turns down is not marked as seen. The
            // bulk callback has no such say.
            if (IsNodeVisible(m_Nodes[i], m_Bounds[i], parameters) && callback(context, m_Nodes[i], m_Bounds[i], i))
                listed[kept++] = i;
        }
    }
    // Only sets a bit, so nodes seen by several cameras in a frame keep one combined record for
    // NotifyVisible and NotifyInvisible.
    for (int k = 0; k < kept; ++k)
        m_Visibility[listed[k]] |= kSeenThisFrame;
    if (keptBlock)
        m_CullIndexBytesInUse = false;
}

int OvanaScene::CollectOcclusionVisible(CullingParameters& parameters, int32_t* listed, int32_t* objects)
{
    const int nodeCount = GetNodeCount();
    // Nodes below staticCount are answered by the query, the rest are tested one by one. The
    // minimum keeps both ranges inside the arrays.
    const int staticCount = std::min(GetStaticObjectCount(), nodeCount);

    OcclusionCamera camera;
    camera.worldToClip = parameters.worldToClipMatrix;
    camera.position = parameters.position;
    // OcclusionCamera has a fixed plane array, so the number copied has to be capped.
    camera.planeCount = std::min<int>(parameters.planeCount, kMaxCullingPlanes);
    std::copy(parameters.planes, parameters.planes + camera.planeCount, camera.planes);
    // The buffer is attached just for the query, which stores the camera in it. The parameters
    // keep pointing at it, so the dynamic nodes below, the listeners and the intermediate
    // renderers are tested with the same camera.
    m_OcclusionQuery->SetOcclusionBuffer(&m_OcclusionBuffer);
    parameters.occlusionBuffer = &m_OcclusionBuffer;
    const int objectCount = m_OcclusionQuery->QueryPortalVisibility(m_QueryFlags, objects, staticCount, camera);
    m_OcclusionQuery->SetOcclusionBuffer(nullptr);

    const bool takeAll = m_OcclusionQuery->GetStateFlag();
    int count = 0;
    for (int k = 0; k < objectCount; ++k)
    {
        const int32_t i = objects[k];
        // The query answers object indices; only those naming a node count.
        if (i < 0 || i >= staticCount)
            continue;
        // While GetStateFlag returns false, a static object listed by the query must still pass
        // the plane test.
        if (takeAll || IntersectAABBPlaneBounds(m_Bounds[i], parameters.planes, parameters.planeCount))
            listed[count++] = i;
    }
    for (int i = staticCount; i < nodeCount; ++i)
        if (IsDynamicNodeVisible(parameters, m_Bounds[i]))
            listed[count++] = i;
    return count;
}

// ---- Culling: listeners and intermediate renderers ---------------------------------------------------
void OvanaScene::CullListeners(const CullingParameters& parameters)
{
    for (ListNode<SceneVisibilityListener>& node : m_Listeners)
    {
        SceneVisibilityListener& listener = *node.GetData();
        const uint32_t layer = listener.GetListenerLayer();
        // A listener already seen by an earlier camera is skipped, so it hears of becoming visible
        // once between two BeginCameraRender calls.
        if (listener.visible || layer >= static_cast<uint32_t>(kLayerCount) ||
            (parameters.cullingMask & (1u << layer)) == 0)
            continue;
        AABB bounds;
        listener.CalculateWorldAABB(bounds);
        if (IsDynamicNodeVisible(parameters, bounds) && !IsCulledByLayerDistance(layer, bounds, parameters))
        {
            listener.OnVisibilityChanged(true);
            listener.visible = true;
        }
    }
}

void OvanaScene::CullIntermediate(const IntermediateRenderers& list, const CullingParameters& parameters,
                                  NodeCallback callback, void* context)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        IntermediateRenderer& renderer = *list[i];
        const AABB& bounds = renderer.GetWorldAABB();
        // These renderers own their nodes and have no slot in the scene arrays. They therefore get
        // the invalid handle, the callback's answer is ignored and no visibility is recorded.
        if (IsDynamicNodeVisible(parameters, bounds) && IsNodeVisible(renderer.GetNode(), bounds, parameters))
            callback(context, renderer.GetNode(), bounds, kInvalidSceneHandle);
    }
}

// ---- Frame steps ----------------------------------------------------------------------------------
void OvanaScene::NotifyVisible()
{
    // The callbacks may destroy renderers. With the lock held, RemoveRenderer only marks them, so
    // the loop's indices and node count stay right.
    SetLocked(true);
    const int nodeCount = GetNodeCount();
    for (int i = 0; i < nodeCount; ++i)
    {
        // A renderer destroyed by an earlier callback is only marked.
        if (m_Visibility[i] != kSeenThisFrame || m_Nodes[i].pendingRemoval || m_Nodes[i].renderer == nullptr)
            continue;
        m_Nodes[i].renderer->BecameVisible();
        m_Visibility[i] |= kBecameVisibleSent;
    }
    SetLocked(false);
}

void OvanaScene::NotifyInvisible()
{
    // Equality picks the nodes that were visible last frame and that no cull has seen since.
    for (int i = 0; i < GetNodeCount(); ++i)
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr && !m_Nodes[i].pendingRemoval)
            m_Nodes[i].renderer->BecameInvisible();
    // Starts the next frame's record: seen nodes keep just the last-frame bit, the others drop to
    // 0. This must follow the loop above, which needs the old values.
    for (uint8_t& visibility : m_Visibility)
        visibility = (visibility & kSeenThisFrame) != 0 ? kVisibleLastFrame : 0;
}

void OvanaScene::ResetVisibility()
{
    // Forgets the state without calling BecameInvisible, so a node seen by the next cull gets
    // BecameVisible again.
    for (uint8_t& visibility : m_Visibility)
        visibility = 0;
}

void OvanaScene::BeginCameraRender()
{
    // The rebuild reorders nodes and changes handles, so it waits for this point ahead of the
    // camera's culls. Several SetOcclusionDirty calls before it cost a single rebuild.
    if (m_OcclusionSetupPending)
    {
        m_OcclusionSetupPending = false;
        InitializeOcclusion();
    }
    // Each record goes back before it is handled, so a listener may unlink
    // itself or another one.
    List<SceneVisibilityListener> walk;
    walk.swap(m_Listeners);
    while (!walk.empty())
    {
        ListNode<SceneVisibilityListener>& node = *walk.begin();
        m_Listeners.push_back(node);
        SceneVisibilityListener& listener = *node.GetData();
        // The flag still holds the result of the culls since the previous call. A listener none of
        // them saw is told so, on each call while it stays unseen; then the flag is cleared for
        // the coming culls.
        if (!listener.visible)
            listener.OnVisibilityChanged(false);
        listener.visible = false;
    }
}

void OvanaScene::EndCameraRender()
{
    if (m_PendingRemovals.empty())
        return;
    // Highest first, so moving the last node never moves a pending one.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
    {
        const SceneHandle handle = m_PendingRemovals[i];
        // The mark is cleared first so that a static slot or moved node does not stay hidden. The
        // registry must be unlocked here, or RemoveRenderer would merely queue the handle again
        // and the clear below would drop it.
        if (handle < GetNodeCount())
            m_Nodes[handle].pendingRemoval = false;
        RemoveRenderer(handle);
    }
    m_PendingRemovals.clear();
}

// ---- Occlusion set-up ---------------------------------------------------------------------------
void OvanaScene::SetOcclusionDirty()
{
    // The query refers to the data block, so it is dropped at once rather than at the rebuild;
    // culls until then use the planes alone.
    CleanupOcclusion();
    m_OcclusionSetupPending = true;
}

void OvanaScene::CleanupOcclusion()
{
    // The block comes from the scene settings and is not freed here. The query goes before the
    // gate states it points to, and those go before the bits they wrap.
    m_OcclusionData = nullptr;
    OVANA_DELETE(m_OcclusionQuery, kMemPVS);
    m_OcclusionQuery = nullptr;
    OVANA_DELETE(m_GateStates, kMemPVS);
    m_GateStates = nullptr;
    if (m_GateStateBits != nullptr)
        OVANA_FREE(kMemPVS, m_GateStateBits);
    m_GateStateBits = nullptr;
    m_QueryFlags = 1;
    // Without occlusion data no slot is tied to an object, so the indices are reset and the empty
    // slots can be erased.
    for (SceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    // Downwards, so every node moved into a freed slot was already looked at.
    for (int i = GetNodeCount(); i-- > 0;)
        if (m_Nodes[i].renderer == nullptr)
            EraseNode(i);
}

// Stands in for an object without a usable renderer. It fails IsNodeVisible because its renderer
// is null, yet keeps the object indices without gaps.
void OvanaScene::AppendPlaceholder(int32_t occlusionIndex)
{
    SceneNode node;
    node.occlusionIndex = occlusionIndex;
    m_Nodes.push_back(node);
    m_Bounds.push_back(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)));
    m_Transforms.push_back(SceneTransformRecord());
    m_Visibility.push_back(0);
}

void OvanaScene::SwapNodes(int a, int b)
{
    // All four arrays swap together, and both renderers get their new handles. The dirty queue is
    // not touched, so it must be empty.
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Transforms[a], m_Transforms[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (m_Nodes[a].renderer != nullptr)
        AsRenderer(m_Nodes[a].renderer)->SetSceneHandle(a);
    if (m_Nodes[b].renderer != nullptr)
        AsRenderer(m_Nodes[b].renderer)->SetSceneHandle(b);
}

void OvanaScene::InitializeOcclusion()
{
    // Flushes the dirty queue while its indices still fit, because the clean-up and the swaps
    // below move nodes.
    UpdateDirtyBounds();
    CleanupOcclusion();
    SceneSettings* settings = GetSceneSettings();
    if (settings == nullptr || settings->GetOcclusionData() == nullptr)
        return;
    const OcclusionData& data = *settings->GetOcclusionData();
    m_OcclusionData = &data;
    m_QueryFlags = settings->GetQueryMode();

    // Every object gets exactly one node, so the reorder below only ever
    // names slots that exist.
    const SceneSettings::RendererArray& renderers = settings->GetPVSObjectsArray();
    for (int i = 0; i < data.GetObjectCount(); ++i)
    {
        const uint32_t userID = data.GetObjectUserID(i);
        Renderer* renderer = nullptr;
        if (userID < renderers.size())
            renderer = DynamicCast<Renderer>(Object::IDToPointer(renderers[userID].GetInstanceID()));
        const SceneHandle handle = renderer != nullptr ? renderer->GetSceneHandle() : kInvalidSceneHandle;
        // A handle alone proves nothing: the slot must also hold this very renderer.
        const bool registered = handle >= 0 && handle < GetNodeCount() &&
                                m_Nodes[handle].renderer == static_cast<BaseRenderer*>(renderer);
        // If two objects name one renderer, the first claims its node and the second gets a
        // placeholder.
        if (registered && m_Nodes[handle].occlusionIndex == -1)
            m_Nodes[handle].occlusionIndex = i;
        else
            AppendPlaceholder(i);
    }
    // Moves each object's node to the slot of its index, so afterwards object i is node i and free
    // nodes follow. Each swap settles slot k for good, which ends the inner loop. With indices -1,
    // 0, 1 for A, B, C, the order goes to B, A, C and then B, C, A.
    for (int j = 0; j < GetNodeCount(); ++j)
    {
        for (int k = m_Nodes[j].occlusionIndex; k != -1 && k != j; k = m_Nodes[j].occlusionIndex)
            SwapNodes(j, k);
    }

    m_OcclusionQuery = OVANA_NEW(OcclusionQuery, kMemPVS, data);
    const SceneSettings::PortalArray& portals = settings->GetPVSPortalsArray();
    // Without gates or portals the query keeps its null gate states.
    if (data.GetGateCount() == 0 || portals.empty())
        return;
    // Whole 32-bit words: 33 gates take 8 bytes. Zero-filling starts each gate closed, and those
    // whose portal is not found below stay so.
    const int stateSize = data.GetGateStateSize();
    m_GateStateBits = static_cast<uint8_t*>(OVANA_MALLOC(kMemPVS, stateSize));
    std::fill(m_GateStateBits, m_GateStateBits + stateSize, 0);
    m_GateStates = OVANA_NEW(GateStateVector, kMemPVS, m_GateStateBits, stateSize);
    m_OcclusionQuery->SetGateStates(m_GateStates);
    for (int g = 0; g < data.GetGateCount(); ++g)
    {
        // The gate's user ID counts on from the renderer entries; wrapping
        // below them gives a huge index that the bound check skips.
        const uint32_t entry = data.GetGateUserID(g) - static_cast<uint32_t>(renderers.size());
        if (entry >= portals.size())
            continue;
        OcclusionPortalGate* portal = FindOcclusionPortal(portals[entry]);
        if (portal == nullptr)
            continue;
        portal->SetGateIndex(g);
        m_GateStates->SetGate(g, portal->IsOpen());
    }
}

// ---- The global registry ------------------------------------------------------------------------------
namespace
{
OvanaScene* gScene = nullptr;
}

OvanaScene* GetOvanaScene()
{
    return gScene;
}

void CreateScene()
{
    // A second call keeps the existing registry and the handles given out by it.
    if (gScene == nullptr)
        gScene = OVANA_NEW(OvanaScene, kMemRenderer);
}

void DestroyScene()
{
    OVANA_DELETE(gScene, kMemRenderer);
    // Cleared so that GetOvanaScene returns null afterwards and CreateScene can build a new
    // registry.
    gScene = nullptr;
}
