// Sections: class and message handlers; life cycle; registration and the
// dirty list; visibility and events; transform info; materials; placement;
// light probes; the identity transform; script entry points; the scene
// registry.
#include "Runtime/Filters/Renderer.h"

#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Class and message handlers ----------------------------------------------------------------
namespace
{
// Both handlers go through an adapter that calls a method without parameters, so the integer sent
// with the transform message is dropped here.
void InitializeRendererClass()
{
    RegisterMessageCallback(Renderer::kClassID, kOnTransformChanged,
                            &MessageMethodNoParameter<Renderer, &Renderer::TransformChanged>, kIntMessageParameter);
    RegisterMessageCallback(Renderer::kClassID, kOnLayersChanged,
                            &MessageMethodNoParameter<Renderer, &Renderer::LayerChanged>, kNoMessageParameter);
}

// The list links nodes that live inside the renderers (m_DirtyListNode), so a renderer must unlink
// itself before its memory goes away. The function-local static is built on first use, whatever
// the start-up order.
List<Renderer>& GetDirtyRenderers()
{
    static List<Renderer> dirtyRenderers;
    return dirtyRenderers;
}
}

IMPLEMENT_OBJECT_CLASS_FULL(Renderer, kAbstractClass, &InitializeRendererClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Renderer)

// ---- Life cycle ---------------------------------------------------------------------------------
Renderer::Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(type), m_SceneHandle(kInvalidSceneHandle), m_DirtyListNode(this),
      m_Events(nullptr), m_LODGroup(nullptr), m_Enabled(true), m_Visible(true), m_UseLightProbes(false),
      m_LightProbeSearchHint(-1)
{
}

// Listeners get kRendererDestroyed only; unlike RemoveFromScene, this path sends no
// became-invisible notice.
Renderer::~Renderer()
{
    // Deactivation normally removed the record; a renderer destroyed without it
    // must not leave the registry pointing at freed memory.
    if (IsRegistered())
    {
        if (RendererScene* scene = GetScene())
            scene->RemoveRenderer(m_SceneHandle);
        m_SceneHandle = kInvalidSceneHandle;
    }
    FreeCustomProperties();
    // Listeners are called while the materials and the LOD group are still in place, and before
    // the event list itself is released.
    EventManager::InvokeEvents(m_Events, this, kRendererDestroyed);
    GetEventManager().RemoveAllEvents(m_Events);
    m_Events = nullptr;
    if (m_LODGroup != nullptr)
    {
        GetSceneRegistryServices().RemoveFromCachedRenderers(*m_LODGroup, *this);
        m_LODGroup = nullptr;
    }
    // Swapping with an empty temporary gives the storage back at once, where clear() would keep
    // the capacity.
    MaterialArray().swap(m_Materials);
    SubsetIndexArray().swap(m_SubsetIndices);
    m_DirtyListNode.RemoveFromList();
}

// The dirty list is joined on the active state alone, so a disabled renderer may be queued too;
// UpdateRenderer then finds that it should not be in the scene and adds no record.
void Renderer::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Loaders awake with bit 0 set.
    if ((mode & 1) == 0)
        SetVisible(m_Visible);
    GameObject* gameObject = GetGameObjectPtr();
    SetInDirtyList(gameObject != nullptr && gameObject->IsActive());
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    FixSubsetIndices();
}

// Leaves exactly one slot: an empty list gains an empty reference, a longer one keeps its first
// entry.
void Renderer::ResetWithContext()
{
    Super::ResetWithContext();
    SetMaterialCount(1);
}

void Renderer::SupportedMessagesDidChange(uint32_t mask)
{
    Super::SupportedMessagesDidChange(mask);
    // An unregistered renderer can skip this, because UpdateSceneRecord works out the same flag
    // from the game object once there is a record.
    if (!IsRegistered())
        return;
    if (RendererScene* scene = GetScene())
        scene->GetRendererNode(m_SceneHandle).needsWillRenderCallback = (mask & kSupportsWillRenderObject) != 0;
}

void Renderer::Deactivate(int operation)
{
    Super::Deactivate(operation);
    RemoveFromScene();
    SetInDirtyList(false);
}

// ---- Registration and the dirty list ---------------------------------------------------------------
bool Renderer::ShouldBeInScene() const
{
    // m_Enabled and m_Visible are independent switches; both must be on, and the game object must
    // exist and be active.
    if (!m_Enabled || !m_Visible)
        return false;
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Renderer::RemoveFromScene()
{
    if (!IsRegistered())
        return;
    // Read before the record goes, so the notice below depends on what cameras saw up to this
    // call.
    const bool wasVisible = m_IsVisibleInScene;
    if (RendererScene* scene = GetScene())
        scene->RemoveRenderer(m_SceneHandle);
    // Cleared before BecameInvisible runs, so a handler that calls back in sees an unregistered
    // renderer and a nested RemoveFromScene returns at once. It is cleared even when there is no
    // scene.
    m_SceneHandle = kInvalidSceneHandle;
    if (wasVisible)
        BecameInvisible();
}

// Asking for the current state changes nothing, so a renderer queued twice keeps its first
// position and is updated once.
void Renderer::SetInDirtyList(bool inList)
{
    if (inList == m_DirtyListNode.IsInList())
        return;
    if (inList)
        GetDirtyRenderers().push_back(m_DirtyListNode);
    else
        m_DirtyListNode.RemoveFromList();
}

void Renderer::UpdateAllDirtyRenderers()
{
    // The pass works on its own list, so a renderer that links itself again
    // during its update waits in the global list for the next pass.
    List<Renderer> pass;
    pass.swap(GetDirtyRenderers());
    ListNode<Renderer>& head = pass.head();
    while (!ListNode<Renderer>::IsEmpty(head))
    {
        // The tail is read afresh on each turn, so a renderer that another one's update unlinks is
        // simply not reached. With A, B, C queued in that order, the updates run C, B, A.
        ListNode<Renderer>& newest = *head.GetPrev();
        // Unlinking must come before the update: SetInDirtyList(true) does nothing for a node that
        // is still linked, so a renderer could not queue itself for the next pass.
        newest.RemoveFromList();
        newest.GetData()->UpdateRenderer();
    }
}

// Brings the registry in line with the current state: the record is removed, or added if absent
// and then refreshed. Without a scene the handle stays invalid and UpdateSceneRecord returns
// early.
void Renderer::UpdateRenderer()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (!IsRegistered())
    {
        RendererScene* scene = GetScene();
        m_SceneHandle = scene != nullptr ? scene->AddRenderer(*this) : kInvalidSceneHandle;
    }
    UpdateSceneRecord();
}

void Renderer::UpdateSceneRecord()
{
    RendererScene* scene = GetScene();
    if (!IsRegistered() || scene == nullptr)
        return;
    scene->StoreRendererRecord(m_SceneHandle, *this);
    SceneNode& node = scene->GetRendererNode(m_SceneHandle);
    // The record has just been stored afresh; with the flag clear, the next BoundsChanged queues
    // the handle again.
    node.dirtyQueued = false;
    GameObject* gameObject = GetGameObjectPtr();
    const uint32_t messages = gameObject != nullptr ? gameObject->GetSupportedMessages() : 0;
    node.needsWillRenderCallback = (messages & kSupportsWillRenderObject) != 0;
    node.layer = GetLayer();
    // Zero index and mask are what a renderer without a LOD group keeps; otherwise the call below
    // fills both in.
    node.lodGroupIndex = 0;
    node.lodMask = 0;
    if (m_LODGroup != nullptr)
        GetSceneRegistryServices().GetLODMaskForRenderer(*m_LODGroup, *this, node.lodGroupIndex, node.lodMask);
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Passing the unchanged value makes SetVisible compare the wanted state with the registered
    // one again.
    SetVisible(m_Visible);
}

// Leaving the scene happens at once, while entering waits for the next dirty-list pass. If a
// renderer is shown and hidden again before that pass, the second call returns early because it
// was never registered; it stays queued, and UpdateRenderer then adds nothing.
void Renderer::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool shouldBeInScene = ShouldBeInScene();
    if (shouldBeInScene == IsRegistered())
        return;
    if (!shouldBeInScene)
    {
        RemoveFromScene();
        SetInDirtyList(false);
        EventManager::InvokeEvents(m_Events, this, kRendererBecameInvisible);
    }
    else
    {
        SetInDirtyList(true);
    }
}

// The world matrix feeds the world bounds, so a move marks both as out of date.
void Renderer::TransformChanged()
{
    m_TransformDirty = true;
    BoundsChanged();
}

void Renderer::BoundsChanged()
{
    // Set even without a record, so the next UpdateTransformInfo recomputes the local bounds.
    m_BoundsDirty = true;
    RendererScene* scene = GetScene();
    if (!IsRegistered() || scene == nullptr)
        return;
    SceneNode& node = scene->GetRendererNode(m_SceneHandle);
    // The flag keeps the handle from being appended again while it is queued: three moves in a row
    // append it once.
    if (!node.dirtyQueued)
    {
        scene->AppendDirtyHandle(m_SceneHandle);
        node.dirtyQueued = true;
    }
}

void Renderer::LayerChanged()
{
    RendererScene* scene = GetScene();
    if (IsRegistered() && scene != nullptr)
        scene->GetRendererNode(m_SceneHandle).layer = GetLayer();
}

// ---- Visibility and events -------------------------------------------------------------------------
void Renderer::BecameVisible()
{
    // The flag changes before anyone is told, so handlers that ask IsVisibleInScene get the new
    // answer. Listeners hear first, then the game object's scripts.
    m_IsVisibleInScene = true;
    EventManager::InvokeEvents(m_Events, this, kRendererBecameVisible);
    MessageData data;
    SendMessageAny(kOnBecameVisible, data);
}

// The reverse order of BecameVisible: scripts get their message first, then the listeners.
void Renderer::BecameInvisible()
{
    m_IsVisibleInScene = false;
    MessageData data;
    SendMessageAny(kOnBecameInvisible, data);
    EventManager::InvokeEvents(m_Events, this, kRendererBecameInvisible);
}

uint32_t Renderer::GetLayer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetLayer() : 0;
}

void Renderer::PrefetchQueueData() const
{
    // The layer lies in the game object's first two lines.
    const char* gameObject = reinterpret_cast<const char*>(GetGameObjectPtr());
    // A prefetch is only a hint and does not fault on a bad address, so the pointer is not tested
    // for null.
    __builtin_prefetch(gameObject);
    __builtin_prefetch(gameObject + 64);
    if (!m_Materials.empty())
        __builtin_prefetch(m_Materials.data());
    if (!m_SubsetIndices.empty())
        __builtin_prefetch(m_SubsetIndices.data());
}

void Renderer::AddEvent(EventCallback callback, void* userData)
{
    // The returned value is the new head of the list and must be stored, as it may differ from the
    // one passed in.
    m_Events = GetEventManager().AddEvent(callback, userData, m_Events);
}

void Renderer::RemoveEvent(EventCallback callback, void* userData)
{
    m_Events = GetEventManager().RemoveEvent(m_Events, callback, userData);
}

// ---- Transform info ----------------------------------------------------------------------------------
void Renderer::UpdateTransformInfo()
{
    // For a statically batched renderer this is the batch root or the identity transform, not the
    // object's own.
    Transform& transform = GetTransform();
    // After a non-uniform split m_WorldMatrix holds no scale; the world bounds
    // of a bounds-only update need the full matrix again.
    if (m_TransformDirty || (m_TransformType & kNonUniformScaleTransform) != 0)
    {
        // The value an unscaled transform keeps, since the function returns before the scale is
        // split off.
        m_InverseUniformScale = 1.0f;
        m_TransformType = transform.GetCachedLocalToWorldMatrix(m_WorldMatrix);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // This must run before the split below, which overwrites m_WorldMatrix; the world bounds need
    // the scale still in it.
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);

    if (m_TransformType == 0)
        return;
    Matrix4x4f scale;
    float uniformScale = 1.0f;
    transform.CalculateTransformMatrixSplitScale(m_WorldMatrix, scale, uniformScale);
    // A collapsed (zero) scale has no inverse; drawing treats it as unscaled
    // rather than scaling normals by infinity.
    const float inverse = 1.0f / uniformScale;
    // A uniform scale of 2 gives 0.5; a scale of 0 gives infinity, which is replaced by 1.
    m_InverseUniformScale = std::isfinite(inverse) ? inverse : 1.0f;
    if ((m_TransformType & kNonUniformScaleTransform) != 0)
    {
        // The local bounds are scaled in place, so they are computed afresh first. Otherwise, with
        // a scale of 3, an extent of 1 would become 3 on one update and 9 on the next. The scaled
        // box then matches a world matrix that no longer holds the scale.
        UpdateLocalAABB();
        TransformAABB(m_LocalAABB, scale, m_LocalAABB);
    }
}

// ---- Materials --------------------------------------------------------------------------------------
void Renderer::ResizeMaterials(size_t count)
{
    MaterialArray resized;
    // Reserving in a new array avoids the spare capacity that growing the old one could leave.
    // Going from 2 to 4 slots copies two and adds two empty references; going from 4 to 2 keeps
    // the first two.
    resized.reserve(count);
    const size_t kept = count < m_Materials.size() ? count : m_Materials.size();
    resized.assign(m_Materials.begin(), m_Materials.begin() + kept);
    resized.resize(count);
    resized.swap(m_Materials);
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0)
        count = 0;
    if (static_cast<size_t>(count) == m_Materials.size())
        return;
    ResizeMaterials(static_cast<size_t>(count));
    // Must follow the resize, because it compares the subset list with the new material count.
    FixSubsetIndices();
    BoundsChanged();
}

// Keeps one subset per material in a static batch; an empty list means no batch and stays empty.
// Subsets {5, 6} with three materials become {5, 6, 2}, the new slot taking its own index; with
// one material they become {5}. With no materials the list empties, and the renderer no longer
// counts as batched.
void Renderer::FixSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t count = m_Materials.size();
    SubsetIndexArray resized;
    resized.reserve(count);
    for (size_t i = 0; i < count; ++i)
        resized.push_back(i < m_SubsetIndices.size() ? m_SubsetIndices[i] : static_cast<uint32_t>(i));
    resized.swap(m_SubsetIndices);
    BoundsChanged();
}

// An empty list also ends static batching, so GetTransform goes back to the object's own
// transform.
void Renderer::ClearSubsetIndices()
{
    SubsetIndexArray().swap(m_SubsetIndices);
    BoundsChanged();
}

// Copies the indices; a count of zero or less leaves the list empty. The length is not compared
// with the material count here, which is the work of FixSubsetIndices.
void Renderer::SetSubsetIndices(const uint32_t* indices, int count)
{
    SubsetIndexArray(indices, indices + (count > 0 ? count : 0)).swap(m_SubsetIndices);
}

void Renderer::SetMaterial(PPtr<Material> material, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Materials.size())
    {
        ErrorStringObject(Format("Material index %d is out of range (%d materials)", index, GetMaterialCount()),
                          GetInstanceID());
        return;
    }
    m_Materials[index] = material;
}

// An index out of range gives an empty reference without logging, unlike SetMaterial.
PPtr<Material> Renderer::GetMaterialPPtr(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Materials.size())
        return PPtr<Material>();
    return m_Materials[index];
}

// Indices without an entry map to themselves. With subsets {5, 6}, index 0 gives 5, 1 gives 6 and
// 2 gives 2.
int Renderer::GetSubsetIndex(int index) const
{
    if (m_SubsetIndices.empty() || index < 0 || static_cast<size_t>(index) >= m_SubsetIndices.size())
        return index;
    return static_cast<int>(m_SubsetIndices[index]);
}

Material* Renderer::GetMaterial(int index, bool allowInEditMode)
{
    if (index < 0)
    {
        ErrorStringObject(Format("Material index %d is out of range (%d materials)", index, GetMaterialCount()),
                          GetInstanceID());
        return nullptr;
    }
    // An index past the end is allowed and counts as an empty slot; only negative ones are
    // refused.
    Material* shared = static_cast<size_t>(index) < m_Materials.size() ? m_Materials[index].Resolve() : nullptr;
    Material* instance = Material::GetInstantiatedMaterial(shared, this, allowInEditMode);
    // Getting the same pointer back means there is nothing to store. For a new instance the list
    // may have to grow first: index 3 with one material makes four slots, with 1 and 2 left empty.
    if (instance != shared)
    {
        if (static_cast<size_t>(index) >= m_Materials.size())
            SetMaterialCount(index + 1);
        m_Materials[index] = PPtr<Material>(instance);
    }
    return instance;
}

// ---- Placement ----------------------------------------------------------------------------------------
Transform& Renderer::GetTransform()
{
    // Subset indices decide the choice: without them the object's own transform is used, with them
    // the batch root. A batch whose root does not resolve goes to the identity transform, never to
    // the object's own.
    if (m_SubsetIndices.empty())
    {
        GameObject* gameObject = GetGameObjectPtr();
        if (Transform* own = gameObject != nullptr ? ::GetTransform(*gameObject) : nullptr)
            return *own;
    }
    else if (Transform* root = m_StaticBatchRoot.Resolve())
    {
        return *root;
    }
    // Also what a damaged renderer without a transform is drawn by.
    CreateIdentityTransform();
    // The call above creates the transform if there is none yet, so a reference can be returned
    // whatever ran before.
    return *GetIdentityTransform();
}

// ---- Light probes -------------------------------------------------------------------------------------
void Renderer::GetLightProbeInterpolationPosition(Vector3f& out, const TransformInfo* info)
{
    if (Transform* anchor = m_LightProbeAnchor.Resolve())
    {
        out = anchor->GetPosition();
        return;
    }
    if (info != nullptr)
    {
        out = info->worldAABB.m_Center;
        return;
    }
    const AABB& bounds = GetWorldAABB();
    // Both parts must be finite, so an infinite extent discards the centre as well.
    out = IsFinite(bounds.m_Center) && IsFinite(bounds.m_Extent) ? bounds.m_Center : Vector3f(0.0f, 0.0f, 0.0f);
}

// ---- The identity transform ------------------------------------------------------------------------------
namespace
{
Transform* gIdentityTransform = nullptr;
const int kIdentityTransformHideFlags = 13;
}

// Repeated calls keep the existing transform, which lets GetTransform call this each time it falls
// back.
void CreateIdentityTransform()
{
    if (gIdentityTransform != nullptr)
        return;
    gIdentityTransform = OVANA_NEW(Transform, kMemBaseObject, kMemBaseObject, kCreateAndRegister);
    AllocateAndAssignInstanceID(gIdentityTransform);
    gIdentityTransform->SetHideFlags(kIdentityTransformHideFlags);
    gIdentityTransform->Reset();
}

void DestroyIdentityTransform()
{
    Transform* identity = gIdentityTransform;
    // Cleared before the destruction, so code that runs during it cannot fetch the dying
    // transform, and a later CreateIdentityTransform makes a new one.
    gIdentityTransform = nullptr;
    DestroyEngineObject(identity);
}

Transform* GetIdentityTransform()
{
    return gIdentityTransform;
}

// ---- Script entry points --------------------------------------------------------------------------------
Material* Renderer::GetSharedMaterial() const
{
    // Reads the slot without making an instance, but returns one if GetMaterial has already stored
    // it there.
    return m_Materials.empty() ? nullptr : m_Materials[0].Resolve();
}

void Renderer::GetInstantiatedMaterials(std::vector<Material*>& out)
{
    out.clear();
    const int count = GetMaterialCount();
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.push_back(GetMaterial(i));
}

void Renderer::SetSharedMaterial(PPtr<Material> material)
{
    // Makes sure slot 0 exists without dropping the others: three materials stay three and only
    // the first is replaced.
    SetMaterialCount(GetMaterialCount() > 1 ? GetMaterialCount() : 1);
    SetMaterial(material, 0);
}

void Renderer::SetSharedMaterials(const PPtr<Material>* materials, int count)
{
    // The count is set first so that every index passes the range check in SetMaterial. The resize
    // replaces the storage, so the source must not point into this renderer's own list when the
    // count changes. A count of zero or less empties the list.
    SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
        SetMaterial(materials[i], i);
}

// ---- The scene registry -----------------------------------------------------------------------------------
RendererScene* GetScene()
{
    // Asked for on each call and not kept; the result can be null, which is why the callers above
    // test it before using a handle.
    return GetSceneRegistryServices().GetScene();
}
