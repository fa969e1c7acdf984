/*
 * Keeps the playback state of one clip: an unbounded time, the wrapped time inside the clip, a
 * weight with its fade, and a cursor into the clip's events. UpdateTime advances the times, fires
 * the events passed on the way through FireEvents, then runs the fades and reports whether the
 * state stopped. Event handlers may change the state in mid-step; SetTime, for one, puts the
 * cursor back to searching, which FireEvents takes as a sign to break off. When a fade stops the
 * state, UpdateFade saves the wrapped time for the final sample.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: wrapping; set-up; time and speed; weight and fades; mixing
// transforms; curves; the per-frame update; events; the final sample.

namespace
{
const float kEndless = std::numeric_limits<float>::infinity();
// Lowers a negative quotient so that truncation rounds it down.
const float kBelowOne = 0.99999994f;

int Sign(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

// Index of the half-cycle of a ping-pong state that time lies in.
int HalfCycle(double time, float start, float length)
{
    if (!(length > 0.0f))
        return 0;
    double quotient = (time - start) / length;
    // Truncation rounds toward zero, so negative quotients are shifted first. With start 0 and
    // length 2, time -1 gives -0.5, then about -1.5, then half-cycle -1; time -2 gives -1, then
    // just above -2, and also -1.
    if (quotient < 0.0)
        quotient -= kBelowOne;
    // Converting NaN or a quotient beyond the int range would be undefined, so both give
    // half-cycle 0; the negated comparison is what catches NaN.
    if (!(std::fabs(quotient) < 2147483647.0))
        return 0;
    return static_cast<int>(quotient);
}

// Works in double so that a long-running loop keeps its precision; the caller must rule out a zero
// length. With start 1, length 2 and time 6, the offset 5 less two whole cycles gives 2.
double WrapLoopDouble(double time, float start, float length)
{
    const double offset = time - start;
    return offset - std::floor(offset / length) * length + start;
}
} // namespace

// ---- Wrapping -----------------------------------------------------------------------------------
float WrapTime(float time, const std::pair<float, float>& range, int wrapMode)
{
    const float start = range.first;
    const float stop = range.second;
    // The stop itself fails this test: at exactly stop a loop returns start, while once, clamp and
    // ping-pong return stop.
    if (time >= start && time < stop)
        return time;
    const float length = stop - start;
    switch (wrapMode)
    {
    case kWrapOnce:
    case kWrapClampForever:
        return time < start ? start : stop;
    case kWrapLoop:
        if (!(length > 0.0f))
            return start;
        return (time - start) - std::floor((time - start) / length) * length + start;
    case kWrapPingPong:
    {
        if (!(length > 0.0f))
            return start;
        // d is the distance from the turning point at stop within a cycle of two lengths. For
        // range 0 to 2, time 3.5 gives d = 1.5 and the result 0.5, on the way back.
        const float d = std::fabs((time - start) - std::floor((time - start) / (2.0f * length)) * 2.0f * length - length);
        return length - d + start;
    }
    // kWrapDefault lands here, so its time runs on beyond the range.
    default:
        return time;
    }
}

// ---- Set-up -------------------------------------------------------------------------------------
AnimationState::AnimationState() = default;

AnimationState::~AnimationState()
{
    if (m_ScriptHandle != 0)
    {
        ScriptingHost& host = GetScriptingHost();
        // The script wrapper can outlive this object, so its native pointer is cleared while the
        // handle still leads to it. The wrapper may also be gone already, and then only the handle
        // is freed.
        if (ScriptingObjectPtr wrapper = host.GetHandleTarget(m_ScriptHandle))
            host.ClearNativePointer(wrapper);
        host.FreeHandle(m_ScriptHandle);
        m_ScriptHandle = 0;
    }
    m_MixingTransforms.clear();
    ReleaseCurves();
    // OnClipChanged walks the clip's list of users and must not reach a destroyed state.
    m_ClipUserNode.RemoveFromList();
}

// Caches the range and whether there are events, so m_Clip must not be null and this has to run
// again whenever the clip's data changes.
void AnimationState::TakeClipRange()
{
    m_ClipRange = m_Clip->GetRange();
    SetFlag(kHasEvents, !m_Clip->GetEvents().empty());
}

// With a null clip the name and range keep their earlier values. SetWrapMode has to follow the
// assignments of range and speed, because it derives the stop time from both.
void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    SetFlag(kIsClone, isClone);
    if (clip != nullptr)
    {
        m_Clip = clip;
        TakeClipRange();
        clip->GetAnimationStates().push_back(m_ClipUserNode);
        m_Name = name;
    }
    m_BlendMode = kBlendModeBlend;
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = m_SyncedSpeed = 1.0f;
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kQueuedClone | kAutoFadeOutStarted | kDestroy);
    SetCursorState(kCursorSearch);
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = Wrap(0.0f);
    SetCursorState(kCursorSearch);
    m_DirtyMask = kDirtyBindings | kDirtySort;
}

// A null clip means that the users lose theirs: each drops its pointer and events flag, and the
// list is emptied only after the walk over it. Otherwise the cached range is refreshed. Either way
// the bindings are marked dirty.
void AnimationState::OnClipChanged(AnimationClip* changed, List<AnimationState>& users)
{
    for (List<AnimationState>::iterator it = users.begin(); it != users.end(); ++it)
    {
        AnimationState& state = *it->GetData();
        if (changed != nullptr)
            state.TakeClipRange();
        else
        {
            state.m_Clip = nullptr;
            state.SetFlag(kHasEvents, false);
        }
        state.m_DirtyMask |= kDirtyBindings;
    }
    if (changed == nullptr)
        users.clear();
}

// ---- Time and speed -----------------------------------------------------------------------------
void AnimationState::RecomputeStopTime()
{
    // Zero speed counts as forward. With range 0 to 2 and kWrapOnce, speed 1 stops at 2 and speed
    // -1 at 0; modes that repeat or hold get an infinite stop time.
    const bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = forward ? m_ClipRange.second : m_ClipRange.first;
    else
        m_StopTime = forward ? kEndless : -kEndless;
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = Wrap(time);
    // The old index belongs to the former time. When an event handler calls this, the searching
    // state also tells FireEvents that the time was moved.
    SetCursorState(kCursorSearch);
}

void AnimationState::SetSpeed(float speed)
{
    const int cursor = GetCursorState();
    if (cursor != kCursorParked)
    {
        // The index points at the next event in the direction of travel, so a change of sign makes
        // it useless; a mere change of pace keeps it.
        if (Sign(speed) != Sign(m_Speed))
            SetCursorState(kCursorSearch);
    }
    else if (speed != 0.0f)
    {
        // A parked state rests on an event that has already fired. Moving off steps the index past
        // it so that it does not fire twice: parked at event 2, a positive speed outside ping-pong
        // continues with event 3.
        int direction = Sign(speed);
        // In odd half-cycles a ping-pong state runs through the clip against the sign of its
        // speed.
        if (m_WrapMode == kWrapPingPong &&
            (HalfCycle(m_Time, m_ClipRange.first, m_ClipRange.second - m_ClipRange.first) & 1) != 0)
            direction = -direction;
        SetCursorState(kCursorValid);
        m_EventIndex += direction < 0 ? -1 : 1;
    }
    // Set after the sign comparison above, which needs the old speed, and before the stop time,
    // which needs the new one.
    m_Speed = m_SyncedSpeed = speed;
    RecomputeStopTime();
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = Wrap(static_cast<float>(m_Time));
    RecomputeStopTime();
}

void AnimationState::SetEnabled(bool enable)
{
    // Enabling a state that is already enabled must leave m_LastGlobalTime alone, or the time
    // since its last update would be lost.
    if (enable && !IsEnabled())
    {
        // The first update then advances by the time since enabling only.
        if (TimeManager* time = GetTimeManagerPtr())
            m_LastGlobalTime = time->GetCurTime();
    }
    SetFlag(kEnabled, enable);
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared below. The clone is only marked here, not deleted, so
    // callers can go on using the state after Stop returns.
    if (HasFlag(kEnabled) && HasFlag(kQueuedClone))
        m_Flags |= kDestroy;
    m_Flags &= ~(kEnabled | kFading | kStopWhenFaded);
    m_Time = 0.0;
    m_WrappedTime = Wrap(0.0f);
    SetCursorState(kCursorSearch);
}

// ---- Weight and fades ---------------------------------------------------------------------------
void AnimationState::SetWeightTarget(float target, float length, bool stopWhenFaded)
{
    // The speed is signed, in weight per second: from weight 1 to 0 over 0.5 seconds gives -2.
    // Lengths up to kFadeThreshold skip the division, which also covers zero.
    const float newSpeed = length > kFadeThreshold ? (target - m_Weight) / length : (target - m_Weight) * kImmediateFadeSpeed;
    const bool wasFading = HasFlag(kFading);
    m_Flags &= ~(kFading | kStopWhenFaded | kAutoFadeOutStarted);
    m_Flags |= kFading | (stopWhenFaded ? kStopWhenFaded : 0u);
    // A re-fade to the same target never slows a faster fade already running.
    const bool keepOld =
        wasFading && std::fabs(m_TargetWeight - target) < kNoFadeThreshold && std::fabs(m_FadeSpeed) > std::fabs(newSpeed);
    if (!keepOld)
        m_FadeSpeed = newSpeed;
    // A fade that starts at its target would have zero speed and never pass it, so UpdateFade
    // would never complete it and a requested stop would not happen.
    if (std::fabs(m_FadeSpeed) < kNoFadeThreshold)
        m_FadeSpeed = kImmediateFadeSpeed;
    m_TargetWeight = target;
}

// Clearing kFading keeps UpdateFading from applying the old fade speed and target to the new
// weight.
void AnimationState::SetWeightTargetImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kStopWhenFaded | kAutoFadeOutStarted);
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
}

// Returns true only if the finished fade also stopped the state; a fade that merely reaches its
// target returns false.
bool AnimationState::UpdateFade(float dt, bool completeNow)
{
    m_Weight += m_FadeSpeed * dt;
    // Completion means passing the target, not touching it. At speed -2 toward 0, weight 0.1 with
    // dt 0.1 becomes -0.1, which completes the fade and is set back to 0.
    const bool complete = completeNow || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                          (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!complete)
        return false;
    m_Weight = m_TargetWeight;
    const bool stop = HasFlag(kStopWhenFaded);
    m_Flags &= ~(kFading | kAutoFadeOutStarted);
    if (!stop)
        return false;
    // Stop rewinds the wrapped time, so the pose time is saved first for PrepareFinalSample.
    m_SavedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float dt)
{
    bool stopped = false;
    if (!HasFlag(kAutoFadeOutStarted) && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        // Measures how far the time has run into the closing fade. With stop 2, fade length 0.5
        // and time 1.75 the overshoot is 0.25; backward toward stop 0, time 0.25 gives the same.
        const double overshoot = m_Speed >= 0.0f ? m_Time - (m_StopTime - m_FadeOutLength)
                                                 : (m_StopTime + m_FadeOutLength) - m_Time;
        if (overshoot > 0.0)
        {
            SetWeightTarget(0.0f, m_FadeOutLength, true);
            // Has to follow SetWeightTarget, which clears this flag. While it is set, later
            // updates do not start the fade-out again.
            m_Flags |= kAutoFadeOutStarted;
            // A zero fade length completes at once, so the state stops as soon as it passes its
            // stop time.
            stopped = UpdateFade(static_cast<float>(overshoot), m_FadeOutLength == 0.0f);
        }
    }
    // If the call above stopped the state, kFading is already clear and its true result stands.
    if (HasFlag(kFading))
        stopped = UpdateFade(dt, false);
    return stopped;
}

// ---- Mixing transforms ------------------------------------------------------------------------------
void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
    // Entries hold instance IDs, not pointers, so none dangles when its transform is destroyed.
    m_MixingTransforms.emplace(transform.GetInstanceID(), recursive);
    m_DirtyMask |= kDirtyBindings;
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    // No entries means no restriction: the state then affects all transforms.
    if (m_MixingTransforms.empty())
        return true;
    // Walking up from the transform finds every entry that admits it; an
    // entry whose transform is gone can lie on no such path.
    for (const Transform* current = &transform; current != nullptr; current = current->GetParent())
    {
        // An entry admits its own transform, and descendants only if it was added as recursive.
        // With a non-recursive entry for a parent, the child is refused unless another entry
        // admits it.
        auto found = m_MixingTransforms.find(current->GetInstanceID());
        if (found != m_MixingTransforms.end() && (current == &transform || found->second))
            return true;
    }
    return false;
}

// ---- Curves -------------------------------------------------------------------------------------------
void AnimationState::AllocateCurves(int count)
{
    // Comes first because it reads kOwnsCurves to decide on freeing the old array, and then clears
    // the flag.
    ReleaseCurves();
    m_Flags |= kOwnsCurves;
    // The trailing parentheses set the pointers to null. A count of zero or less still allocates
    // one slot, while m_CurveCount keeps the value passed in.
    m_Curves = new const void*[count > 0 ? count : 1]();
    m_CurveCount = count;
}

void AnimationState::ReleaseCurves()
{
    // A borrowed array is only forgotten; its owner frees it.
    if (HasFlag(kOwnsCurves))
        delete[] m_Curves;
    m_Flags &= ~kOwnsCurves;
    m_Curves = nullptr;
    m_CurveCount = 0;
}

// Borrows the array without setting kOwnsCurves, so other must keep its curves allocated for as
// long as this state uses them.
void AnimationState::ShareCurvesFrom(AnimationState& other)
{
    ReleaseCurves();
    m_Curves = other.m_Curves;
    m_CurveCount = other.m_CurveCount;
}

// ---- The per-frame update ------------------------------------------------------------------------------
const std::vector<AnimationEvent>* AnimationState::Events() const
{
    return m_Clip != nullptr ? &m_Clip->GetEvents() : nullptr;
}

// Expects m_Time to be advanced already, m_WrappedTime still to hold the old position, and the
// clip length to be positive, which UpdateTime ensures.
void AnimationState::AdvancePingPong(double oldTime, bool forward, Animation& animation)
{
    const float start = m_ClipRange.first;
    const float length = m_ClipRange.second - m_ClipRange.first;
    const float time = static_cast<float>(m_Time);
    const float wrapped =
        start + length - std::fabs((time - start) - std::floor((time - start) / (2.0f * length)) * 2.0f * length - length);
    const int newHalf = HalfCycle(m_Time, start, length);
    const int oldHalf = HalfCycle(oldTime, start, length);
    const bool odd = (newHalf & 1) != 0;
    // Forward time runs backward through the clip in odd half-cycles, and backward time runs
    // forward there.
    const bool travelForward = forward != odd;
    // The unbounded time of a wrapped time in half-cycle h: start + h L plus
    // the way travelled, which runs from the stop back in odd half-cycles.
    auto base = [&](int half) { return static_cast<double>(start) + static_cast<double>(half) * length; };
    // The clip time at which a half-cycle begins. For range 0 to 2, half-cycle 1 has base 2 and
    // key base 2, so an event at 1.5 lies 0.5 into it, at unbounded time 2.5.
    auto keyBase = [&](int half) { return (half & 1) != 0 ? m_ClipRange.second : start; };
    const float before = m_WrappedTime;
    if (HasFlag(kHasEvents))
    {
        if (oldHalf == newHalf)
            FireEvents(wrapped, travelForward, animation, keyBase(newHalf), base(newHalf), odd);
        else
        {
            // The half-cycle next to the new one on the side the state came from. It is swept to
            // its turning point first, in the opposite clip direction, and then the new one is
            // swept from there.
            const int left = newHalf - (forward ? 1 : -1);
            const std::vector<AnimationEvent>* events = Events();
            const int count = events != nullptr ? static_cast<int>(events->size()) : 0;
            if (travelForward)
            {
                if (FireEvents(start, false, animation, keyBase(left), base(left), (left & 1) != 0) && count > 0)
                {
                    // An event exactly at the turning point has just fired in the first sweep, so
                    // the second starts one further.
                    m_EventIndex = (*events)[0].time == start ? 1 : 0;
                    SetCursorState(kCursorValid);
                    FireEvents(wrapped, true, animation, keyBase(newHalf), base(newHalf), odd);
                }
            }
            else if (FireEvents(m_ClipRange.second, true, animation, keyBase(left), base(left), (left & 1) != 0) &&
                     count > 0)
            {
                m_EventIndex = (*events)[count - 1].time == m_ClipRange.second ? count - 2 : count - 1;
                SetCursorState(kCursorValid);
                FireEvents(wrapped, false, animation, keyBase(newHalf), base(newHalf), odd);
            }
        }
    }
    if (m_WrappedTime == before)
        m_WrappedTime = wrapped;
}

// Returns true when a fade stopped the state during this step. Events fire before the fades run,
// so a handler's changes to speed or weight already count for them.
bool AnimationState::UpdateTime(double globalTime, Animation& animation)
{
    // When this reports the step as handled, the slower path with wrapping, events and fades is
    // skipped.
    if (AdvanceWithinClip(globalTime))
        return false;
    const float dt = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float delta = dt * m_SyncedSpeed;
    // At zero speed no time passes and no events fire, but the fades below still run.
    if (delta != 0.0f)
    {
        const double oldTime = m_Time;
        m_Time += delta;
        const float provisional = m_WrappedTime + delta;
        const bool forward = m_SyncedSpeed >= 0.0f;
        const float start = m_ClipRange.first;
        const float stop = m_ClipRange.second;
        const float length = stop - start;
        const bool events = HasFlag(kHasEvents);
        const float before = m_WrappedTime;
        float wrapped = provisional;
        int mode = m_WrapMode;
        // A clip of one key has no cycle to loop or reflect: it rests at its start.
        if ((mode == kWrapLoop || mode == kWrapPingPong) && !(length > 0.0f))
            mode = kWrapOnce;
        switch (mode)
        {
        case kWrapDefault:
            if (events)
                FireEvents(provisional, forward, animation, start, start, false);
            break;
        case kWrapOnce:
        case kWrapClampForever:
            // The wrapped time is clamped to the clip, while m_Time runs on so that UpdateFading
            // can measure the overshoot.
            wrapped = static_cast<float>(m_Time < start ? start : (m_Time > stop ? stop : m_Time));
            if (events)
                FireEvents(static_cast<float>(m_Time), forward, animation, start, start, false);
            break;
        case kWrapLoop:
            if (provisional >= stop)
            {
                wrapped = static_cast<float>(WrapLoopDouble(m_Time, start, length));
                // The unbounded time at which the cycle being left began. For range 0 to 2 and new
                // time 4.5, wrapped is 0.5 and base is 2, so an event at 1.5 belongs to time 3.5.
                const double base = m_Time - (wrapped - start) - length;
                if (events && FireEvents(stop, forward, animation, start, base, false))
                {
                    // The first sweep ended at stop, so the second restarts at the first event. It
                    // is skipped if a handler interrupted the first.
                    m_EventIndex = 0;
                    SetCursorState(kCursorValid);
                    FireEvents(wrapped, forward, animation, start, base + length, false);
                }
            }
            else if (provisional < start)
            {
                wrapped = static_cast<float>(WrapLoopDouble(m_Time, start, length));
                // Going backward, the cycle being left starts where the new one ends. For range 0
                // to 2 and new time 1.5, base is 2 and the new cycle begins at 0.
                const double base = m_Time + (stop - wrapped);
                if (events && FireEvents(start, forward, animation, start, base, false))
                {
                    const std::vector<AnimationEvent>* list = Events();
                    m_EventIndex = list != nullptr ? static_cast<int>(list->size()) - 1 : -1;
                    SetCursorState(kCursorValid);
                    FireEvents(wrapped, forward, animation, start, base - length, false);
                }
            }
            else if (events)
                FireEvents(provisional, forward, animation, start, m_Time - (provisional - start), false);
            break;
        case kWrapPingPong:
            AdvancePingPong(oldTime, forward, animation);
            // AdvancePingPong has stored the wrapped time itself, so the assignment after the
            // switch is bypassed.
            return UpdateFading(dt);
        default:
            ErrorString("Unknown wrapMode");
            break;
        }
        // A handler that moved the time keeps its own.
        if (m_WrappedTime == before)
            m_WrappedTime = wrapped;
    }
    return UpdateFading(dt);
}

// ---- Events -------------------------------------------------------------------------------------------
bool AnimationState::FireEvents(float toTime, bool forward, Animation& animation, float keyBase, double timeBase,
                                bool mirrored)
{
    // Returns true if the sweep reached toTime or had nothing to fire, and false if a handler
    // moved, stopped or reversed the state, in which case the caller must not sweep further.
    const std::vector<AnimationEvent>* events = Events();
    if (events == nullptr)
        return true;
    const float from = m_WrappedTime;
    const int count = static_cast<int>(events->size());
    if (GetCursorState() == kCursorSearch)
    {
        // Finds the nearest event at or beyond the current time in the direction of travel. The
        // comparison is inclusive, so an event exactly at the current time still fires.
        int found = -1;
        if (forward)
        {
            for (int i = 0; i < count && found < 0; ++i)
                if ((*events)[i].time >= from)
                    found = i;
        }
        else
        {
            for (int i = count - 1; i >= 0 && found < 0; --i)
                if ((*events)[i].time <= from)
                    found = i;
        }
        if (found >= 0)
        {
            m_EventIndex = found;
            SetCursorState(kCursorValid);
        }
        else
            SetCursorState(kCursorNotFound);
    }
    // Nothing lies ahead of the time in this direction; the kept index may
    // point behind it and must not fire.
    if (GetCursorState() == kCursorNotFound)
        return true;
    const float rememberedSpeed = m_SyncedSpeed;
    const float rememberedWrapped = m_WrappedTime;
    for (;;)
    {
        // A handler may have changed or destroyed the clip's events.
        events = Events();
        // The index is read afresh each time round. It may rest at -1 or one past the end after
        // the last event, which ends the sweep.
        const int i = m_EventIndex;
        if (events == nullptr || i < 0 || i >= static_cast<int>(events->size()))
            return true;
        const AnimationEvent& event = (*events)[i];
        if ((forward && event.time > toTime) || (!forward && event.time < toTime))
            return true;
        // Copied before the call, since the handler may change the event list and leave the
        // reference dangling.
        const float eventTime = event.time;
        FireAnimationEvent(event, *this, animation);
        if (GetCursorState() == kCursorSearch)
        {
            // An unchanged direction means that the cursor was reset by SetTime or Stop, and a
            // different wrapped time means that the handler moved it. Either way the handler's
            // values stand.
            if (Sign(m_SyncedSpeed) == Sign(rememberedSpeed) || m_WrappedTime != rememberedWrapped)
                return false;
            // Reversed or stopped where it stood: the state rests at the event.
            double offset = static_cast<double>(eventTime) - keyBase;
            if (mirrored)
                offset = -offset;
            // Converts the clip time of the event back to unbounded time. In a mirrored half-cycle
            // with both bases at 2, an event at 1.5 gives offset -0.5, negated to 0.5, and so time
            // 2.5.
            m_Time = timeBase + offset;
            m_WrappedTime = eventTime;
            if (m_SyncedSpeed == 0.0f)
                SetCursorState(kCursorParked);
            else
            {
                SetCursorState(kCursorValid);
                // The next event now lies on the other side of the one that just fired.
                m_EventIndex = forward ? i - 1 : i + 1;
            }
            return false;
        }
        m_EventIndex += forward ? 1 : -1;
    }
}

// ---- The final sample ------------------------------------------------------------------------------------
void AnimationState::PrepareFinalSample()
{
    // Brings back the time saved by UpdateFade, while the rewound time moves into the saved slot.
    // The state counts as enabled until RestoreAfterFinalSample, so the two calls must come as a
    // pair.
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = kFinalSampleWeight;
    m_Flags |= kEnabled;
}

void AnimationState::RestoreAfterFinalSample()
{
    // The second swap returns the rewound time, leaving the state stopped as UpdateFade left it.
    std::swap(m_WrappedTime, m_SavedWrappedTime);
    m_Weight = m_SavedWeight;
    m_Flags &= ~kEnabled;
}
