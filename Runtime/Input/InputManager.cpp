/*
 * Keeps the engine's input state and turns raw keys and joystick values into named axis values.
 * Key changes arrive through SetKeyState, which records the edges as well as the held state;
 * ProcessInput then merges the joysticks and updates the axes, which GetAxis reads by name.
 * InputEndFrame drops what belongs to one frame only, so it has to run after the frame's readers.
 * The free functions at the end find the manager through its slot and fall back to a separate
 * state while none is loaded.
 */
#include "Runtime/Input/InputManager.h"

#include <cmath>

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(InputManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(InputManager)

namespace
{
// The default axes as data: preset, name, key names, movement or joystick axis.
enum class Preset { kKeys, kButton, kMouse, kJoystick, kJoystickInverted };
struct DefaultAxisRow
{
    // Selects the Make function, and with it which of the columns below are read; the others are
    // ignored.
    Preset preset;
    const char* name;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    // Read for the mouse and joystick presets only.
    int axis;
};

// Names repeat on purpose: "Horizontal" has a key row and a joystick row, and GetAxis picks the
// stronger of the two.
const DefaultAxisRow kDefaultAxes[] = {
    {Preset::kKeys, "Horizontal", "right", "left", "d", "a", 0},
    {Preset::kKeys, "Vertical", "up", "down", "w", "s", 0},
    {Preset::kButton, "Fire1", "left ctrl", "", "mouse 0", "", 0},
    {Preset::kButton, "Fire2", "left alt", "", "mouse 1", "", 0},
    {Preset::kButton, "Fire3", "left cmd", "", "mouse 2", "", 0},
    {Preset::kButton, "Jump", "space", "", "", "", 0},
    {Preset::kMouse, "Mouse X", "", "", "", "", 0},
    {Preset::kMouse, "Mouse Y", "", "", "", "", 1},
    {Preset::kMouse, "Mouse ScrollWheel", "", "", "", "", 2},
    {Preset::kJoystick, "Horizontal", "", "", "", "", 0},
    {Preset::kJoystickInverted, "Vertical", "", "", "", "", 1},
    {Preset::kButton, "Fire1", "joystick button 0", "", "", "", 0},
    {Preset::kButton, "Fire2", "joystick button 1", "", "", "", 0},
    {Preset::kButton, "Fire3", "joystick button 2", "", "", "", 0},
    {Preset::kButton, "Jump", "joystick button 3", "", "", "", 0},
};

// Key names become codes here; an empty name becomes 0, which means no key.
InputAxis MakeAxis(const DefaultAxisRow& row)
{
    switch (row.preset)
    {
    case Preset::kKeys:
        return MakeKeysAxis(row.name, KeyNameToCode(row.positive), KeyNameToCode(row.negative),
                            KeyNameToCode(row.altPositive), KeyNameToCode(row.altNegative));
    case Preset::kButton:
        return MakeButtonAxis(row.name, KeyNameToCode(row.positive), KeyNameToCode(row.altPositive));
    case Preset::kMouse:
        return MakeMouseAxis(row.name, row.axis);
    case Preset::kJoystick:
        return MakeJoystickAxis(row.name, row.axis);
    // Shares its branch with default, so an unlisted preset would also give an inverted joystick
    // axis.
    case Preset::kJoystickInverted:
    default:
    {
        InputAxis axis = MakeJoystickAxis(row.name, row.axis);
        axis.invert = true;
        return axis;
    }
    }
}

// What the bindings read while no manager is loaded (tools, binding tests).
InputState gStateWithoutManager;
} // namespace

// Appends without clearing, so a caller that wants the defaults alone must empty the vector first.
void MakeDefaultInputAxes(std::vector<InputAxis>& axes)
{
    for (const DefaultAxisRow& row : kDefaultAxes)
        axes.push_back(MakeAxis(row));
}

// Joystick array 0 holds the merged values and arrays 1 to 11 the single joysticks, each with 20
// axes.
InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_MouseDelta(0.0f, 0.0f, 0.0f),
      m_Joysticks(kJoystickArrayCount, std::vector<float>(kJoystickAxisCount, 0.0f))
{
    MakeDefaultInputAxes(m_Axes);
}

void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    // Zeroes live values only; the axes' configuration stays.
    ResetInputAxes();
}

void InputManager::Reset()
{
    Super::Reset();
    // Without this the constructor's fifteen axes would stay and the list would grow to thirty.
    m_Axes.clear();
    m_InputString.clear();
    MakeDefaultInputAxes(m_Axes);
}

// Edges are found by comparing with the held bit. A key pressed and released within one frame ends
// with both edge bits set and the held bit clear, and GetKey still reports it for that frame.
void InputManager::SetKeyState(int key, bool down)
{
    if (down)
    {
        // A repeated down for a key already held sets no new edge; the test must come before the
        // held bit changes.
        if (!m_State.m_KeyHeld.Get(key))
            m_State.m_KeyDownThisFrame.Set(key, true);
        m_State.m_KeyHeld.Set(key, true);
    }
    else
    {
        // Releasing a key that is not held reports nothing.
        if (m_State.m_KeyHeld.Get(key))
            m_State.m_KeyUpThisFrame.Set(key, true);
        m_State.m_KeyHeld.Set(key, false);
    }
}

void InputManager::ProcessInput()
{
    // Without a time manager the axes are updated with a zero time step.
    const TimeManager* time = GetTimeManagerPtr();
    ProcessInput(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void InputManager::ProcessInput(float dt)
{
    // Array 0 is rebuilt on every pass, so a value written straight into it lasts only until here.
    std::vector<float>& merged = m_Joysticks[0];
    std::fill(merged.begin(), merged.end(), 0.0f);
    for (size_t i = 1; i < m_Joysticks.size(); ++i)
    {
        const std::vector<float>& joystick = m_Joysticks[i];
        const size_t count = std::min(merged.size(), joystick.size());
        // The larger magnitude wins with its sign: 0.5 and -0.8 merge to -0.8. On a tie the lower
        // joystick number stays.
        for (size_t k = 0; k < count; ++k)
            if (std::fabs(joystick[k]) > std::fabs(merged[k]))
                merged[k] = joystick[k];
    }
    // Runs after the merge, so that an axis reading array 0 through the manager gets this frame's
    // values.
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

void InputManager::InputEndFrame()
{
    // The held bits stay, since a key remains down across frames until SetKeyState releases it.
    m_State.m_KeyDownThisFrame.Clear();
    m_State.m_KeyUpThisFrame.Clear();
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
    m_InputString.clear();
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
    {
        axis.value = 0.0f;
        axis.rawValue = 0.0f;
    }
    // Held keys are dropped without a released edge. The next down report for such a key counts as
    // a new press.
    m_State.m_KeyHeld.Clear();
    m_State.m_KeyDownThisFrame.Clear();
    m_State.m_KeyUpThisFrame.Clear();
    for (std::vector<float>& joystick : m_Joysticks)
        std::fill(joystick.begin(), joystick.end(), 0.0f);
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
}

float InputManager::GetAxis(const std::string& name) const
{
    float best = 0.0f;
    // The comparison is strict, so between equal magnitudes the earlier axis wins: 1 from the keys
    // beats -1 from a later joystick row.
    for (const InputAxis& axis : m_Axes)
        if (axis.m_Name == name && std::fabs(axis.value) > std::fabs(best))
            best = axis.value;
    return best;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= static_cast<int>(m_Joysticks.size()))
        return 0.0f;
    const std::vector<float>& values = m_Joysticks[joystick];
    return axis >= 0 && axis < static_cast<int>(values.size()) ? values[axis] : 0.0f;
}

void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick >= 0 && joystick < static_cast<int>(m_Joysticks.size()) && axis >= 0 &&
        axis < static_cast<int>(m_Joysticks[joystick].size()))
        m_Joysticks[joystick][axis] = value;
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerFromSlot(kInputManager));
}

InputManager& GetInputManager()
{
    // The caller must know that a manager is loaded; otherwise use the pointer form.
    return *GetInputManagerPtr();
}

// The result depends on whether a manager is loaded at the time of the call, so fetch it again
// rather than keep the reference.
InputState& GetInputState()
{
    InputManager* manager = GetInputManagerPtr();
    return manager != nullptr ? manager->GetState() : gStateWithoutManager;
}
