#pragma once
// InputState: the current input frame as scripts read it: the three 570-bit
// key arrays (mouse button b is key code 323 + b), the mouse position, the
// text being composed, the named axes and the 16-slot touch table. It stands
// where the platform's input manager and touch table will keep these fields;
// until the platform fills it every key is up and there are no touches.
//
// Sections: key arrays; touches; the state; access.

#include <cstdint>
#include <string>
#include <vector>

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

// ---- Touches -------------------------------------------------------------------------------------
// The record scripts receive (OvanaEngine.Touch): eight 32-bit words.
struct TouchRecord
{
    int32_t fingerID;
    Vector2f position;
    Vector2f deltaPosition;
    float deltaTime;
    int32_t tapCount;
    int32_t phase;
};
static_assert(sizeof(TouchRecord) == 32, "TouchRecord is the script's 32-byte Touch");

enum : int { kTouchSlotCount = 16 };

struct TouchSlot
{
    bool inUse = false;
    // The input frame that last wrote the slot.
    uint32_t frameStamp = 0;
    TouchRecord touch = {};
};

// ---- The state -------------------------------------------------------------------------------------
struct InputAxis
{
    std::string name;
    float value = 0.0f;
};

class InputState
{
public:
    KeyBitArray m_KeyHeld;
    KeyBitArray m_KeyDownThisFrame;
    KeyBitArray m_KeyUpThisFrame;
    Vector2f m_MousePosition;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos;
    std::vector<InputAxis> m_Axes;
    TouchSlot m_TouchSlots[kTouchSlotCount];
    // Scripts see the slots stamped with this frame.
    uint32_t m_PreviousInputFrame = 0;

    // Of the axes with that name, the value of largest magnitude; 0 for none.
    float GetAxis(const std::string& name) const;
    // Slots in use stamped in the previous input frame.
    int GetTouchCount() const;
    // The index-th such slot in slot order; false when there is none.
    bool GetTouch(int index, TouchRecord& touch) const;
    // Everything up, no touches, no axes.
    void Clear();
};

// ---- Access -------------------------------------------------------------------------------------------
InputState& GetInputState();
