// The Animation component's place in the animation manager's lists, its
// culling (always, by the renderers below it, by its clips' bounds or by
// bounds a script gave) and its clip list (add, cut, replace, remove).
//
// Sections: manager lists; culling; clips; loading and deactivation.

#include <algorithm>
#include <climits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
// Decides when an Animation component gets updated and keeps its clips, states and culling data in
// step. Renderer events reach SetVisible, which stores m_Visible and has AddToManager test again
// whether the component belongs in a manager list. The two bounds modes instead register
// m_SceneCulling with the scene, with a box taken from the clips or from a script. Clip edits
// change m_Animations first, then the live states, then the rebind flags and, where that mode is
// in use, the clip bounds. A change of culling type undoes the old registration before it makes
// the new one.
double PoseTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
} // namespace

// ---- Manager lists -------------------------------------------------------------------------------
void Animation::AddToManager()
{
    // Unlisting comes first, so a failed condition below leaves the component out of both lists.
    // Calling this again after any relevant change is therefore enough to bring the membership up
    // to date.
    AnimationManagerList::Remove(*this);
    GameObject* gameObject = GetGameObjectPtr();
    // m_Visible counts only for the culled types; kAnimationAlwaysAnimate passes without it. A
    // component with no states stays out because it has nothing to play.
    if (!GetEnabled() || !(m_Visible || m_CullingType == kAnimationAlwaysAnimate) || gameObject == nullptr ||
        !gameObject->IsActive() || m_States.empty())
        return;
    AnimationManager* manager = GetAnimationManagerPtr();
    if (manager == nullptr)
        return;
    (m_AnimatePhysics ? manager->GetFixedAnimations() : manager->GetFrameAnimations()).push_back(*this);
}

void Animation::RemoveFromManager() { AnimationManagerList::Remove(*this); }

void Animation::SetAnimatePhysics(bool value)
{
    m_AnimatePhysics = value;
    // An unlisted component only stores the flag; AddToManager reads it when it next picks a list.
    if (!IsInManagerList())
        return;
    if (AnimationManager* manager = GetAnimationManagerPtr())
        (value ? manager->GetFixedAnimations() : manager->GetFrameAnimations()).push_back(*this);
}

// ---- Culling -------------------------------------------------------------------------------------
uint32_t Animation::SceneCulling::GetListenerLayer() const
{
    const GameObject* gameObject = m_Owner.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetLayer() : 0;
}

void Animation::SetCullingType(int type)
{
    if (type == m_CullingType)
        return;
    // Undoes what the old type set up, so this must run while m_CullingType still holds the old
    // value.
    if (m_CullingType == kAnimationBasedOnRenderers)
        UnregisterRendererCallbacks();
    else if (m_CullingType == kAnimationBasedOnClipBounds || m_CullingType == kAnimationBasedOnUserBounds)
        LeaveSceneListeners();
    else
        RemoveFromManager();
    // Set before the calls below, because AddToManager tests the new type.
    m_CullingType = type;
    if (type == kAnimationAlwaysAnimate)
    {
        if (!IsInManagerList())
            AddToManager();
    }
    else if (type == kAnimationBasedOnRenderers)
    {
        // Without states there is nothing to cull yet, so the renderers are not hooked up here;
        // FinishLoad makes the same test.
        if (!m_States.empty())
            RegisterRendererCallbacks();
    }
    // The bounds are computed before joining the scene's listeners, so the box is current from the
    // start.
    if (type == kAnimationBasedOnClipBounds)
        RecomputeClipBounds();
    if (type == kAnimationBasedOnClipBounds || type == kAnimationBasedOnUserBounds)
        JoinSceneListeners();
}

void Animation::SetUserAABB(const AABB& bounds)
{
    m_UserAABB = bounds;
    // Giving bounds also switches the type. If the type is already the user bounds one,
    // SetCullingType returns at once and only the stored box changes.
    SetCullingType(kAnimationBasedOnUserBounds);
}

AABB Animation::GetLocalAABB() const
{
    if (m_CullingType == kAnimationBasedOnUserBounds)
        return m_UserAABB;
    if (m_CullingType == kAnimationBasedOnClipBounds)
        return m_ClipBounds;
    return AABB::zero;
}

void Animation::CalculateWorldAABB(AABB& out)
{
    const AABB local = GetLocalAABB();
    Transform* transform = GetGameObjectPtr() != nullptr ? GetTransform(GetGameObject()) : nullptr;
    if (transform == nullptr)
    {
        // With no transform to place it, the local box is handed out unchanged as the world box.
        out = local;
        return;
    }
    TransformAABB(local, transform->GetLocalToWorldMatrix(), out);
}

// Joins the bounds of all clips that resolve into one box. Clips spanning x from -1 to 1 and from
// 0 to 3 give -1 to 3. With no clip to measure, the result is AABB::zero.
void Animation::RecomputeClipBounds()
{
    bool any = false;
    Vector3f low;
    Vector3f high;
    for (const PPtr<AnimationClip>& entry : m_Animations)
    {
        const AnimationClip* clip = entry.Resolve();
        if (clip == nullptr)
            continue;
        const Vector3f clipLow = clip->GetBounds().GetMin();
        const Vector3f clipHigh = clip->GetBounds().GetMax();
        // The first clip seeds both corners; starting from a zero box instead would wrongly pull
        // the origin into the result.
        if (!any)
        {
            low = clipLow;
            high = clipHigh;
        }
        low = Vector3f(std::min(low.x, clipLow.x), std::min(low.y, clipLow.y), std::min(low.z, clipLow.z));
        high = Vector3f(std::max(high.x, clipHigh.x), std::max(high.y, clipHigh.y), std::max(high.z, clipHigh.z));
        any = true;
    }
    m_ClipBounds = AABB::zero;
    if (any)
        m_ClipBounds.SetMinMax(low, high);
}

void Animation::JoinSceneListeners()
{
    // Joining twice is harmless: a node already in a list is left where it is.
    if (m_SceneCulling.GetListNode().IsInList())
        return;
    if (OvanaScene* scene = GetOvanaScene())
        scene->AddVisibilityListener(m_SceneCulling);
}

void Animation::LeaveSceneListeners() { m_SceneCulling.GetListNode().RemoveFromList(); }

bool Animation::AnyCullingRendererVisible() const
{
    for (const Renderer* renderer : m_CullingRenderers)
        if (renderer->IsVisibleInScene())
            return true;
    return false;
}

namespace
{
// Visits the given transform itself, then its children depth first.
template <class Visit>
void ForEachTransformBelow(Transform& transform, Visit visit)
{
    visit(transform);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        ForEachTransformBelow(transform.GetChild(i), visit);
}
} // namespace

void Animation::RegisterRendererCallbacks()
{
    // Drops earlier registrations first, so a repeated call cannot add the same callback twice or
    // list a renderer twice.
    UnregisterRendererCallbacks();
    Transform* root = GetGameObjectPtr() != nullptr ? GetTransform(GetGameObject()) : nullptr;
    if (root != nullptr)
        ForEachTransformBelow(*root, [&](Transform& transform) {
            Renderer* renderer = static_cast<Renderer*>(FindComponentOfClass(transform.GetGameObject(), kRendererClassID));
            if (renderer == nullptr)
                return;
            renderer->AddEvent(&Animation::OnRendererEvent, this);
            m_CullingRenderers.push_back(renderer);
        });
    // Events report only later changes, so the starting visibility is read from the renderers
    // here. With no renderer found it becomes false.
    SetVisible(AnyCullingRendererVisible());
}

void Animation::UnregisterRendererCallbacks()
{
    // Removes the same function and user data pair that was added; the renderers hold a raw
    // pointer to this component until then.
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEvent(&Animation::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

void Animation::OnRendererEvent(void* userData, Object* sender, std::int32_t event)
{
    Animation& animation = *static_cast<Animation*>(userData);
    // One visible renderer is enough, so the others need no check. Any other event has to ask all
    // the remaining ones.
    if (event == kRendererBecameVisible)
    {
        animation.SetVisible(true);
        return;
    }
    if (event == kRendererDestroyed)
    {
        // The dying renderer must leave the list before the visibility check below, which
        // dereferences every entry.
        std::vector<Renderer*>& renderers = animation.m_CullingRenderers;
        renderers.erase(std::remove(renderers.begin(), renderers.end(), static_cast<Renderer*>(sender)),
                        renderers.end());
    }
    animation.SetVisible(animation.AnyCullingRendererVisible());
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    // Taken before AddToManager, which always unlists first; otherwise a component that merely
    // stays listed could not be told from one newly listed.
    const bool wasListed = IsInManagerList();
    AddToManager();
    // Shows the current pose at once rather than a frame late.
    if (IsInManagerList() && !wasListed)
        Update(PoseTime());
}

// ---- Clips ---------------------------------------------------------------------------------------
void Animation::AddClip(AnimationClip& source, const std::string& newName, int firstFrame, int lastFrame,
                        bool addLoopFrame)
{
    if (!CheckLegacyClip(&source))
        return;
    // INT_MIN and INT_MAX stand for an open start and end. Only a whole clip under its own name
    // and without a loop frame is listed as the source object itself; every other case works on a
    // copy.
    const bool whole = firstFrame == INT_MIN && lastFrame == INT_MAX;
    AnimationClip* clip = &source;
    if (!whole || addLoopFrame || newName != source.GetName())
    {
        clip = static_cast<AnimationClip*>(CreateObjectFromClassID(kAnimationClipClassID, 0, kMemBaseObject,
                                                                   kCreateAndRegister));
        // The copy brings along the sample rate, wrap mode and bounds, which ExtractRange does not
        // transfer.
        CopyObjectSerializedState(source, *clip);
        clip->SetName(newName.c_str());
        if (!whole || addLoopFrame)
        {
            const std::pair<float, float> range = source.GetRange();
            const float rate = source.GetSampleRate() > 0.0f ? source.GetSampleRate() : 1.0f;
            // Frames become seconds through the sample rate: at 60 frames per second, frames 30 to
            // 60 give 0.5 to 1.0. An open end takes the clip's own range instead.
            const float start = firstFrame == INT_MIN ? range.first : static_cast<float>(firstFrame) / rate;
            const float stop = lastFrame == INT_MAX ? range.second : static_cast<float>(lastFrame) / rate;
            // ExtractRange appends, so the full curves copied above must go first or they would
            // stay beside the cut ones.
            clip->ClearCurves();
            AnimationClip::ExtractRange(source, *clip, start, stop, addLoopFrame);
        }
        clip->FinishLoad(0);
    }
    bool replaced = false;
    // The first listed clip with the same name is replaced in place and keeps its position;
    // otherwise the clip goes to the end.
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        const AnimationClip* listed = entry.Resolve();
        if (listed != nullptr && newName == listed->GetName())
        {
            entry = clip;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(clip);
    // Live states are touched only if some exist. A state already using the name is deleted before
    // the new one is added, and the clip's wrap mode wins over the component's unless it is
    // kWrapDefault.
    if (!m_States.empty())
    {
        m_DirtyFlags |= kRebindDirtyMask;
        if (AnimationState* taken = FindState(newName))
            DeleteState(taken);
        AnimationState* state = new AnimationState();
        state->Init(newName, clip, PoseTime(), clip->GetWrapMode() != kWrapDefault ? clip->GetWrapMode() : m_WrapMode,
                    false);
        m_States.push_back(state);
    }
    if (m_CullingType == kAnimationBasedOnClipBounds)
        RecomputeClipBounds();
}

template <class Matches>
static bool RemoveClipEntries(Animation::Animations& animations, Matches matches)
{
    bool removed = false;
    // Runs backwards so that an erase shifts only entries already visited; duplicates next to each
    // other are all removed. The predicate may be handed null for an entry that does not resolve.
    for (size_t i = animations.size(); i-- > 0;)
    {
        if (matches(animations[i].Resolve()))
        {
            animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

void Animation::RemoveClip(AnimationClip& clip)
{
    if (!RemoveClipEntries(m_Animations, [&](const AnimationClip* listed) { return listed == &clip; }))
        return;
    // Gathered first so that DeleteState does not run while m_States is being walked. States are
    // matched by clip here, whatever their name, and those already marked kDestroy are skipped.
    std::vector<AnimationState*> doomed;
    for (AnimationState* state : m_States)
        if (state->GetClip() == &clip && !state->HasFlag(AnimationState::kDestroy))
            doomed.push_back(state);
    for (AnimationState* state : doomed)
        DeleteState(state);
    if (m_CullingType == kAnimationBasedOnClipBounds)
        RecomputeClipBounds();
    m_DirtyFlags |= kRebindDirtyMask;
}

void Animation::RemoveClipByName(const std::string& name)
{
    if (!RemoveClipEntries(m_Animations,
                           [&](const AnimationClip* listed) { return listed != nullptr && name == listed->GetName(); }))
        return;
    std::vector<AnimationState*> doomed;
    // States are matched by their own name, not by the clip they play.
    for (AnimationState* state : m_States)
        if (state->GetName() == name && !state->HasFlag(AnimationState::kDestroy))
            doomed.push_back(state);
    for (AnimationState* state : doomed)
        DeleteState(state);
    if (m_CullingType == kAnimationBasedOnClipBounds)
        RecomputeClipBounds();
    m_DirtyFlags |= kRebindDirtyMask;
}

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    // Overwrites every state's mode, including one that AddClip took from the clip.
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

// ---- Loading and deactivation ----------------------------------------------------------------------
void Animation::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Loading may have changed the culling type, so both kinds of registration are dropped before
    // the one for the current type is made.
    UnregisterRendererCallbacks();
    LeaveSceneListeners();
    if (m_CullingType == kAnimationBasedOnClipBounds)
        RecomputeClipBounds();
    if (m_CullingType == kAnimationBasedOnClipBounds || m_CullingType == kAnimationBasedOnUserBounds)
        JoinSceneListeners();
    if (m_CullingType == kAnimationBasedOnRenderers && !m_States.empty())
        RegisterRendererCallbacks();
    GameObject* gameObject = GetGameObjectPtr();
    // Autoplay needs at least one of the mode bits 1, 4 or 8: mode 2 alone gives 0 and does not
    // start it.
    if (m_PlayAutomatically && (mode & (0x1 | 0x4 | 0x8)) != 0 && gameObject != nullptr && gameObject->IsActive() &&
        IsWorldPlaying())
        PlayDefaultAnimation(kStopAll);
}

// Operation 1 leaves the playing states as they are.
void Animation::Deactivate(int operation)
{
    if (operation != 1)
    {
        Stop();
        ClearBindings();
    }
    Super::Deactivate(operation);
}
