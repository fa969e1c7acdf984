#pragma once
// Plays a scripted input file's steps into the running engine between
// frames, where the platform's touch input would: presses become the mouse
// events the touch emulation queues for the GUI (a mouse-up followed by a
// second one far off screen, so no control stays under the lifted finger),
// and typing sets the stand-in keyboard's text and done flag. Only the GUI
// hears the presses; the script Input's mouse keys stay as they are. The
// life-cycle and message steps go to the shell that listens for them.

#include <cstddef>
#include <utility>
#include <vector>

#include "PlatformDependent/Linux/ScriptedInputFile.h"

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
};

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
    std::vector<ScriptedInputStep> m_Steps;
    size_t m_Next = 0;
    ScriptedInputListener* m_Listener = nullptr;
};
