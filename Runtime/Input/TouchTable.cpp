/*
 * Follows fingers from platform events into slots and gives each one a settled phase per frame.
 * Update stamps the slots it writes with the current frame number; AdvanceFrame settles the
 * followed slots that got no event, then raises the number, so readers see the slots stamped one
 * below it. Reads therefore belong after AdvanceFrame and before the next Update, which hides each
 * slot it writes until the next pass. A finished slot keeps its touch until an Update in a later
 * frame frees it.
 */
#include "Runtime/Input/TouchTable.h"

#include <algorithm>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Scales a view point to the screen and flips y: with viewHeight 100 and screenHeight 200, y 25
// becomes 0.75 * 200 = 150. Both view sizes must be non-zero.
Vector2f ToScreen(const Vector2f& point, const TouchViewGeometry& geometry)
{
    return Vector2f(point.x / geometry.viewWidth * geometry.screenWidth,
                    (1.0f - point.y / geometry.viewHeight) * geometry.screenHeight);
}

bool HasPendingEnd(const TouchSlot& slot) { return IsFinishedPhase(slot.pendingEndPhase); }
} // namespace

void TouchTable::Initialize()
{
    // At frame 1 the zero stamps of reset slots equal m_Frame - 1, so only their zero touch keeps
    // them invisible.
    m_Frame = 1;
    Cleanup();
}

void TouchTable::Cleanup()
{
    for (int i = 0; i < kTouchSlotCount; ++i)
    {
        m_Slots[i] = TouchSlot();
        m_Slots[i].record.fingerID = i;
        // A zeroed phase would read as Began.
        m_Slots[i].record.phase = kTouchCanceled;
    }
}

TouchSlot* TouchTable::FindSlot(std::uintptr_t touch)
{
    for (TouchSlot& slot : m_Slots)
    {
        // A slot whose touch has ended, or is about to, no longer matches its identity: a new
        // touch that reuses the identity takes another slot and the end stays readable.
        const bool finishedThisFrame = slot.frameStamp >= m_Frame && IsFinishedPhase(slot.record.phase);
        if (slot.touch == touch && !finishedThisFrame && !HasPendingEnd(slot))
            return &slot;
    }
    for (TouchSlot& slot : m_Slots)
        if (slot.touch == 0)
        {
            slot.touch = touch;
            return &slot;
        }
    return nullptr;
}

void TouchTable::Update(const PlatformTouch* changed, int changedCount, const std::uintptr_t* all, int allCount,
                        const TouchViewGeometry& geometry)
{
    // Freeing comes before the events so that they can use these slots. With all 16 taken,
    // FindSlot returns null and the new touch is dropped.
    for (TouchSlot& slot : m_Slots)
        if (slot.frameStamp < m_Frame && IsFinishedPhase(slot.record.phase))
            slot.touch = 0;
    for (int i = 0; i < changedCount; ++i)
    {
        // A touch without identity could never be told apart from a free slot.
        if (changed[i].identity == 0)
            continue;
        if (TouchSlot* slot = FindSlot(changed[i].identity))
            UpdateSlot(*slot, changed[i], geometry);
    }
    CancelStaleTouches(all, allCount);
}

void TouchTable::UpdateSlot(TouchSlot& slot, const PlatformTouch& touch, const TouchViewGeometry& geometry)
{
    TouchRecord& record = slot.record;
    const TouchPhase phase = touch.phase;
    if (phase == kTouchBegan)
        slot.timestamp = static_cast<float>(touch.timestamp);
    // The first event of a frame restarts the deltas and later ones add to them, so moves of 3 and
    // 4 pixels within one frame read as 7.
    if (phase == kTouchBegan || slot.frameStamp < m_Frame)
    {
        record.tapCount = 0;
        record.deltaPosition = Vector2f(0.0f, 0.0f);
        record.deltaTime = 0.0f;
        record.phase = phase;
        slot.pendingEndPhase = 0;
    }
    else if (IsFinishedPhase(phase))
    {
        // Began stays visible for one frame; the end follows at the next pass.
        if (record.phase == kTouchBegan)
            slot.pendingEndPhase = phase;
        else
            record.phase = phase;
    }
    else if (phase == kTouchMoved && record.phase == kTouchStationary)
        record.phase = kTouchMoved;

    const Vector2f location = ToScreen(touch.location, geometry);
    const Vector2f previous = ToScreen(touch.previousLocation, geometry);
    record.position = location;
    record.deltaPosition = record.deltaPosition + (location - previous);
    record.tapCount = touch.tapCount;
    record.deltaTime += static_cast<float>(std::max(0.0, touch.timestamp - static_cast<double>(slot.timestamp)));
    slot.frameStamp = m_Frame;
    slot.timestamp = static_cast<float>(std::max(0.0, touch.timestamp));
    record.deltaTime = std::max(0.0f, record.deltaTime);
}

void TouchTable::CancelStaleTouches(const std::uintptr_t* all, int allCount)
{
    for (TouchSlot& slot : m_Slots)
    {
        // A touch whose end is already recorded may be absent from the list and keeps the end it
        // has.
        if (slot.touch == 0 || IsFinishedPhase(slot.record.phase) || HasPendingEnd(slot))
            continue;
        if (std::find(all, all + allCount, slot.touch) != all + allCount)
            continue;
        slot.record.phase = kTouchCanceled;
        LogMessage("Stale touch detected!", 0, "PlatformDependent/iPhonePlayer/iPhoneInputImpl", 247, kLogModeError);
    }
}

void TouchTable::AdvanceFrame()
{
    for (TouchSlot& slot : m_Slots)
    {
        if (slot.frameStamp >= m_Frame || slot.touch == 0 || IsFinishedPhase(slot.record.phase))
            continue;
        // A tap that begins and ends in frame 5 reads as Began once the counter is 6; the next
        // pass makes it Ended with stamp 6, which is visible at 7.
        if (HasPendingEnd(slot))
        {
            slot.record.phase = slot.pendingEndPhase;
            slot.pendingEndPhase = 0;
        }
        else
            slot.record.phase = kTouchStationary;
        slot.record.deltaPosition = Vector2f(0.0f, 0.0f);
        slot.frameStamp = m_Frame;
    }
    ++m_Frame;
}

int TouchTable::GetTouchCount() const
{
    int count = 0;
    for (const TouchSlot& slot : m_Slots)
        count += IsVisible(slot) ? 1 : 0;
    return count;
}

bool TouchTable::GetTouch(int index, TouchRecord& record) const
{
    for (const TouchSlot& slot : m_Slots)
    {
        if (!IsVisible(slot))
            continue;
        // A negative index matches no slot, and record is written only on success.
        if (index-- == 0)
        {
            record = slot.record;
            return true;
        }
    }
    return false;
}

// Ignores the frame stamp, so touches recorded since the last pass count here before GetTouchCount
// shows them. A pending end still counts as active.
int TouchTable::GetActiveTouchCount() const
{
    int count = 0;
    for (const TouchSlot& slot : m_Slots)
        count += slot.touch != 0 && !IsFinishedPhase(slot.record.phase) ? 1 : 0;
    return count;
}

TouchTable& GetTouchTable()
{
    static TouchTable table;
    return table;
}
