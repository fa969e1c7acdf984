// Playback control of the Animation component: play, cross-fade, blend,
// queue and stop its states, and the update the manager runs every frame (or
// fixed step): layer sync, state times, queued starts, the last sample of the
// states that stopped, the sample.
//
// Sections: messages; looking up; playing; queueing; stopping; layer sync;
// the update; state removal.

#include <algorithm>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Messages ------------------------------------------------------------------------------------
namespace
{
void LogNotFound(const Animation& animation, const std::string& name)
{
    ErrorStringObject(Format("The animation state %s could not be played because it couldn't be found!\nPlease attach an "
                             "animation clip with the name '%s' or call this function only for existing animations.",
                             name.c_str(), name.c_str()),
                      animation.GetInstanceID());
}

void LogNotAttached(const Animation& animation, const AnimationState& state)
{
    ErrorStringObject(Format("The animation state %s could not be played because it is not attached to the animation "
                             "component!\nYou have to provide an animation state that is attached to the same "
                             "animation component.",
                             state.GetName().c_str()),
                      animation.GetInstanceID());
}

double CloneStartTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

// RemainingTime treats the other wrap modes as endless, so a queued entry waits until such a state
// is stopped.
bool EndsByItself(int wrapMode) { return wrapMode == kWrapDefault || wrapMode == kWrapOnce; }
} // namespace

// ---- Looking up ----------------------------------------------------------------------------------
// A state marked for deletion is gone for every lookup.
AnimationState* Animation::FindState(const std::string& name)
{
    // The list is brought up to date before the search. A queued clone has a longer name than its
    // source, so the source's name finds the source.
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name && !state->HasFlag(AnimationState::kDestroy))
            return state;
    return nullptr;
}

// Compares addresses, so an equal name or clip on another component's state does not count.
bool Animation::OwnsState(const AnimationState& state) const
{
    return std::find(m_States.begin(), m_States.end(), &state) != m_States.end();
}

// ---- Playing -------------------------------------------------------------------------------------
bool Animation::Play(const std::string& name, int mode)
{
    // The result is true even when the name is unknown; that case is only logged further down.
    if (mode == kPlayQueued)
        QueueCrossFade(name, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFade(name, 0.0f, mode);
    return true;
}

void Animation::PlayState(AnimationState& state, int mode)
{
    if (mode == kPlayQueued)
        QueueCrossFadeState(state, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFadeState(state, 0.0f, mode, true);
}

bool Animation::PlayDefaultAnimation(int mode)
{
    // Having no default clip is an ordinary case and returns false silently; a clip without a
    // state is logged.
    AnimationClip* clip = m_Animation.Resolve();
    if (clip == nullptr)
        return false;
    AnimationState* state = GetStateForClip(clip);
    if (state == nullptr)
    {
        LogString("Default clip could not be found in attached animations list.");
        return false;
    }
    PlayState(*state, mode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int mode)
{
    if (AnimationState* state = FindState(name))
        CrossFadeState(*state, fadeLength, mode, true);
    else
        LogNotFound(*this, name);
}

// Brings the target to weight 1 and the states around it to 0, over fadeLength or at once if that
// is not above the threshold. kStopAll reaches every layer, other modes only the target's. The
// same loop finds out whether the target belongs to this component, so the others have already
// been faded or stopped when a foreign target is logged.
void Animation::CrossFadeState(AnimationState& target, float fadeLength, int mode, bool dropQueued)
{
    const bool fade = fadeLength > AnimationState::kFadeThreshold;
    const int layer = target.GetLayer();
    bool attached = false;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        AnimationState& state = *m_States[i];
        if (mode != kStopAll && state.GetLayer() != layer)
            continue;
        if (&state == &target)
        {
            attached = true;
            state.SetEnabled(true);
            if (fade)
                state.SetWeightTarget(1.0f, fadeLength, false);
            else
                state.SetWeightTargetImmediate(1.0f, false);
            state.SetFadeOutLength(fadeLength);
        }
        else if (fade)
            state.SetWeightTarget(0.0f, fadeLength, true);
        else
        {
            state.Stop();
            state.SetWeightTargetImmediate(0.0f, false);
        }
    }
    // A new start cancels what was waiting on the same layers. ProcessQueue passes false here, so
    // that starting one entry keeps the entries behind it and leaves its own walk over m_Queue
    // valid.
    if (dropQueued)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* clone = m_Queue[i].state;
            if (mode != kStopAll && clone->GetLayer() != layer)
            {
                ++i;
                continue;
            }
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            clone->Stop();
            // The clone is only marked, because this may run inside an update that still holds the
            // state. The next outermost update that reaches it deletes it.
            clone->SetFlag(AnimationState::kQueuedClone | AnimationState::kDestroy, true);
        }
    }
    if (!attached)
        LogNotAttached(*this, target);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = FindState(name))
        BlendState(*state, targetWeight, fadeLength);
    else
        LogNotFound(*this, name);
}

void Animation::BlendState(AnimationState& state, float targetWeight, float fadeLength)
{
    // Unlike a cross-fade, a blend leaves the other states alone, so ownership is checked before
    // anything changes.
    if (!OwnsState(state))
    {
        LogNotAttached(*this, state);
        return;
    }
    state.SetEnabled(true);
    state.SetWeightTarget(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

// ---- Queueing ------------------------------------------------------------------------------------
AnimationState* Animation::QueueCrossFade(const std::string& name, float fadeLength, int queueMode, int mode)
{
    AnimationState* state = FindState(name);
    if (state == nullptr)
    {
        LogNotFound(*this, name);
        return nullptr;
    }
    return QueueCrossFadeState(*state, fadeLength, queueMode, mode);
}

// The clone lets a state be queued behind itself: the source plays on with its own time and weight
// while the copy waits. With kCompleteOthers the copy goes into m_Queue; otherwise it starts now,
// and since it is not in the queue, dropping queued entries cannot hit it. The returned state
// stays owned by m_States.
AnimationState* Animation::QueueCrossFadeState(AnimationState& state, float fadeLength, int queueMode, int mode)
{
    AnimationState* clone = CloneState(state);
    if (clone == nullptr)
    {
        LogNotAttached(*this, state);
        return nullptr;
    }
    clone->SetFlag(AnimationState::kQueuedClone, true);
    if (queueMode == kCompleteOthers)
        m_Queue.push_back(QueuedAnimation{mode, queueMode, fadeLength, clone});
    else
        CrossFadeState(*clone, fadeLength, mode, true);
    return clone;
}

AnimationState* Animation::CloneState(AnimationState& source)
{
    if (!OwnsState(source))
        return nullptr;
    AnimationState* clone = new AnimationState();
    // A clone of "Walk" is named "Walk - Queued Clone" and has "Walk" as its parent name, which is
    // what StopByName and IsPlaying compare for clones.
    clone->Init(source.GetName() + " - Queued Clone", source.GetClip(), CloneStartTime(), source.GetWrapMode(), true);
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    clone->ShareCurvesFrom(source);
    m_States.push_back(clone);
    // The list has grown, so what was derived from the states' layers is out of date.
    m_DirtyFlags |= kLayersDirtyMask;
    return clone;
}

// ---- Stopping ------------------------------------------------------------------------------------
void Animation::Stop()
{
    for (size_t i = 0; i < m_States.size(); ++i)
        m_States[i]->Stop();
    m_Queue.clear();
}

void Animation::StopByName(const std::string& name)
{
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        AnimationState& state = *m_States[i];
        // A clone answers to its parent's name: stopping "Walk" also stops the queued copies of
        // "Walk" that are already playing.
        const bool clone = state.HasFlag(AnimationState::kIsClone);
        if ((!clone && state.GetName() == name) || (clone && state.GetParentName() == name))
            state.Stop();
    }
    // Entries still waiting go too, or the animation would start again after it was stopped.
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [&](const QueuedAnimation& entry) { return entry.state->GetParentName() == name; }),
                  m_Queue.end());
}

void Animation::Rewind()
{
    for (size_t i = 0; i < m_States.size(); ++i)
        m_States[i]->SetTime(0.0f);
}

void Animation::RewindByName(const std::string& name)
{
    // Returns before FindState, which would build the states just to rewind them.
    if (m_States.empty())
        return;
    if (AnimationState* state = FindState(name))
        state->SetTime(0.0f);
}

bool Animation::IsPlaying(const std::string& name)
{
    BuildAnimationStates();
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        // A running clone counts as its source, so "Walk" is playing while only its queued copy
        // runs.
        const bool clone = state->HasFlag(AnimationState::kIsClone);
        if ((!clone && state->GetName() == name) || (clone && state->GetParentName() == name))
            return true;
    }
    return false;
}

bool Animation::GetIsPlaying() const
{
    for (const AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

// ---- Layer sync ----------------------------------------------------------------------------------
void Animation::SyncLayer(int layer)
{
    // m_SyncedLayers stays sorted and without duplicates, so each layer is synced once per update.
    const auto at = std::lower_bound(m_SyncedLayers.begin(), m_SyncedLayers.end(), layer);
    if (at == m_SyncedLayers.end() || *at != layer)
        m_SyncedLayers.insert(at, layer);
}

// States of a clip of length 0 have no normalised time: they take no part
// (they would divide by 0 and spread NaN into every state of the layer).
void Animation::SyncLayerTime(int layer)
{
    // Brings the layer's enabled states to one shared phase: speeds and times are divided by clip
    // length, averaged by weight and scaled back to each length. For lengths 1 and 2, weights 0.75
    // and 0.25, speeds 1 and times 0.5 and 0.4, the average time is 0.375 + 0.05 = 0.425, giving
    // times 0.425 and 0.85. The average speed is 0.875, giving speeds 0.875 and 1.75.
    float total = 0.0f;
    float averageSpeed = 0.0f;
    float averageTime = 0.0f;
    for (const AnimationState* state : m_States)
    {
        const float length = state->GetClipRange().second;
        if (!state->IsEnabled() || state->GetLayer() != layer || !(length > 0.0f))
            continue;
        // A negative weight would pull the average out of range or cancel the total, so it counts
        // as 0.
        const float weight = std::max(0.0f, state->GetWeight());
        total += weight;
        averageSpeed += weight * state->GetSpeed() / length;
        averageTime += weight * static_cast<float>(state->GetTime()) / length;
    }
    // With almost no weight there is no meaningful average and the division would blow up, so the
    // states keep their own times.
    if (total <= AnimationState::kNoFadeThreshold)
        return;
    for (AnimationState* state : m_States)
    {
        const float length = state->GetClipRange().second;
        if (!state->IsEnabled() || state->GetLayer() != layer || !(length > 0.0f))
            continue;
        state->SetSyncedSpeed(length * averageSpeed / total);
        state->SetTime(length * averageTime / total);
    }
}

// ---- The update ----------------------------------------------------------------------------------
namespace
{
// The longest time left of the enabled states of the layer (all layers for
// layer < 0); infinite when one of them plays on by itself.
float RemainingTime(const Animation::AnimationStates& states, int layer, bool allLayers)
{
    // Stays 0 when no state counts, so an entry queued on an idle layer starts at the next update.
    float remaining = 0.0f;
    for (const AnimationState* state : states)
    {
        // allLayers alone widens the search; the sign of layer is not looked at.
        if (!state->IsEnabled() || (!allLayers && state->GetLayer() != layer))
            continue;
        if (!EndsByItself(state->GetWrapMode()))
            return std::numeric_limits<float>::infinity();
        remaining = std::max(remaining, state->GetClipRange().second - static_cast<float>(state->GetTime()));
    }
    return remaining;
}
} // namespace

// True when an entry started. The remaining times are asked afresh for each
// entry, which is what a cache reset after every start would give.
bool Animation::ProcessQueue()
{
    bool started = false;
    for (size_t i = 0; i < m_Queue.size();)
    {
        const QueuedAnimation entry = m_Queue[i];
        const bool all = entry.playMode == kStopAll;
        const float remaining = RemainingTime(m_States, entry.state->GetLayer(), all);
        // The entry starts early enough for its fade to end with the playing clip: at time 1.8 of
        // a clip ending at 2, about 0.2 is left, so a fade of 0.3 starts now, while a fade of 0
        // waits for the end.
        if (entry.fadeLength >= remaining)
        {
            // The entry was copied above because it is erased before the start. Its state then
            // counts as playing, so a second entry on the layer normally waits for that clip in
            // turn.
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            CrossFadeState(*entry.state, entry.fadeLength, entry.playMode, false);
            started = true;
        }
        else
            ++i;
    }
    return started;
}

void Animation::Update(double globalTime)
{
    // Handlers called from the states' event passes may remove clips: the
    // states they delete are only marked while this walk runs. A handler may
    // also start an update of its own (a culling change that makes the
    // component visible poses it at once): only the outermost walk deletes,
    // since the walks around it still hold the states they are in.
    const bool outermost = m_UpdateDepth == 0;
    ++m_UpdateDepth;
    // Layers are aligned before the walk, so each state advances from its synced time.
    for (size_t i = 0; i < m_SyncedLayers.size(); ++i)
        SyncLayerTime(m_SyncedLayers[i]);
    bool sampleDue = false;
    std::vector<AnimationState*> stopped;
    // Walks by index and reads the size each round, because a handler may queue an animation and
    // so add a clone to m_States, which would invalidate iterators.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        // UpdateTime runs only when AdvanceWithinClip returns false, and its true result means the
        // state stopped. The deletion flag is tested last because a handler called from UpdateTime
        // may just have set it.
        if (state->IsEnabled() && !state->AdvanceWithinClip(globalTime) && state->UpdateTime(globalTime, *this) &&
            !state->HasFlag(AnimationState::kDestroy))
            stopped.push_back(state);
        sampleDue = sampleDue || state->IsContributing();
        m_DirtyFlags |= static_cast<int>(state->TakeDirtyMask());
        if (outermost && state->HasFlag(AnimationState::kDestroy))
        {
            // A handler's sample may have sorted the list meanwhile: the state
            // leaves from where it stands now, not from where the walk found it.
            m_States.erase(std::find(m_States.begin(), m_States.end(), state));
            // After a sort the walk can meet a state a second time, when it may already be in this
            // list; it must leave before it is deleted.
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            DropQueueEntriesOf(state);
            delete state;
            m_DirtyFlags |= kLayersDirtyMask;
            m_ActiveStateCount = 0;
            // i stays put, since the erase moved the following states down by one.
            continue;
        }
        ++i;
    }
    // Runs after the walk, so the remaining times reflect this update, and before the sample, so
    // that a started state shows in the same update.
    if (!m_Queue.empty() && ProcessQueue())
        sampleDue = true;
    if (!stopped.empty())
    {
        // A state that has just stopped would no longer take part in the pose. All of them are
        // prepared, sampled together once and then restored, so their end pose is applied.
        for (AnimationState* state : stopped)
            state->PrepareFinalSample();
        SampleInternal();
        for (AnimationState* state : stopped)
            state->RestoreAfterFinalSample();
    }
    else if (sampleDue)
        SampleInternal();
    // Lowered only after the restore: until then DeleteState just marks states, which keeps the
    // pointers in `stopped` valid.
    --m_UpdateDepth;
}

// ---- State removal -------------------------------------------------------------------------------
void Animation::DropQueueEntriesOf(const AnimationState* state)
{
    // Queue entries hold plain pointers to states, so they have to go before the state is deleted.
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [&](const QueuedAnimation& entry) { return entry.state == state; }),
                  m_Queue.end());
}

// Inside an update the state is stopped and flagged, and lookups by name no longer find it; the
// outermost walk frees it later. Outside an update it is freed here, so the caller's pointer is
// dead on return.
void Animation::DeleteState(AnimationState* state)
{
    DropQueueEntriesOf(state);
    // Clones share their source's curve slots until the next binding.
    m_DirtyFlags |= kRebindDirtyMask;
    if (m_UpdateDepth > 0)
    {
        state->Stop();
        state->SetFlag(AnimationState::kDestroy, true);
        return;
    }
    m_States.erase(std::remove(m_States.begin(), m_States.end(), state), m_States.end());
    delete state;
    // The same reset as in Update's removal: the list has changed, so the active count and the
    // layer order must be worked out again.
    m_ActiveStateCount = 0;
    m_DirtyFlags |= kLayersDirtyMask;
}
