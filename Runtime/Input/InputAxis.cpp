/*
 * Advances an axis by one frame, from keys, mouse movement or a joystick according to its type.
 * Key axes build on the value left by the previous frame, moving it by sensitivity and gravity,
 * while mouse and joystick axes recompute it from the current reading. Inversion is undone before
 * the update and reapplied after it, so the stepping code can treat positive as the positive
 * button's direction.
 */
#include "Runtime/Input/InputAxis.h"

#include <algorithm>

#include "Runtime/Input/InputManager.h"

void InputAxis::Update(const InputManager& input, float dt)
{
    // The stored value is the inverted one; the update runs on the plain value.
    if (invert)
        value = -value;
    switch (type)
    {
    case kAxisKeyOrMouseButton:
        UpdateKeys(input, dt);
        break;
    case kAxisMouseMovement:
    {
        const Vector3f& delta = input.GetMouseDelta();
        // An axis number other than 0 or 1 reads z. The result is neither clamped nor scaled by
        // dt, since the delta is already one frame's movement.
        rawValue = axis == 0 ? delta.x : axis == 1 ? delta.y : delta.z;
        value = rawValue * sensitivity;
        break;
    }
    case kAxisJoystick:
    {
        rawValue = input.GetJoystickPosition(joyNum, axis);
        // Sensitivity applies before the dead zone, and the rest is rescaled so output starts from
        // 0 at its edge. With dead 0.19, a scaled 0.595 becomes 0.405 / 0.81 = 0.5.
        const float v = rawValue * sensitivity;
        if (v > 1.0f)
            value = 1.0f;
        else if (v < -1.0f)
            value = -1.0f;
        else if (v > -dead && v < dead)
            value = 0.0f;
        else if (v > 0.0f)
            value = (v - dead) / (1.0f - dead);
        else
            value = -((-v - dead) / (1.0f - dead));
        break;
    }
    default:
        break;
    }
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

void InputAxis::UpdateKeys(const InputManager& input, float dt)
{
    const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
    rawValue = 0.0f;
    // Opposing keys hold the smoothed value where it is, without gravity, while the raw value
    // reads 0.
    if (positive && negative)
        return;
    if (positive)
    {
        // Snapping spends this frame at 0; the climb begins on the next update.
        if (snap && value < 0.0f)
            value = 0.0f;
        else
        {
            // While still on the opposite side, gravity adds to the push. With both rates 3 and dt
            // 0.1, -0.5 goes to -0.2, then to 0.1.
            value += sensitivity * dt;
            if (value < 0.0f)
                value += gravity * dt;
        }
        value = std::min(value, 1.0f);
        rawValue = 1.0f;
    }
    else if (negative)
    {
        if (snap && value > 0.0f)
            value = 0.0f;
        else
        {
            value -= sensitivity * dt;
            if (value > 0.0f)
                value -= gravity * dt;
        }
        value = std::max(value, -1.0f);
        rawValue = -1.0f;
    }
    else
        ApplyGravity(dt);
}

void InputAxis::ApplyGravity(float dt)
{
    if (gravity == 0.0f)
        return;
    // Clamping at 0 stops a long frame from carrying the value past rest to the other sign.
    if (value > 0.0f)
        value = std::max(0.0f, value - gravity * dt);
    else if (value < 0.0f)
        value = std::min(0.0f, value + gravity * dt);
}

InputAxis MakeKeysAxis(const std::string& name, int positive, int negative, int altPositive, int altNegative)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.positiveButton = positive;
    axis.negativeButton = negative;
    axis.altPositiveButton = altPositive;
    axis.altNegativeButton = altNegative;
    axis.sensitivity = 3.0f;
    axis.gravity = 3.0f;
    axis.snap = true;
    return axis;
}

InputAxis MakeButtonAxis(const std::string& name, int positive, int altPositive)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.positiveButton = positive;
    axis.altPositiveButton = altPositive;
    // At this rate any frame of at least a millisecond covers the full range, so the value acts as
    // on or off.
    axis.sensitivity = 1000.0f;
    axis.gravity = 1000.0f;
    return axis;
}

InputAxis MakeMouseAxis(const std::string& name, int movementAxis)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.type = kAxisMouseMovement;
    axis.axis = movementAxis;
    axis.dead = 0.0f;
    axis.sensitivity = 0.1f;
    return axis;
}

InputAxis MakeJoystickAxis(const std::string& name, int joystickAxis)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.type = kAxisJoystick;
    axis.axis = joystickAxis;
    axis.gravity = 0.0f;
    axis.dead = 0.19f;
    axis.sensitivity = 1.0f;
    return axis;
}
