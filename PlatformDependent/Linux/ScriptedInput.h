#pragma once
// Plays a scripted input file's steps into the running engine between
// frames, where the platform's input would arrive: touches (and presses, as
// finger 0) go to the listener as the GL view's touch events, with the
// fingers still touching as the event's whole set; typing, done and cancel
// go to the listener's on-screen keyboard, and the life-cycle and message
// steps to the shell that listens for them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PlatformDependent/Linux/ScriptedInputFile.h"
#include "Runtime/Input/TouchTable.h"

// The app shell's side of the life-cycle and message steps.
class ScriptedInputListener
{
public:
    virtual ~ScriptedInputListener() = default;
    // ResignActive to Terminate.
    virtual void ApplicationEvent(ScriptedInputKind kind) = 0;
    virtual void SendMessageStep(const ScriptedInputStep& step) = 0;
    // The device turned to 1 to 4.
    virtual void DeviceOrientationStep(int orientation) = 0;
    // A key of the code pressed (down) or released.
    virtual void KeyStep(int keyCode, bool down) = 0;
    // keyboard-text (the open keyboard's whole text), keyboard-done or keyboard-cancel.
    virtual void KeyboardStep(ScriptedInputKind kind, const std::string& text) = 0;
    // One touch event of the GL view: the changed touches and all touches.
    virtual void TouchesChanged(const PlatformTouch* changed, int changedCount, const std::uintptr_t* all,
                                int allCount) = 0;
};

enum : int { kScriptedFingerCount = 16 };

class ScriptedInput
{
public:
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<ScriptedInputStep> steps) : m_Steps(std::move(steps)) {}

    // Null drops those steps.
    void SetListener(ScriptedInputListener* listener) { m_Listener = listener; }

    // Every step not yet played whose frame is at most this one, in file
    // order.
    void PlayStepsDue(int frame);
    bool IsFinished() const { return m_Next == m_Steps.size(); }

private:
    void PlayStep(const ScriptedInputStep& step);
    void PlayTouch(int finger, TouchPhase phase, float x, float y);

    std::vector<ScriptedInputStep> m_Steps;
    bool m_FingerDown[kScriptedFingerCount] = {};
    Vector2f m_LastLocation[kScriptedFingerCount];
    size_t m_Next = 0;
    ScriptedInputListener* m_Listener = nullptr;
};
