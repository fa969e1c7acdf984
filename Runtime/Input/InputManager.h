#pragma once
// InputManager: the engine's input state, the global manager in slot 1 (from
// "mainData"): the three key bit sets (held, pressed this frame, released
// this frame), the mouse position and movement, the joystick values, the
// typed and composed text, the configured axes, and the flags the loop and
// the shell read (text field has focus, quit requested). The touch-driven
// mouse emulation sets the mouse keys (323 to 325) and the mouse values;
// scripts read them through the input bindings.
//
// Sections: the manager; access; transfer.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/InputState.h"
#include "Runtime/Math/Vector3.h"

enum : int
{
    kJoystickArrayCount = 12,
    kJoystickAxisCount = 20,
};

// ---- The manager -------------------------------------------------------------------------------
class InputManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(InputManager, kInputManagerClassID, GlobalGameManager)
public:
    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override {}

    DECLARE_OBJECT_SERIALIZE()

    void CheckConsistency() override;
    // The default axes, no typed text.
    void Reset() override;

    // A key going down sets its pressed-this-frame bit, going up its released one.
    void SetKeyState(int key, bool down);
    // Held or pressed this frame.
    bool GetKey(int key) const { return m_State.m_KeyHeld.Get(key) || m_State.m_KeyDownThisFrame.Get(key); }
    bool GetKeyDown(int key) const { return m_State.m_KeyDownThisFrame.Get(key); }
    bool GetKeyUp(int key) const { return m_State.m_KeyUpThisFrame.Get(key); }

    // Once per frame at the loop's input step: joysticks merged, axes updated.
    void ProcessInput();
    // The same with the given frame time (tests, benchmarks).
    void ProcessInput(float dt);
    // End of frame: this frame's bits, the mouse delta and the typed text cleared.
    void InputEndFrame();
    // Every axis, key, joystick value and the mouse delta back to zero.
    void ResetInputAxes();

    // The value of largest magnitude among the axes with that name; 0 for none.
    float GetAxis(const std::string& name) const;
    // 0 for a joystick or axis outside the arrays.
    float GetJoystickPosition(int joystick, int axis) const;
    void SetJoystickPosition(int joystick, int axis, float value);

    const Vector3f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const Vector3f& delta) { m_MouseDelta = delta; }
    const Vector2f& GetMousePosition() const { return m_State.m_MousePosition; }
    void SetMousePosition(const Vector2f& position) { m_State.m_MousePosition = position; }

    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool input) { m_TextFieldInput = input; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    void SetQuitRequested(bool requested) { m_QuitRequested = requested; }

    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    InputState& GetState() { return m_State; }
    const InputState& GetState() const { return m_State; }

    std::vector<InputAxis> m_Axes;

private:
    InputState m_State;
    Vector3f m_MouseDelta;
    std::vector<std::vector<float>> m_Joysticks;
    std::string m_InputString;
    bool m_TextFieldInput = false;
    bool m_QuitRequested = false;
};

DECLARE_CLASS_ENTRY(InputManager)

// The fifteen default axes, in order, appended to axes.
void MakeDefaultInputAxes(std::vector<InputAxis>& axes);

// ---- Access --------------------------------------------------------------------------------------
InputManager* GetInputManagerPtr();
InputManager& GetInputManager();

// ---- Transfer --------------------------------------------------------------------------------------
template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Axes", m_Axes);
}
