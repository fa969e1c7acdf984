// Sampling and blending of the Animation component: the active states of the
// fast path, per-curve weights by layer, the blend kernels per binding kind,
// the additive pass and the change notices of the bound Transforms.
//
// Sections: weights; the sample; the blend; the additive pass.

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// A weight at or below this counts as none, both in the rescaling of ComputeWeights and in the
// kernels of BlendCurve. A curve whose contributors stay under it keeps the value its target has.
const float kContributionThreshold = AnimationState::kNoFadeThreshold;
const float kIdentityThreshold = 0.00001f;
// Extra bit of the change notice of a component that animates physics.
const int kAnimatePhysicsChanged = 16;

// Curve slots are untyped pointers. The binding kind alone decides the cast, so the slot at a
// bound curve's index must hold the curve type of that kind in every state.
typedef AnimationCurveT<Quaternionf> SampledRotationCurve;
typedef AnimationCurveT<Vector3f> SampledVectorCurve;

// ---- Weights ---------------------------------------------------------------------------------------
// Layers in state order (descending) take weight first; each curve's weights
// are then rescaled to sum to 1 among its contributors.
template <class Contributes>
void ComputeWeights(AnimationState* const* states, int count, Contributes contributes, float* out)
{
    // The share of weight still free for lower layers. With weight 0.75 on the upper layer and 1
    // on the lower, the upper takes 0.75, 0.25 remains, and the lower state gets 1 * 0.25. States
    // of one layer must be adjacent, or the layer would be treated as two.
    float remaining = 1.0f;
    int begin = 0;
    while (begin < count)
    {
        const int layer = states[begin]->GetLayer();
        int end = begin;
        float sum = 0.0f;
        for (; end < count && states[end]->GetLayer() == layer; ++end)
        {
            out[end] = contributes(end) ? states[end]->GetWeight() : 0.0f;
            sum += out[end];
        }
        // A layer summing to more than 1 is scaled down to fit: two states of weight 1 get half of
        // the remaining share each, and nothing is left below. A sum under 1 is not scaled up
        // here.
        const float scale = remaining / std::max(sum, 1.0f);
        remaining = std::max(0.0f, remaining * (1.0f - sum));
        for (int i = begin; i < end; ++i)
            out[i] *= scale;
        begin = end;
    }
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
        total += out[i];
    // Rescaling makes a partly faded curve play in full: a lone contributor of weight 0.4 ends at
    // 1. A total too small to divide by gives zeros instead.
    for (int i = 0; i < count; ++i)
        out[i] = total > kContributionThreshold ? out[i] / total : 0.0f;
}

// A state may have fewer curves than there are bound curves; an index past its table means the
// same as an empty slot, that the state does not animate this curve.
const void* CurveOf(AnimationState& state, int curveIndex)
{
    return curveIndex < state.GetCurveCount() ? state.GetCurves()[curveIndex] : nullptr;
}

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    // Samples can cancel to almost nothing, and dividing by such a length would give huge or
    // invalid components.
    const float length = Magnitude(q);
    return length < kIdentityThreshold ? Quaternionf::identity() : q / length;
}
} // namespace

void Animation::CalculateBlendWeights(const AnimationStates& states, int curveIndex, float* out) const
{
    // For the general path, which has no state masks: every state is tested again for each curve,
    // and out needs room for one weight per state. A state that fails the test gets 0, so it takes
    // no share from lower layers.
    ComputeWeights(
        states.data(), static_cast<int>(states.size()),
        [&](int i) {
            AnimationState& state = *states[static_cast<size_t>(i)];
            return state.IsContributing() && state.GetBlendMode() == kBlendModeBlend &&
                   CurveOf(state, curveIndex) != nullptr;
        },
        out);
}

// ---- The sample ---------------------------------------------------------------------------------------
void Animation::Sample()
{
    bool due = false;
    for (AnimationState* state : m_States)
    {
        // The loop does not stop at the first contributing state, because the dirty mask of each
        // one has to be collected. The flags stay in m_DirtyFlags even when nothing is due, so a
        // later sample still acts on them.
        due = due || state->IsContributing();
        m_DirtyFlags |= static_cast<int>(state->TakeDirtyMask());
    }
    if (due)
        SampleInternal();
}

void Animation::RebuildActiveStates(bool& general)
{
    AnimationState* active[kMaxActiveStates];
    int count = 0;
    general = false;
    const size_t total = m_States.size();
    for (size_t i = 0; i < total; ++i)
    {
        AnimationState* state = m_States[i];
        if (!state->IsContributing() || state->GetBlendMode() != kBlendModeBlend)
            continue;
        active[count++] = state;
        // The list is full and states remain, which may or may not contribute; they are not
        // examined, and the general path sorts them out by weight. If the state that fills the
        // list is the last one, the fast path still holds.
        if (count == kMaxActiveStates && i + 1 < total)
        {
            general = true;
            break;
        }
    }
    if (general)
    {
        // With the count at zero, the next fast pass that finds active states sees a different
        // list and refills the masks.
        m_ActiveStateCount = 0;
        return;
    }
    bool same = count == m_ActiveStateCount;
    // The order counts too, since a mask bit stands for a position in the list. An unchanged list
    // keeps the old masks, so anything that replaces bound curves or curve tables must see to it
    // that they are refilled.
    for (int i = 0; same && i < count; ++i)
        same = active[i] == m_ActiveStates[i];
    if (same)
        return;
    std::copy(active, active + count, m_ActiveStates);
    m_ActiveStateCount = count;
    for (size_t c = 0; c < m_BoundCurves.size(); ++c)
    {
        std::uint32_t mask = 0;
        // Bit j stands for active state j: if states 0 and 2 have the curve, the mask is 1 + 4 =
        // 5. The mask has 32 bits, so kMaxActiveStates must not exceed 32.
        for (int j = 0; j < count; ++j)
            if (CurveOf(*active[j], static_cast<int>(c)) != nullptr)
                mask |= 1u << j;
        m_BoundCurves[c].activeStateMask = mask;
    }
}

void Animation::SampleInternal()
{
    // Bindings and state order are brought up to date before the active list is built, because the
    // masks index the bound curves and the weights rely on the layer order.
    if (m_DirtyFlags & kRebindDirtyMask)
        RebuildBindings();
    if (m_DirtyFlags & kLayersDirtyMask)
        SortStates();
    if (m_BoundCurves.empty())
        return;
    bool general = false;
    RebuildActiveStates(general);
    m_UsedGeneralPath = general;
    if (general || m_ActiveStateCount > 0)
    {
        // A field owner's refresh may run script code; nothing it destroys
        // may go while the bindings that point at it are being walked.
        const bool refused = GetDisableImmediateDestruction();
        SetDisableImmediateDestruction(true);
        BlendCurves(general);
        SetDisableImmediateDestruction(refused);
    }
    // Runs after the blend because it reads the local values back from the Transforms and adds to
    // them. It runs even when no blended state is active.
    ApplyAdditiveStates();
    // The setters used while sampling send no notice, so each listed Transform is told here, after
    // blend and additive pass have both written.
    const int mask = m_ChangedMask | (m_AnimatePhysics ? kAnimatePhysicsChanged : 0);
    for (Transform* transform : m_BoundTransforms)
        transform->SendTransformChanged(mask);
}

// ---- The blend -------------------------------------------------------------------------------------------
void Animation::BlendCurves(bool general)
{
    // One buffer serves both paths: the general one needs a weight per state, the fast one a
    // weight per active state.
    const size_t stateCount = m_States.size();
    if (m_Weights.size() < std::max<size_t>(stateCount, kMaxActiveStates))
        m_Weights.resize(std::max<size_t>(stateCount, kMaxActiveStates));
    float* weights = m_Weights.data();
    Object* lastFieldObject = nullptr;
    // One playing state drives every curve it has alone (its weight
    // normalises to 1): its Transform curves are written straight.
    const bool alone = !general && m_ActiveStateCount == 1;
    const void* const* firstCurves = alone ? m_ActiveStates[0]->GetCurves() : nullptr;
    const float firstTime = alone ? m_ActiveStates[0]->GetWrappedTime() : 0.0f;
    // Zero is never compared, as curves with an empty mask are skipped first, so the first
    // animated curve always computes its weights.
    std::uint32_t previousMask = 0;
    for (size_t c = 0; c < m_BoundCurves.size(); ++c)
    {
        const int curveIndex = static_cast<int>(c);
        if (general)
        {
            CalculateBlendWeights(m_States, curveIndex, weights);
            BlendCurve(curveIndex, m_States.data(), weights, static_cast<int>(stateCount), lastFieldObject);
            continue;
        }
        BoundCurve& bound = m_BoundCurves[c];
        const std::uint32_t mask = bound.activeStateMask;
        if (mask == 0)
            continue;
        if (alone && bound.kind == kBindPosition)
        {
            // The slot needs no check: with a single active state, a mask other than zero means
            // that CurveOf found this curve in it. Scale has no such shortcut and goes through
            // BlendCurve, which also recalculates the scale kind.
            const SampledVectorCurve& curve = *static_cast<const SampledVectorCurve*>(firstCurves[c]);
            static_cast<Transform*>(bound.target)->SetLocalPositionWithoutNotification(curve.EvaluateClamp(firstTime));
            continue;
        }
        if (alone && bound.kind == kBindRotation)
        {
            const SampledRotationCurve& curve = *static_cast<const SampledRotationCurve*>(firstCurves[c]);
            static_cast<Transform*>(bound.target)->SetLocalRotationWithoutNotification(
                NormalizeOrIdentity(curve.EvaluateClamp(firstTime)));
            continue;
        }
        // Neighbouring curves mostly share their animating states.
        if (mask != previousMask)
        {
            ComputeWeights(m_ActiveStates, m_ActiveStateCount, [mask](int j) { return (mask & (1u << j)) != 0; },
                           weights);
            previousMask = mask;
        }
        BlendCurve(curveIndex, m_ActiveStates, weights, m_ActiveStateCount, lastFieldObject);
    }
    // BlendCurve refreshes an owner only when a field of another owner follows, so the last owner
    // is still waiting here.
    if (lastFieldObject != nullptr)
        lastFieldObject->FinishLoad(0);
}

void Animation::BlendCurve(int curveIndex, AnimationState* const* states, const float* weights, int count,
                           Object*& lastFieldObject)
{
    BoundCurve& bound = m_BoundCurves[static_cast<size_t>(curveIndex)];
    // Tells a sum of zero from no contribution at all; in the second case the target is left as it
    // is.
    bool any = false;
    switch (bound.kind)
    {
    case kBindRotation:
    {
        // The dot product with this zero start is 0, so the first sample keeps its sign. Without
        // the flip, (0, 0, 0, 1) and (0, 0, 0, -1) at weight 0.5 each would cancel out, though
        // both mean no rotation.
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (int j = 0; j < count; ++j)
        {
            const SampledRotationCurve* curve = static_cast<const SampledRotationCurve*>(CurveOf(*states[j], curveIndex));
            if (weights[j] <= kContributionThreshold || curve == nullptr)
                continue;
            Quaternionf sample = curve->EvaluateClamp(states[j]->GetWrappedTime());
            // q and -q are one rotation: keep every sample in the sum's hemisphere.
            if (Dot(sample, sum) < 0.0f)
                sample = -sample;
            sum = sum + sample * weights[j];
            any = true;
        }
        if (any)
            static_cast<Transform*>(bound.target)->SetLocalRotationWithoutNotification(NormalizeOrIdentity(sum));
        return;
    }
    case kBindPosition:
    case kBindScale:
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        for (int j = 0; j < count; ++j)
        {
            const SampledVectorCurve* curve = static_cast<const SampledVectorCurve*>(CurveOf(*states[j], curveIndex));
            if (weights[j] <= kContributionThreshold || curve == nullptr)
                continue;
            sum = sum + curve->EvaluateClamp(states[j]->GetWrappedTime()) * weights[j];
            any = true;
        }
        if (!any)
            return;
        Transform& transform = *static_cast<Transform*>(bound.target);
        if (bound.kind == kBindPosition)
            transform.SetLocalPositionWithoutNotification(sum);
        else
        {
            transform.SetLocalScaleWithoutNotification(sum);
            transform.RecalculateScaleKind();
        }
        return;
    }
    default:
        break;
    }
    float sum = 0.0f;
    for (int j = 0; j < count; ++j)
    {
        const AnimationCurve* curve = static_cast<const AnimationCurve*>(CurveOf(*states[j], curveIndex));
        if (weights[j] <= kContributionThreshold || curve == nullptr)
            continue;
        sum += curve->EvaluateClamp(states[j]->GetWrappedTime()) * weights[j];
        any = true;
    }
    if (!any)
        return;
    if (bound.kind == kBindFloat || bound.kind == kBindBool)
    {
        // Resolved at each write, since a script's instance may have moved or gone since binding.
        // A field that is gone is skipped and its owner is not queued for a refresh.
        void* field = bound.ResolveField();
        if (field == nullptr)
            return;
        // A bool is blended as a number and then tested against zero: true at weight 0.25 and
        // false at 0.75 sums to 0.25, which writes 1.
        if (bound.kind == kBindFloat)
            *static_cast<float*>(field) = sum;
        else
            *static_cast<std::uint8_t*>(field) = (sum > 0.001f || sum < -0.001f) ? 1 : 0;
        // The owner refreshes once its fields are written.
        if (lastFieldObject != nullptr && lastFieldObject != bound.targetObject)
            lastFieldObject->FinishLoad(0);
        // Consecutive curves of one owner share a refresh. With owners A, A, B, the first field of
        // B triggers the refresh of A, and BlendCurves does the one of B at its end.
        lastFieldObject = bound.targetObject;
        return;
    }
    // For material kinds the target pointer carries a list index, not an address, and must not be
    // dereferenced.
    const size_t listed = reinterpret_cast<size_t>(bound.target);
    Material* material = listed < m_BoundMaterials.size() ? AnimationBinder::GetBoundMaterial(m_BoundMaterials[listed]) : nullptr;
    if (material == nullptr)
        return;
    switch (bound.kind)
    {
    case kBindMaterialFloat:
        material->SetFloat(bound.property, sum);
        break;
    case kBindMaterialColor:
        material->SetColorIndexed(bound.property, bound.component, sum);
        break;
    case kBindMaterialTextureRotation:
        material->SetTextureRotation(bound.property, sum);
        break;
    case kBindMaterialScaleOffset:
        material->SetTextureScaleOffsetIndexed(bound.property, bound.component, sum);
        break;
    default:
        break;
    }
}

// ---- The additive pass ---------------------------------------------------------------------------------
// Offsets from each additive clip's first key, weight clamped to [0, 1],
// after the blend; float, bool and material bindings take none.
void Animation::ApplyAdditiveStates()
{
    m_Contributors.clear();
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == kBlendModeAdditive && state->IsContributing())
            m_Contributors.push_back(state);
    // These states are not shared out by layer as in ComputeWeights: each adds its offset at its
    // own weight, so several of them stack.
    if (m_Contributors.empty())
        return;
    for (size_t c = 0; c < m_BoundCurves.size(); ++c)
    {
        const BoundCurve& bound = m_BoundCurves[c];
        if (!IsTransformKind(bound.kind))
            continue;
        Transform& transform = *static_cast<Transform*>(bound.target);
        const int curveIndex = static_cast<int>(c);
        bool any = false;
        Quaternionf rotation = transform.GetLocalRotation();
        Vector3f vector = bound.kind == kBindPosition ? transform.GetLocalPosition() : transform.GetLocalScale();
        for (AnimationState* state : m_Contributors)
        {
            const void* slot = CurveOf(*state, curveIndex);
            if (slot == nullptr)
                continue;
            const float w = std::min(1.0f, std::max(0.0f, state->GetWeight()));
            const float time = state->GetWrappedTime();
            if (bound.kind == kBindRotation)
            {
                const SampledRotationCurve& curve = *static_cast<const SampledRotationCurve*>(slot);
                if (curve.GetKeyCount() == 0)
                    continue;
                // The turn from the first key to the current sample; for unit quaternions the
                // conjugate is the inverse. At the time of the first key it is the identity and
                // changes nothing.
                Quaternionf d = Conjugate(curve.GetKey(0).value) * curve.EvaluateClamp(time);
                // Of the two signs for the same turn, the one nearer the identity is taken, so
                // that a partial weight follows the shorter way.
                if (d.w < 0.0f)
                    d = -d;
                // Interpolates from the identity to d by the weight. For d = (0, 0, 0.6, 0.8) and
                // weight 0.5 this gives (0, 0, 0.3, 0.9), then normalised. Multiplying on the
                // right applies the turn in the frame of the rotation so far.
                rotation = rotation * NormalizeOrIdentity(Quaternionf(d.x * w, d.y * w, d.z * w, (d.w - 1.0f) * w + 1.0f));
            }
            else
            {
                const SampledVectorCurve& curve = *static_cast<const SampledVectorCurve*>(slot);
                if (curve.GetKeyCount() == 0)
                    continue;
                // A first key of 2, a sample of 5 and a weight of 0.5 add 1.5.
                vector = vector + (curve.EvaluateClamp(time) - curve.GetKey(0).value) * w;
            }
            any = true;
        }
        if (!any)
            continue;
        if (bound.kind == kBindRotation)
            transform.SetLocalRotationWithoutNotification(NormalizeOrIdentity(rotation));
        else if (bound.kind == kBindPosition)
            transform.SetLocalPositionWithoutNotification(vector);
        else
        {
            transform.SetLocalScaleWithoutNotification(vector);
            transform.RecalculateScaleKind();
        }
    }
}
