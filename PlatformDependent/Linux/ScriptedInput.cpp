/*
 * Replays parsed steps in their stored order and turns them into calls on the listener.
 * PlayStepsDue moves m_Next through m_Steps, PlayStep picks the call, and PlayTouch keeps the
 * finger state that a touch event needs. Without a listener the steps are still used up and the
 * finger state still changes.
 */
#include "PlatformDependent/Linux/ScriptedInput.h"

#include "Runtime/Input/RealtimeClock.h"

namespace
{
// Finger f's platform touch; never 0, which the table keeps for a free slot.
std::uintptr_t FingerIdentity(int finger)
{
    return static_cast<std::uintptr_t>(finger) + 1;
}
} // namespace

void ScriptedInput::PlayTouch(int finger, TouchPhase phase, float x, float y)
{
    PlatformTouch touch;
    touch.identity = FingerIdentity(finger);
    touch.phase = phase;
    touch.location = Vector2f(x, y);
    // A began touch has no earlier position, so it reports its own; the other phases report where
    // the finger's last step left it.
    touch.previousLocation = phase == kTouchBegan ? touch.location : m_LastLocation[finger];
    touch.tapCount = 1;
    touch.timestamp = GetRealtimeClock().GetTimeSinceStartup();
    m_LastLocation[finger] = touch.location;
    // The flag changes before the set is built, so an ended finger is in the changed touch but not
    // in all: with fingers 0 and 2 down, ending 2 sends identity 3 and all = {1}.
    if (phase == kTouchBegan)
        m_FingerDown[finger] = true;
    else if (IsFinishedPhase(phase))
        m_FingerDown[finger] = false;

    std::uintptr_t all[kScriptedFingerCount];
    int allCount = 0;
    for (int i = 0; i < kScriptedFingerCount; ++i)
        if (m_FingerDown[i])
            all[allCount++] = FingerIdentity(i);
    if (m_Listener != nullptr)
        m_Listener->TouchesChanged(&touch, 1, all, allCount);
}

void ScriptedInput::PlayStep(const ScriptedInputStep& step)
{
    switch (step.kind)
    {
    case ScriptedInputKind::MouseDown:
        PlayTouch(0, kTouchBegan, step.x, step.y);
        break;
    case ScriptedInputKind::MouseUp:
        PlayTouch(0, kTouchEnded, step.x, step.y);
        break;
    case ScriptedInputKind::Touch:
        // The cast relies on TouchPhase numbering its phases in the order of kTouchPhaseNames.
        PlayTouch(step.finger, static_cast<TouchPhase>(step.integer), step.x, step.y);
        break;
    case ScriptedInputKind::KeyboardText:
    case ScriptedInputKind::KeyboardDone:
    case ScriptedInputKind::KeyboardCancel:
        if (m_Listener != nullptr)
            m_Listener->KeyboardStep(step.kind, step.text);
        break;
    case ScriptedInputKind::SendMessage:
        if (m_Listener != nullptr)
            m_Listener->SendMessageStep(step);
        break;
    case ScriptedInputKind::DeviceOrientation:
        if (m_Listener != nullptr)
            m_Listener->DeviceOrientationStep(step.integer);
        break;
    case ScriptedInputKind::KeyDown:
    case ScriptedInputKind::KeyUp:
        if (m_Listener != nullptr)
            m_Listener->KeyStep(step.integer, step.kind == ScriptedInputKind::KeyDown);
        break;
    default:
        if (m_Listener != nullptr)
            m_Listener->ApplicationEvent(step.kind);
        break;
    }
}

void ScriptedInput::PlayStepsDue(int frame)
{
    // Steps are sorted by frame, so the first later one ends the loop; a jump from frame 3 to 6
    // plays the steps of 4, 5 and 6 together.
    while (m_Next < m_Steps.size() && m_Steps[m_Next].frame <= frame)
        PlayStep(m_Steps[m_Next++]);
}
