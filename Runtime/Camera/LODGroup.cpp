// Sections: class; life cycle; registration; renderer masks; world values.
#include "Runtime/Camera/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Class ------------------------------------------------------------------------------------
namespace
{
// Ties a group's renderers to its record in the LOD manager. Registering takes the record first,
// which sets the group's index, and then claims the renderers of each level, writing that index
// and the level bits into their scene nodes; unregistering clears the nodes before the record
// goes. The index is the state shared by all of this: -1 means not registered, 0 the shared record
// of disabled groups, and a positive value the group's own record, which the manager may renumber
// through SetLODGroupIndex. Transform changes refresh only a group's own record.
void InitializeLODGroupClass()
{
    CreateLODManager();
    RegisterMessageCallback(LODGroup::kClassID, kOnTransformChanged,
                            &MessageMethod<LODGroup, int, &LODGroup::TransformChanged>, kIntMessageParameter);
}

// The transform-changed mask bit of a scale change.
const int kScaleChangeBit = 8;
}

IMPLEMENT_OBJECT_CLASS_FULL(LODGroup, kConcreteClass, &InitializeLODGroupClass, nullptr, &DestroyLODManager)
IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

// ---- Life cycle -------------------------------------------------------------------------------
LODGroup::LODGroup(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Size(1.0f), m_LODGroupIndex(-1), m_Enabled(true),
      m_ScreenRelativeTransitionHeight(0.0f), m_CachedRenderers(kMemDynamicArray)
{
}

LODGroup::~LODGroup()
{
    // The manager's record holds a plain pointer to this group, so it must go before the group
    // does.
    Unregister();
}

void LODGroup::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // A load can replace the levels of a group that is already registered. The old claims are
    // dropped first; this works from the cached list, not from the levels just loaded.
    Unregister();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
        Register();
    // Renderers claimed before the records settled are claimed once more.
    if (m_LODGroupIndex != -1)
    {
        Unregister();
        Register();
    }
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_LODs.size() > static_cast<size_t>(kMaximumLODLevels))
        m_LODs.resize(kMaximumLODLevels);
}

void LODGroup::Reset()
{
    Super::Reset();
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = 1.0f;
    m_LODs.clear();
}

void LODGroup::ResetWithContext()
{
    Super::ResetWithContext();
    // Falling heights give rising switch distances: for size 1 about 1.67, 3.33 and 10.
    // LODManager::ComputeRecord takes the first level that reaches far enough, so the nearest
    // level has to come first.
    const float heights[] = {0.6f, 0.3f, 0.1f};
    for (float height : heights)
    {
        LOD level;
        level.screenRelativeHeight = height;
        m_LODs.push_back(level);
    }
}

void LODGroup::Deactivate(int operation)
{
    Super::Deactivate(operation);
    Unregister();
}

// ---- Registration -------------------------------------------------------------------------------
void LODGroup::Register()
{
    // AddLODGroup hands the new index back through SetLODGroupIndex, so it is set before
    // RegisterCachedRenderers writes it into the nodes. Call this only on an unregistered group: a
    // second call would add another record and lose the index of the first.
    LODManager* manager = GetLODManagerPtr();
    if (m_Enabled && manager != nullptr)
        manager->AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSize());
    else
        m_LODGroupIndex = 0;
    RegisterCachedRenderers();
}

void LODGroup::Unregister()
{
    if (m_LODGroupIndex == -1)
        return;
    // This must come before RemoveLODGroup, which sets the index to -1 and would write it, as
    // 0xffffffff, into the nodes of renderers still on the list.
    ClearCachedRenderers();
    LODManager* manager = GetLODManagerPtr();
    // RemoveLODGroup sets the index back to -1 itself; the other branch has no record to remove
    // and does it here.
    if (m_LODGroupIndex != 0 && manager != nullptr)
        manager->RemoveLODGroup(*this);
    else
        m_LODGroupIndex = -1;
}

// With setMask the mask replaces whatever the node held before, as a first claim needs; without it
// the level's bit is added. A renderer outside the scene has no node to write;
// GetLODMaskForRenderer derives the values from the levels instead.
void LODGroup::WriteNode(Renderer& renderer, uint32_t mask, bool setMask) const
{
    RendererScene* scene = GetScene();
    if (scene == nullptr || !renderer.IsRegistered())
        return;
    SceneNode& node = scene->GetRendererNode(renderer.GetSceneHandle());
    node.lodGroupIndex = static_cast<uint32_t>(m_LODGroupIndex);
    node.lodMask = setMask ? mask : node.lodMask | mask;
}

void LODGroup::RegisterCachedRenderers()
{
    // Levels past the eighth have no bit (a group read without its check).
    const size_t levels = std::min(m_LODs.size(), static_cast<size_t>(kMaximumLODLevels));
    for (size_t level = 0; level < levels; ++level)
    {
        const uint32_t bit = 1u << level;
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            Renderer* renderer = entry.renderer.Resolve();
            if (renderer == nullptr)
                continue;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                // The first level that names a renderer claims it and later levels only add their
                // bits: one in levels 0 and 1 ends with mask 1 | 2 = 3 and a single entry in the
                // cached list.
                renderer->SetLODGroup(this);
                WriteNode(*renderer, bit, true);
                m_CachedRenderers.push_back(renderer->GetInstanceID());
            }
            else if (owner != this)
            {
                // The first group to claim a renderer keeps it. This one changes neither the owner
                // nor the node, and leaves the renderer off its list.
                WarningStringObject(Format("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                           renderer->GetName(), GetName(), owner->GetName()),
                                    renderer->GetInstanceID());
            }
            else
            {
                WriteNode(*renderer, bit, false);
            }
        }
    }
}

void LODGroup::ClearCachedRenderers()
{
    RendererScene* scene = GetScene();
    for (int32_t instanceID : m_CachedRenderers)
    {
        Renderer* renderer = ResolveCachedRenderer(instanceID);
        if (renderer == nullptr)
            continue;
        renderer->SetLODGroup(nullptr);
        if (scene != nullptr && renderer->IsRegistered())
        {
            SceneNode& node = scene->GetRendererNode(renderer->GetSceneHandle());
            // The zero mask sets this renderer apart from one of a disabled group, whose index is
            // also 0 but whose level bits are kept.
            node.lodGroupIndex = 0;
            node.lodMask = 0;
        }
    }
    m_CachedRenderers.clear();
}

// The manager also calls this when removing another group moves this one's record. The nodes must
// follow, or they would name a different group's mask. The level bits do not depend on the index
// and stay.
void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    RendererScene* scene = GetScene();
    if (scene == nullptr)
        return;
    for (int32_t instanceID : m_CachedRenderers)
    {
        Renderer* renderer = ResolveCachedRenderer(instanceID);
        if (renderer != nullptr && renderer->IsRegistered())
            scene->GetRendererNode(renderer->GetSceneHandle()).lodGroupIndex = static_cast<uint32_t>(index);
    }
}

Renderer* LODGroup::ResolveCachedRenderer(int32_t instanceID) const
{
    Renderer* renderer = DynamicCast<Renderer>(Object::IDToPointer(instanceID));
    return renderer != nullptr && renderer->GetLODGroup() == this ? renderer : nullptr;
}

void LODGroup::RemoveFromCachedRenderers(Renderer& renderer)
{
    for (size_t i = 0; i < m_CachedRenderers.size(); ++i)
    {
        if (m_CachedRenderers[i] != renderer.GetInstanceID())
            continue;
        // The order of the list has no meaning, so the last entry fills the gap. The renderer's
        // group pointer and node are not touched here.
        m_CachedRenderers[i] = m_CachedRenderers.back();
        m_CachedRenderers.pop_back();
        return;
    }
}

// ---- Renderer masks -------------------------------------------------------------------------------
void LODGroup::GetLODMaskForRenderer(const Renderer& renderer, uint32_t& groupIndex, uint32_t& mask) const
{
    // Compares instance IDs, so no reference has to resolve. A renderer in levels 0 and 2 gets 1 |
    // 4 = 5, one in no level gets 0.
    mask = 0;
    const size_t levels = std::min(m_LODs.size(), static_cast<size_t>(kMaximumLODLevels));
    for (size_t level = 0; level < levels; ++level)
        for (const LODRenderer& entry : m_LODs[level].renderers)
            if (entry.renderer.GetInstanceID() == renderer.GetInstanceID())
                mask |= 1u << level;
    groupIndex = static_cast<uint32_t>(m_LODGroupIndex);
}

void LODGroup::TransformChanged(int changeMask)
{
    LODManager* manager = GetLODManagerPtr();
    // Index 0 is the shared record of disabled groups.
    if (m_LODGroupIndex <= 0 || manager == nullptr)
        return;
    // Switch distances grow with the size, so a scale change needs the whole record computed
    // again; a move or turn shifts only the reference point.
    if ((changeMask & kScaleChangeBit) != 0)
        manager->UpdateGroup(m_LODGroupIndex, *this, GetWorldReferencePoint(), GetWorldSize());
    else
        manager->SetReferencePoint(m_LODGroupIndex, GetWorldReferencePoint());
}

// ---- World values ---------------------------------------------------------------------------------
Vector3f LODGroup::GetWorldReferencePoint() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? ::GetTransform(*gameObject) : nullptr;
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

float LODGroup::GetWorldSize() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? ::GetTransform(*gameObject) : nullptr;
    if (transform == nullptr)
        return m_Size;
    const Vector3f scale = transform->GetWorldScaleLossy();
    // The largest axis counts, without its sign, so a mirrored object keeps a positive size: scale
    // (-2, 1, 0.5) with size 3 gives 6.
    const float largest = std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
    return m_Size * largest;
}
