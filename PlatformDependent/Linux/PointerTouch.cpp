/*
 * Turns the button changes and moves of one pointer into touch records that share a fixed
 * identity. Button opens and closes a press and keeps the tap count; Moved reports only between
 * the two, with the count of the press it belongs to. Both leave their point in m_Last as the next
 * event's previous location.
 */
#include "PlatformDependent/Linux/PointerTouch.h"

#include <cmath>

namespace
{
const unsigned long kTapMilliseconds = 300;
const float kTapPixels = 4.0f;
} // namespace

bool PointerTouch::Button(bool down, Vector2f point, unsigned long eventMilliseconds, double timestamp,
                          PlatformTouch& touch, std::uintptr_t* all, int& allCount)
{
    // A repeated press or release is dropped before it can touch the tap count.
    if (down == m_Down)
        return false;
    if (down)
    {
        // Server times are 32-bit and wrap; their 32-bit difference stays right across the wrap.
        const std::uint32_t elapsed = static_cast<std::uint32_t>(eventMilliseconds - m_LastPressTime);
        // Measured from the previous press, not the first: presses on one spot at 1000, 1250 and
        // 1500 ms count 1, 2 and 3.
        const bool nearLast = m_HasPressed && elapsed <= kTapMilliseconds &&
                              std::fabs(point.x - m_LastPress.x) <= kTapPixels &&
                              std::fabs(point.y - m_LastPress.y) <= kTapPixels;
        m_TapCount = nearLast ? m_TapCount + 1 : 1;
        m_HasPressed = true;
        m_LastPress = point;
        m_LastPressTime = eventMilliseconds;
        // A new press has no earlier point, so its previous location becomes its own.
        m_Last = point;
    }
    m_Down = down;
    touch.identity = kIdentity;
    touch.phase = down ? kTouchBegan : kTouchEnded;
    touch.location = point;
    touch.previousLocation = m_Last;
    touch.tapCount = m_TapCount;
    touch.timestamp = timestamp;
    m_Last = point;
    // On release the set stays empty, as no finger is left down.
    allCount = 0;
    if (down)
        all[allCount++] = kIdentity;
    return true;
}

bool PointerTouch::Moved(Vector2f point, double timestamp, PlatformTouch& touch, std::uintptr_t* all, int& allCount)
{
    if (!m_Down)
        return false;
    touch.identity = kIdentity;
    touch.phase = kTouchMoved;
    touch.location = point;
    touch.previousLocation = m_Last;
    touch.tapCount = m_TapCount;
    touch.timestamp = timestamp;
    m_Last = point;
    allCount = 0;
    all[allCount++] = kIdentity;
    return true;
}
