#pragma once
// Animation: the legacy animation component. It keeps a list of clips, one
// AnimationState per clip, the binding of the clips' curves to the game
// object's hierarchy and the blend that writes a sample of all playing states
// into the bound values.
//
// Sections: play and queue modes; the component (manager and culling;
// states; clips; playback; binding; sampling; fields); transfer.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManagerList.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TransferNamedType.h"

class Renderer;
class Transform;

enum AnimationCullingType : int
{
    kAnimationAlwaysAnimate = 0,
    kAnimationBasedOnRenderers = 1,
    kAnimationBasedOnClipBounds = 2,
    kAnimationBasedOnUserBounds = 3,
};

// ---- Play and queue modes (the script's values) --------------------------------------------------
enum AnimationPlayMode : int
{
    kStopSameLayer = 0,
    // Play takes the queued path.
    kPlayQueued = 1,
    kStopAll = 4,
};

enum AnimationQueueMode : int
{
    kCompleteOthers = 0,
    kPlayNow = 2,
};

// An animation waiting for its turn: the clone plays when the others end.
struct QueuedAnimation
{
    int playMode;
    int queueMode;
    float fadeLength;
    AnimationState* state;
};

// ---- The component ------------------------------------------------------------------------------
class Animation : public Behaviour
{
    DECLARE_OBJECT_CLASS(Animation, kAnimationClassID, Behaviour)
public:
    typedef std::vector<PPtr<AnimationClip>> Animations;
    typedef std::vector<AnimationState*> AnimationStates;
    enum : int { kMaxActiveStates = 32 };
    enum DirtyFlags : int
    {
        kRebindDirtyMask = 1,
        kLayersDirtyMask = 2,
    };
    // Message of a clip that is not legacy.
    static const char* const kNotLegacyMessage;

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void Deactivate(int operation) override;

    // ---- Manager and culling ----
    // Joins the frame or fixed-step list when enabled, active, with states and visible (or always animated).
    void AddToManager() override;
    void RemoveFromManager() override;
    bool IsInManagerList() const { return m_ManagerPlace.list != nullptr; }
    AnimationListPlace& GetManagerPlace() { return m_ManagerPlace; }
    void SetAnimatePhysics(bool value);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    const AABB& GetUserAABB() const { return m_UserAABB; }
    // Stores the bounds and switches to culling by them.
    void SetUserAABB(const AABB& bounds);
    // The user bounds (type 3), the clips' bounds (type 2), else the zero box.
    AABB GetLocalAABB() const;
    void CalculateWorldAABB(AABB& out);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    bool IsInSceneListeners() { return m_SceneCulling.GetListNode().IsInList(); }
    const std::vector<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }

    // ---- States ----

    // Only when there are none and there are clips: one state per legacy clip.
    void BuildAnimationStates();
    AnimationState* GetState(const std::string& name);
    AnimationState* GetStateForClip(AnimationClip* clip);
    bool CheckLegacyClip(AnimationClip* clip) const;
    AnimationStates& GetStates() { return m_States; }
    Animations& GetAnimations() { return m_Animations; }
    int GetWrapMode() const { return m_WrapMode; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysicsFlag(bool value) { m_AnimatePhysics = value; }
    int GetDirtyFlags() const { return m_DirtyFlags; }
    void SetDirty(int flags) { m_DirtyFlags |= flags; }
    void SortStates();

    // ---- Clips ----
    // firstFrame = INT_MIN and lastFrame = INT_MAX mean the whole clip.
    void AddClip(AnimationClip& clip, const std::string& newName, int firstFrame, int lastFrame, bool addLoopFrame);
    void RemoveClip(AnimationClip& clip);
    void RemoveClipByName(const std::string& name);
    int GetClipCount() const { return static_cast<int>(m_Animations.size()); }
    AnimationClip* GetClip() const { return m_Animation.Resolve(); }
    PPtr<AnimationClip> GetClipReference() const { return m_Animation; }
    void SetClip(PPtr<AnimationClip> clip) { m_Animation = clip; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool value) { m_PlayAutomatically = value; }
    // Every state follows, even one whose clip has its own mode.
    void SetWrapMode(int mode);

    // ---- Playback ----
    bool Play(const std::string& name, int mode);
    void PlayState(AnimationState& state, int mode);
    bool PlayDefaultAnimation(int mode);
    void CrossFade(const std::string& name, float fadeLength, int mode);
    void CrossFadeState(AnimationState& state, float fadeLength, int mode, bool dropQueued);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void BlendState(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFade(const std::string& name, float fadeLength, int queueMode, int mode);
    AnimationState* QueueCrossFadeState(AnimationState& state, float fadeLength, int queueMode, int mode);
    AnimationState* CloneState(AnimationState& state);
    void Stop();
    void StopByName(const std::string& name);
    void Rewind();
    void RewindByName(const std::string& name);
    bool IsPlaying(const std::string& name);
    bool GetIsPlaying() const;
    void SyncLayer(int layer);
    const std::vector<int>& GetSyncedLayers() const { return m_SyncedLayers; }
    const std::vector<QueuedAnimation>& GetQueue() const { return m_Queue; }
    // One update at the time manager's time: sync, advance, queue, sample.
    void Update(double globalTime);
    // Asks for the memory an update reads first. The manager's pass asks in
    // two stages a few components apart: the component's own fields, then,
    // once those have arrived, the first state they point at.
    void PrefetchForUpdate() const
    {
        __builtin_prefetch(&m_BoundTransforms);
        __builtin_prefetch(&m_SyncedLayers);
        __builtin_prefetch(&m_ActiveStates[0]);
    }
    void PrefetchStatesForUpdate() const
    {
        if (!m_States.empty())
            m_States[0]->PrefetchForUpdate();
    }

    // ---- Binding ----
    void RebuildBindings();
    void ClearBindings();
    const std::vector<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const std::vector<BoundMaterial>& GetBoundMaterials() const { return m_BoundMaterials; }
    const std::vector<Transform*>& GetBoundTransforms() const { return m_BoundTransforms; }
    int GetChangedMask() const { return m_ChangedMask; }
    // The ID set of the last binding: bound-curve indices by ID.
    const AnimationCurveIDSet& GetCurveIDs() const { return m_CurveIDs; }

    // ---- Sampling ----
    // A sample when any state contributes, after taking the states' dirty masks.
    void Sample();
    void SampleInternal();
    // The weights of the states for one bound curve (out has a slot per state).
    void CalculateBlendWeights(const AnimationStates& states, int curveIndex, float* out) const;
    // Whether the last sample took the path for more than 32 states.
    bool UsedGeneralPath() const { return m_UsedGeneralPath; }

private:
    // The scene's culling asks the clip or user bounds through this member.
    class SceneCulling : public SceneVisibilityListener
    {
    public:
        explicit SceneCulling(Animation& owner) : m_Owner(owner) {}
        uint32_t GetListenerLayer() const override;
        void CalculateWorldAABB(AABB& out) override { m_Owner.CalculateWorldAABB(out); }
        void OnVisibilityChanged(bool visible) override { m_Owner.SetVisible(visible); }

    private:
        Animation& m_Owner;
    };

    // Playback helpers (AnimationPlayback.cpp).
    AnimationState* FindState(const std::string& name);
    bool OwnsState(const AnimationState& state) const;
    void SyncLayerTime(int layer);
    bool ProcessQueue();
    // A state leaves: deleted now, or marked and stopped while an update or
    // event pass may still walk it (the update deletes it).
    void DeleteState(AnimationState* state);
    void DropQueueEntriesOf(const AnimationState* state);

    // Culling helpers (AnimationCulling.cpp).
    void RecomputeClipBounds();
    void RegisterRendererCallbacks();
    void UnregisterRendererCallbacks();
    void JoinSceneListeners();
    void LeaveSceneListeners();
    bool AnyCullingRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* sender, std::int32_t event);

    void UnregisterTargetObservers();
    static void OnTargetDestroyed(Object* target, void* userData);
    void RebuildActiveStates(bool& general);
    void BlendCurves(bool general);
    void BlendCurve(int curveIndex, AnimationState* const* states, const float* weights, int count,
                    Object*& lastFieldObject);
    void ApplyAdditiveStates();

    PPtr<AnimationClip> m_Animation;
    Animations m_Animations;
    int m_WrapMode = kWrapDefault;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int m_CullingType = kAnimationAlwaysAnimate;
    AABB m_UserAABB = AABB::zero;

    // What every update and sample reads comes first, in as few cache lines
    // as it fits: a pass over many components waits on memory, not on work.
    std::vector<Transform*> m_BoundTransforms;
    int m_ChangedMask = 0;
    std::vector<BoundCurve> m_BoundCurves;
    AnimationStates m_States;
    int m_ActiveStateCount = 0;
    int m_DirtyFlags = 0;
    // Above 0 while an update walks the states: removed states are marked, not deleted.
    int m_UpdateDepth = 0;
    bool m_UsedGeneralPath = false;
    bool m_ObservingTargets = false;
    // Reused by every sample, so a sample makes no heap call once warm.
    std::vector<float> m_Weights;
    std::vector<AnimationState*> m_Contributors;
    std::vector<int> m_SyncedLayers;
    std::vector<QueuedAnimation> m_Queue;
    AnimationListPlace m_ManagerPlace;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};

    std::vector<BoundMaterial> m_BoundMaterials;
    AnimationCurveIDSet m_CurveIDs;
    bool m_Visible = false;
    std::vector<Renderer*> m_CullingRenderers;
    AABB m_ClipBounds = AABB::zero;
    SceneCulling m_SceneCulling{*this};
};

DECLARE_CLASS_ENTRY(Animation)

// ---- Transfer ---------------------------------------------------------------------------------------
template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer("m_Animation", m_Animation, 0x800);
    transfer.Transfer("m_Animations", m_Animations, 0x800);
    TransferAsInt(transfer, "m_WrapMode", m_WrapMode);
    transfer.Transfer("m_PlayAutomatically", m_PlayAutomatically, 0x800);
    TRANSFER(m_AnimatePhysics);
    transfer.Align();
    TransferAsInt(transfer, "m_CullingType", m_CullingType);
    TRANSFER(m_UserAABB);
}
