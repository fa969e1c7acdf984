#include "PlatformDependent/Linux/ScriptedInput.h"

#include <cfloat>

#include "PlatformDependent/Linux/StandInKeyboard.h"
#include "Runtime/IMGUI/GUIManager.h"

namespace
{
// A press as the touch emulation makes it: button 0, full pressure, one click.
NativeGUIEvent MouseEvent(GUIEventType type, float x, float y)
{
    NativeGUIEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.button = 0;
    event.pressure = 1.0f;
    event.clickCount = 1;
    return event;
}

void QueueGUIEvent(const NativeGUIEvent& event)
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->QueueEvent(event);
}

void PlayStep(const ScriptedInputStep& step, ScriptedInputListener* listener)
{
    switch (step.kind)
    {
    case ScriptedInputKind::MouseDown:
        QueueGUIEvent(MouseEvent(kGUIMouseDown, step.x, step.y));
        break;
    case ScriptedInputKind::MouseUp:
        QueueGUIEvent(MouseEvent(kGUIMouseUp, step.x, step.y));
        QueueGUIEvent(MouseEvent(kGUIMouseUp, FLT_MAX, FLT_MAX));
        break;
    case ScriptedInputKind::KeyboardText:
        GetStandInKeyboard().text = step.text;
        break;
    case ScriptedInputKind::KeyboardDone:
        GetStandInKeyboard().done = true;
        break;
    case ScriptedInputKind::SendMessage:
        if (listener != nullptr)
            listener->SendMessageStep(step);
        break;
    case ScriptedInputKind::DeviceOrientation:
        if (listener != nullptr)
            listener->DeviceOrientationStep(step.integer);
        break;
    default:
        if (listener != nullptr)
            listener->ApplicationEvent(step.kind);
        break;
    }
}
} // namespace

void ScriptedInput::PlayStepsDue(int frame)
{
    while (m_Next < m_Steps.size() && m_Steps[m_Next].frame <= frame)
        PlayStep(m_Steps[m_Next++], m_Listener);
}
