#include "Runtime/Input/InputState.h"

#include <cmath>

void KeyBitArray::Set(int code, bool down)
{
    if (!IsKeyCode(code))
        return;
    const uint32_t bit = 1u << (code % 32);
    if (down)
        m_Words[code / 32] |= bit;
    else
        m_Words[code / 32] &= ~bit;
}

void KeyBitArray::Clear()
{
    for (uint32_t& word : m_Words)
        word = 0;
}

float InputState::GetAxis(const std::string& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.name == name && std::fabs(axis.value) > std::fabs(result))
            result = axis.value;
    }
    return result;
}

namespace
{
bool IsVisible(const TouchSlot& slot, uint32_t frame)
{
    return slot.inUse && slot.frameStamp == frame;
}
}

int InputState::GetTouchCount() const
{
    int count = 0;
    for (const TouchSlot& slot : m_TouchSlots)
        count += IsVisible(slot, m_PreviousInputFrame) ? 1 : 0;
    return count;
}

bool InputState::GetTouch(int index, TouchRecord& touch) const
{
    for (const TouchSlot& slot : m_TouchSlots)
    {
        if (!IsVisible(slot, m_PreviousInputFrame))
            continue;
        if (index-- == 0)
        {
            touch = slot.touch;
            return true;
        }
    }
    return false;
}

void InputState::Clear()
{
    *this = InputState();
}

InputState& GetInputState()
{
    static InputState state;
    return state;
}
