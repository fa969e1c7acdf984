// The input family (OvanaEngine.Input, all static): keys, mouse buttons and
// position, axes, touches and the composition state of the current input
// frame.
//
// Sections: keys; mouse; axes and text; touches; the table.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
// ---- Keys --------------------------------------------------------------------------------------
const int kNoKey = 0;

// False for the empty key code; raises for a code outside the arrays.
bool IsValidKeyCode(int key)
{
    if (key == kNoKey)
        return false;
    if (key < 1 || key >= kKeyCodeCount)
    {
        RaiseOvanaException("Invalid KeyCode enum.");
        return false;
    }
    return true;
}

MonoBoolean Input_GetKeyInt(int key)
{
    const InputState& input = GetInputState();
    return IsValidKeyCode(key) && (input.m_KeyHeld.Get(key) || input.m_KeyDownThisFrame.Get(key));
}

MonoBoolean Input_GetKeyDownInt(int key)
{
    return IsValidKeyCode(key) && GetInputState().m_KeyDownThisFrame.Get(key);
}

MonoBoolean Input_GetKeyUpInt(int key)
{
    return IsValidKeyCode(key) && GetInputState().m_KeyUpThisFrame.Get(key);
}

// ---- Mouse ----------------------------------------------------------------------------------------
// A button beyond the arrays (below 0 or above 246) is never down.
int MouseButtonKeyCode(int button)
{
    return button >= 0 && button < kMouseButtonCount ? kFirstMouseButtonKeyCode + button : -1;
}

MonoBoolean Input_GetMouseButton(int button)
{
    const InputState& input = GetInputState();
    const int key = MouseButtonKeyCode(button);
    return input.m_KeyHeld.Get(key) || input.m_KeyDownThisFrame.Get(key);
}

MonoBoolean Input_GetMouseButtonDown(int button)
{
    return GetInputState().m_KeyDownThisFrame.Get(MouseButtonKeyCode(button));
}

MonoBoolean Input_GetMouseButtonUp(int button)
{
    return GetInputState().m_KeyUpThisFrame.Get(MouseButtonKeyCode(button));
}

// Returned by value: the runtime's call follows the platform's convention
// for a three-float structure.
Vector3f Input_get_mousePosition()
{
    const Vector2f& mouse = GetInputState().m_MousePosition;
    return Vector3f(mouse.x, mouse.y, 0.0f);
}

// ---- Axes and text -----------------------------------------------------------------------------------
float Input_GetAxis(MonoString* axisName)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? input->GetAxis(ScriptingStringToUTF8(axisName)) : 0.0f;
}

MonoString* Input_get_compositionString()
{
    return CreateScriptingString(GetInputState().m_CompositionString);
}

void Input_INTERNAL_set_compositionCursorPos(const Vector2f* position)
{
    GetInputState().m_CompositionCursorPos = *position;
}

// ---- Touches ---------------------------------------------------------------------------------------------
int Input_get_touchCount()
{
    return GetTouchTable().GetTouchCount();
}

// The 32-byte record comes back through the caller's hidden result pointer,
// as the platform's convention has it for a structure of that size.
TouchRecord Input_GetTouch(int index)
{
    TouchRecord touch = {};
    const TouchTable& touches = GetTouchTable();
    if (index < 0 || index >= touches.GetTouchCount())
        RaiseOvanaException("Index out of bounds.");
    else if (!touches.GetTouch(index, touch))
        RaiseOvanaException("Internal error.");
    return touch;
}

// ---- The table -----------------------------------------------------------------------------------------------
const InternalCallEntry kInputCalls[] = {
    {"OvanaEngine.Input::GetKeyInt", InternalCall(&Input_GetKeyInt)},
    {"OvanaEngine.Input::GetKeyUpInt", InternalCall(&Input_GetKeyUpInt)},
    {"OvanaEngine.Input::GetKeyDownInt", InternalCall(&Input_GetKeyDownInt)},
    {"OvanaEngine.Input::GetAxis", InternalCall(&Input_GetAxis)},
    {"OvanaEngine.Input::GetMouseButton", InternalCall(&Input_GetMouseButton)},
    {"OvanaEngine.Input::GetMouseButtonDown", InternalCall(&Input_GetMouseButtonDown)},
    {"OvanaEngine.Input::GetMouseButtonUp", InternalCall(&Input_GetMouseButtonUp)},
    {"OvanaEngine.Input::get_mousePosition", InternalCall(&Input_get_mousePosition)},
    {"OvanaEngine.Input::GetTouch", InternalCall(&Input_GetTouch)},
    {"OvanaEngine.Input::get_touchCount", InternalCall(&Input_get_touchCount)},
    {"OvanaEngine.Input::get_compositionString", InternalCall(&Input_get_compositionString)},
    {"OvanaEngine.Input::INTERNAL_set_compositionCursorPos", InternalCall(&Input_INTERNAL_set_compositionCursorPos)},
};
}

const InternalCallFamily kInputInternalCalls = MakeInternalCallFamily("OvanaEngine.Input", kInputCalls);
