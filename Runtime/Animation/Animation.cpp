/*
 * Builds one AnimationState for each legacy clip of the component, then ties the curves of all
 * states to the objects they animate. RebuildBindings gathers the curve IDs of the states into one
 * set, lets the binder resolve them, and gives each state an array of curve pointers. An index
 * means the same curve in m_CurveIDs, m_BoundCurves and those arrays, so they have to be rebuilt
 * together. Changes that make the binding stale set kRebindDirtyMask, and a rebuild clears it.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <set>

#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// Sections: class; construction and destruction; states; binding.
// Sampling and blending: AnimationBlending.cpp.

// ---- Class ------------------------------------------------------------------------------------------
namespace
{
// Older data kept two fields under earlier names; every state hears of its clip's changes.
void InitializeAnimationClass()
{
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
    AnimationClip::SetDidModifyClipCallback(&AnimationState::OnClipChanged);
}

double CurrentTime()
{
    // Without a time manager the clock reads 0, so states can still be built.
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
} // namespace

const char* const Animation::kNotLegacyMessage =
    "The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.";

IMPLEMENT_OBJECT_CLASS_FULL(Animation, kConcreteClass, &InitializeAnimationClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Animation)

// ---- Construction and destruction ---------------------------------------------------------------------
Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Animation::~Animation()
{
    // The component owns its states through raw pointers. ClearBindings frees the script handles
    // and also removes the destruction observers, which carry this pointer and must not outlive
    // the component.
    UnregisterRendererCallbacks();
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    ClearBindings();
    LeaveSceneListeners();
    AnimationManagerList::Remove(*this);
    m_Queue.clear();
}

// ---- States ------------------------------------------------------------------------------------------
bool Animation::CheckLegacyClip(AnimationClip* clip) const
{
    // A list entry that resolves to no clip is refused without a warning; only a clip of the wrong
    // type is reported.
    if (clip == nullptr)
        return false;
    if (clip->GetAnimationType() == kAnimationLegacy)
        return true;
    WarningStringObject(Format("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                               clip->GetName(), GetName()),
                        clip->GetInstanceID());
    return false;
}

void Animation::BuildAnimationStates()
{
    // Existing states are left as they are, so a clip added to the list later gets no state from
    // this call.
    if (!m_States.empty() || m_Animations.empty())
        return;
    const double now = CurrentTime();
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* clip = entry.Resolve();
        if (!CheckLegacyClip(clip))
            continue;
        AnimationState* state = new AnimationState();
        // The clip's own wrap mode wins, and the component's is used only when the clip says
        // kWrapDefault.
        const int wrapMode = clip->GetWrapMode() != kWrapDefault ? clip->GetWrapMode() : m_WrapMode;
        state->Init(clip->GetName(), clip, now, wrapMode, false);
        m_States.push_back(state);
    }
    // The new states have no curve slots yet; the flag asks for a RebuildBindings.
    m_DirtyFlags |= kRebindDirtyMask;
    if (m_CullingType == kAnimationBasedOnRenderers)
        RegisterRendererCallbacks();
    // Comes after the states are in place, because a component without states does not join the
    // manager.
    AddToManager();
}

AnimationState* Animation::GetState(const std::string& name)
{
    return FindState(name);
}

AnimationState* Animation::GetStateForClip(AnimationClip* clip)
{
    // Builds the states first, so a lookup works before anything has been played. States marked
    // kDestroy are passed over, as they only wait to be deleted.
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip && !state->HasFlag(AnimationState::kDestroy))
            return state;
    return nullptr;
}

void Animation::SortStates()
{
    // Higher layers come first, and within a layer names run in descending order: layer 1 "a",
    // then layer 0 "walk", then layer 0 "run". States equal in both keep their relative order.
    std::stable_sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName().compare(b->GetName()) > 0;
    });
    // Entries gathered under the old order no longer count.
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~kLayersDirtyMask;
}

// ---- Binding -----------------------------------------------------------------------------------------
namespace
{
const char kRotationAttribute[] = "m_LocalRotation";
const char kPositionAttribute[] = "m_LocalPosition";
const char kScaleAttribute[] = "m_LocalScale";

// The ID of a curve; the clip's record caches its hash.
template <class Curve>
AnimationCurveID TransformCurveID(Curve& curve, const char* attribute)
{
    AnimationCurveID id;
    id.path = curve.path;
    id.classID = kTransformClassID;
    id.attribute = attribute;
    // Zero means not yet computed, which works because ComputeCurveHash returns at least 2. The
    // result is stored in the clip's record, so code that changes a curve's path has to set the
    // hash back to zero.
    if (curve.hash == 0)
        curve.hash = ComputeCurveHash(id.path, id.classID, id.attribute);
    id.hash = curve.hash;
    return id;
}

AnimationCurveID FloatCurveID(FloatCurve& curve)
{
    AnimationCurveID id;
    id.path = curve.path;
    id.classID = curve.classID;
    id.attribute = curve.attribute;
    // The script is part of the ID but not of the hash: curves that differ only in script share a
    // hash and must be told apart by comparing the IDs.
    id.script = curve.script.Resolve();
    if (curve.hash == 0)
        curve.hash = ComputeCurveHash(id.path, id.classID, id.attribute);
    id.hash = curve.hash;
    return id;
}

// What a curve's values are; a slot takes only a curve of its binding's type,
// whatever a damaged file pairs with an ID.
enum CurveValueType
{
    kRotationValues,
    kVectorValues,
    kFloatValues,
};

// Guards the untyped curve pointers. A float curve with the Transform class and the attribute
// "m_LocalPosition" has the same ID as a position curve and binds as kBindPosition, yet it is
// refused here, since a reader of that slot would take it for a vector curve.
bool CurveFitsKind(CurveValueType type, int kind)
{
    switch (type)
    {
    case kRotationValues:
        return kind == kBindRotation;
    case kVectorValues:
        return kind == kBindPosition || kind == kBindScale;
    default:
        return !IsTransformKind(kind) && kind != kBindUnbound;
    }
}

// Calls visit(id, curve, type) for every curve of the clip, in binding order.
template <class Visitor>
void ForEachClipCurve(AnimationClip& clip, Visitor visit)
{
    // The order decides the indices, as Insert numbers IDs in the order they arrive. The pointer
    // handed out leads into the clip's own curve record, so it holds only as long as that record
    // stays in place.
    for (QuaternionCurve& curve : clip.GetRotationCurves())
        visit(TransformCurveID(curve, kRotationAttribute), static_cast<const void*>(&curve.curve), kRotationValues);
    for (Vector3Curve& curve : clip.GetPositionCurves())
        visit(TransformCurveID(curve, kPositionAttribute), static_cast<const void*>(&curve.curve), kVectorValues);
    for (Vector3Curve& curve : clip.GetScaleCurves())
        visit(TransformCurveID(curve, kScaleAttribute), static_cast<const void*>(&curve.curve), kVectorValues);
    for (FloatCurve& curve : clip.GetFloatCurves())
        visit(FloatCurveID(curve), static_cast<const void*>(&curve.curve), kFloatValues);
}
} // namespace

void Animation::OnTargetDestroyed(Object*, void* userData)
{
    // The loss of one target drops the whole binding, not just its curves; the rebind flag then
    // has the rest resolved again.
    static_cast<Animation*>(userData)->ClearBindings();
}

void Animation::UnregisterTargetObservers()
{
    if (!m_ObservingTargets)
        return;
    if (NotificationManager* notifications = GetNotificationManager())
        notifications->RemoveObserver(kOnDestroyedComponent, this);
    m_ObservingTargets = false;
}

void Animation::RebuildBindings()
{
    // If one state animates Arm's rotation and position, they get indices 0 and 1. A second state
    // with Leg's rotation and Arm's position adds 2 and reuses 1. Should Leg not be found, the
    // binder removes its ID, two bound curves remain, and the second state fills only slot 1.
    m_CurveIDs.Clear();
    for (AnimationState* state : m_States)
        if (AnimationClip* clip = state->GetClip())
            ForEachClipCurve(*clip, [&](const AnimationCurveID& id, const void*, CurveValueType) { m_CurveIDs.Insert(id); });
    // The old observers go before the list of targets they were registered for is replaced.
    UnregisterTargetObservers();
    Transform* root = GetGameObjectPtr() != nullptr ? GetTransform(GetGameObject()) : nullptr;
    if (root != nullptr)
        GetAnimationBinder().BindCurves(m_CurveIDs, *root, m_BoundCurves, m_BoundMaterials, m_BoundTransforms,
                                        m_ChangedMask);
    else
    {
        // With no transform to start from nothing can be bound. The ID set is emptied too, so it
        // still matches the empty curve list.
        ReleaseBoundCurves(m_BoundCurves);
        m_BoundCurves.clear();
        m_BoundMaterials.clear();
        m_BoundTransforms.clear();
        m_CurveIDs.Clear();
    }
    if (NotificationManager* notifications = GetNotificationManager())
    {
        // Several curves often share a component; the set makes sure it is observed once.
        std::set<Object*> observed;
        for (const BoundCurve& curve : m_BoundCurves)
            if (curve.targetObject != nullptr && observed.insert(curve.targetObject).second)
                notifications->AddObserver(kOnDestroyedComponent, &Animation::OnTargetDestroyed, this,
                                           curve.targetObject);
        m_ObservingTargets = !observed.empty();
    }
    const int count = static_cast<int>(m_BoundCurves.size());
    for (AnimationState* state : m_States)
    {
        // Every state gets a slot for each bound curve, even a state without a clip, so a
        // bound-curve index is in range for all of them.
        state->AllocateCurves(count);
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr)
            continue;
        const void** slots = state->GetCurves();
        ForEachClipCurve(*clip, [&](const AnimationCurveID& id, const void* curve, CurveValueType type) {
            const int index = m_CurveIDs.Find(id);
            // The binder removed this ID because its target was not found.
            if (index < 0)
                return;
            const BoundCurve& bound = m_BoundCurves[static_cast<size_t>(index)];
            if (!CurveFitsKind(type, bound.kind))
                return;
            // The mixing choice of a state limits transform curves only; material and field curves
            // take their slot regardless.
            if (IsTransformKind(bound.kind) && !state->ShouldMixTransform(*static_cast<Transform*>(bound.targetObject)))
                return;
            slots[index] = curve;
        });
    }
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~kRebindDirtyMask;
}

void Animation::ClearBindings()
{
    // Leaves the rebind flag alone when nothing is bound. No observers can be left behind, as they
    // are registered only for bound curves.
    if (m_BoundCurves.empty())
        return;
    UnregisterTargetObservers();
    // Must come before the clear: the handles are stored nowhere but in the curves.
    ReleaseBoundCurves(m_BoundCurves);
    m_BoundCurves.clear();
    m_BoundMaterials.clear();
    m_BoundTransforms.clear();
    m_ActiveStateCount = 0;
    m_DirtyFlags |= kRebindDirtyMask;
}
