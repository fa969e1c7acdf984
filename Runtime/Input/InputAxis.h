#pragma once
// InputAxis: one named virtual input ("Horizontal", "Fire1"...) that turns
// keys, mouse movement or a joystick axis into a smoothed value; the input
// manager updates every axis once per frame. Stored with its buttons as key
// names, so that a stored name the table does not know reads as no key.
//
// Sections: the axis; the presets; transfer.

#include <cstdint>
#include <string>

#include "Runtime/Input/KeyNames.h"

class InputManager;

enum InputAxisType : std::int32_t
{
    kAxisKeyOrMouseButton = 0,
    kAxisMouseMovement = 1,
    kAxisJoystick = 2,
};

// ---- The axis --------------------------------------------------------------------------------
class InputAxis
{
public:
    virtual ~InputAxis() = default;

    // One frame of dt seconds, reading the manager's keys, mouse and joysticks.
    virtual void Update(const InputManager& input, float dt);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    std::int32_t positiveButton = 0;
    std::int32_t negativeButton = 0;
    std::int32_t altPositiveButton = 0;
    std::int32_t altNegativeButton = 0;
    std::int32_t joyNum = 0;
    std::int32_t type = kAxisKeyOrMouseButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    std::int32_t axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void UpdateKeys(const InputManager& input, float dt);
    void ApplyGravity(float dt);
};

// ---- The presets -----------------------------------------------------------------------------
InputAxis MakeKeysAxis(const std::string& name, int positive, int negative, int altPositive, int altNegative);
InputAxis MakeButtonAxis(const std::string& name, int positive, int altPositive);
InputAxis MakeMouseAxis(const std::string& name, int axis);
InputAxis MakeJoystickAxis(const std::string& name, int axis);

// ---- Transfer --------------------------------------------------------------------------------
namespace InputAxisDetail
{
// Writing stores the code's name; reading turns the stored name into a code.
template <class TransferFunction>
void TransferButton(TransferFunction& transfer, const char* name, std::int32_t& code)
{
    std::string keyName;
    if (!transfer.IsReading())
        keyName = KeyCodeToName(code);
    transfer.Transfer(name, keyName);
    if (transfer.IsReading())
        code = KeyNameToCode(keyName);
}
} // namespace InputAxisDetail

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.Transfer("m_Name", m_Name);
    transfer.Transfer("descriptiveName", descriptiveName);
    transfer.Transfer("descriptiveNegativeName", descriptiveNegativeName);
    InputAxisDetail::TransferButton(transfer, "negativeButton", negativeButton);
    InputAxisDetail::TransferButton(transfer, "positiveButton", positiveButton);
    InputAxisDetail::TransferButton(transfer, "altNegativeButton", altNegativeButton);
    InputAxisDetail::TransferButton(transfer, "altPositiveButton", altPositiveButton);
    transfer.Transfer("gravity", gravity);
    transfer.Transfer("dead", dead);
    transfer.Transfer("sensitivity", sensitivity);
    transfer.Transfer("snap", snap);
    transfer.Transfer("invert", invert);
    transfer.Align();
    transfer.Transfer("type", type);
    transfer.Transfer("axis", axis);
    transfer.Transfer("joyNum", joyNum);
}
