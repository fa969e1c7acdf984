#pragma once
// InputState: the keys and mouse of the current input frame as scripts read
// them: the three 570-bit key arrays (mouse button b is key code 323 + b),
// the mouse position and the text being composed. The input manager holds
// it (InputManager.h); the axes and touches are the manager's and the touch
// table's (TouchTable.h).
//
// Sections: key arrays; the state; access.

#include <cstdint>
#include <string>

#include "Runtime/Math/Vector2.h"

// ---- Key arrays --------------------------------------------------------------------------------
enum : int
{
    kKeyCodeCount = 570,
    kFirstMouseButtonKeyCode = 323,
    // Buttons 0 to 246 map into the arrays.
    kMouseButtonCount = kKeyCodeCount - kFirstMouseButtonKeyCode,
};

class KeyBitArray
{
public:
    // Codes outside 0 to 569 read false and are never written.
    bool Get(int code) const
    {
        return IsKeyCode(code) && (m_Words[code / 32] & (1u << (code % 32))) != 0;
    }
    void Set(int code, bool down);
    void Clear();

    static bool IsKeyCode(int code) { return code >= 0 && code < kKeyCodeCount; }

private:
    uint32_t m_Words[(kKeyCodeCount + 31) / 32] = {};
};

// ---- The state -------------------------------------------------------------------------------------
class InputState
{
public:
    KeyBitArray m_KeyHeld;
    KeyBitArray m_KeyDownThisFrame;
    KeyBitArray m_KeyUpThisFrame;
    Vector2f m_MousePosition;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos;

    // Everything up, nothing composed.
    void Clear();
};

// ---- Access -------------------------------------------------------------------------------------------
// The loaded input manager's state; while none is loaded (tools, tests), one
// of the process's own.
InputState& GetInputState();
