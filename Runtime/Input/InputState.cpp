/*
 * Writes and clears the packed key bits, 32 codes to a word.
 */
#include "Runtime/Input/InputState.h"


void KeyBitArray::Set(int code, bool down)
{
    if (!IsKeyCode(code))
        return;
    // Code 323 is bit 3 of word 10.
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

void InputState::Clear()
{
    *this = InputState();
}

