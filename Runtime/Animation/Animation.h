#pragma once
// Animation: the legacy animation component. It keeps a list of clips, one
// AnimationState per clip, the binding of the clips' curves to the game
// object's hierarchy and the blend that writes a sample of all playing states
// into the bound values.
//
// Sections: the component (states; binding; sampling; fields); transfer.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TransferNamedType.h"

class Transform;

enum AnimationCullingType : int
{
    kAnimationAlwaysAnimate = 0,
    kAnimationBasedOnRenderers = 1,
    kAnimationBasedOnClipBounds = 2,
    kAnimationBasedOnUserBounds = 3,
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

    // The manager lists arrive with the frame update.
    void AddToManager() override {}
    void RemoveFromManager() override {}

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

    std::vector<Transform*> m_BoundTransforms;
    int m_ChangedMask = 0;
    std::vector<BoundCurve> m_BoundCurves;
    std::vector<BoundMaterial> m_BoundMaterials;
    AnimationCurveIDSet m_CurveIDs;
    AnimationStates m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    int m_DirtyFlags = 0;
    bool m_UsedGeneralPath = false;
    bool m_ObservingTargets = false;
    // Reused by every sample, so a sample makes no heap call once warm.
    std::vector<float> m_Weights;
    std::vector<AnimationState*> m_Contributors;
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
