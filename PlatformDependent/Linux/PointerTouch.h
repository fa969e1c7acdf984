#pragma once
// The X11 pointer as one finger on the GL view: the left button going down
// begins a touch, drags move it, the button going up ends it. Presses
// within 0.3 s and 4 pixels of the previous press count as taps of one
// touch (tap count 2, 3...), as the platform counts a finger's taps.

#include <cstdint>

#include "Runtime/Input/TouchTable.h"

class PointerTouch
{
public:
    // The touch of a button change or drag at the point (in view points) at
    // eventMilliseconds (for the taps) and timestamp (the touch's seconds);
    // false when there is nothing to send (a drag or release without a
    // press). all/allCount: the event's whole set (the pointer while down).
    bool Button(bool down, Vector2f point, unsigned long eventMilliseconds, double timestamp,
                PlatformTouch& touch, std::uintptr_t* all, int& allCount);
    bool Moved(Vector2f point, double timestamp, PlatformTouch& touch, std::uintptr_t* all, int& allCount);

    static constexpr std::uintptr_t kIdentity = 1;

private:
    bool m_Down = false;
    bool m_HasPressed = false;
    Vector2f m_Last;
    Vector2f m_LastPress;
    unsigned long m_LastPressTime = 0;
    int m_TapCount = 0;
};
