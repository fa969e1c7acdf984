#pragma once
// The touch table: the platform's touches kept in 16 fixed slots, each
// finger in a stable slot whose index scripts see as its finger id. Events
// are recorded as they arrive between frames (UpdateTouchTable); once per
// frame, before the player loop, AdvanceInputFrame settles the phases that
// scripts read and lets the mouse emulation follow the fingers. No
// allocation: any number of events between two frames costs table updates.
//
// Sections: touch records; platform touches; the table; access.

#include <cstdint>

#include "Runtime/Math/Vector2.h"

// ---- Touch records ---------------------------------------------------------------------------
enum TouchPhase : std::int32_t
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

inline bool IsFinishedPhase(std::int32_t phase) { return phase == kTouchEnded || phase == kTouchCanceled; }

// The record scripts receive (OvanaEngine.Touch): eight 32-bit words.
struct TouchRecord
{
    std::int32_t fingerID;
    Vector2f position;
    Vector2f deltaPosition;
    float deltaTime;
    std::int32_t tapCount;
    std::int32_t phase;
};
static_assert(sizeof(TouchRecord) == 32, "TouchRecord is the script's 32-byte Touch");

// ---- Platform touches --------------------------------------------------------------------------
// One changed touch of a platform event. Points are the GL view's, from its
// top-left corner, y down.
struct PlatformTouch
{
    // Stable and non-zero while the finger touches; what the slot follows.
    std::uintptr_t identity = 0;
    TouchPhase phase = kTouchBegan;
    Vector2f location;
    Vector2f previousLocation;
    std::int32_t tapCount = 0;
    // Seconds of the platform clock.
    double timestamp = 0.0;
};

// The view the points are in and the engine screen they map to.
struct TouchViewGeometry
{
    float viewWidth = 1.0f;
    float viewHeight = 1.0f;
    float screenWidth = 1.0f;
    float screenHeight = 1.0f;
};

// ---- The table -----------------------------------------------------------------------------------
enum : int { kTouchSlotCount = 16 };

struct TouchSlot
{
    TouchRecord record = {};
    // The touch followed; 0 is a free slot.
    std::uintptr_t touch = 0;
    std::uint32_t frameStamp = 0;
    float timestamp = 0.0f;
    // 3 or 4 when the touch ended in the frame it began in.
    std::int32_t pendingEndPhase = 0;
};

class TouchTable
{
public:
    TouchTable() { Initialize(); }

    // Frame counter 1, every slot free and Canceled.
    void Initialize();
    // Every slot reset as by Initialize; the frame counter keeps its value.
    void Cleanup();

    // One platform event: the changed touches and every touch of the event.
    void Update(const PlatformTouch* changed, int changedCount, const std::uintptr_t* all, int allCount,
                const TouchViewGeometry& geometry);
    // The per-frame pass: pending ends and Stationary settled, counter raised.
    void AdvanceFrame();

    // Slots stamped in the latest frame pass.
    int GetTouchCount() const;
    // The index-th such slot in slot order; false when there are not that many.
    bool GetTouch(int index, TouchRecord& record) const;
    // Slots with a touch whose phase is not finished.
    int GetActiveTouchCount() const;

    std::uint32_t GetFrame() const { return m_Frame; }
    const TouchSlot& GetSlot(int index) const { return m_Slots[index]; }

private:
    TouchSlot* FindSlot(std::uintptr_t touch);
    void UpdateSlot(TouchSlot& slot, const PlatformTouch& touch, const TouchViewGeometry& geometry);
    void CancelStaleTouches(const std::uintptr_t* all, int allCount);
    bool IsVisible(const TouchSlot& slot) const { return slot.touch != 0 && slot.frameStamp == m_Frame - 1; }

    TouchSlot m_Slots[kTouchSlotCount];
    std::uint32_t m_Frame = 1;
};

// ---- Access ----------------------------------------------------------------------------------------
// The process's table, on the main thread.
TouchTable& GetTouchTable();
