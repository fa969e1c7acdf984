/*
 * Turns the settled touches of a frame into mouse keys, position and movement in the input
 * manager, then reads these back to queue GUI mouse events. AdvanceInputFrame drives it: the touch
 * table advances first, the motion store learns the new frame number, and the emulation runs last.
 * The emulation remembers the previous finger count, mean position and queued buttons, because
 * releases, movement and button events are all differences from the last pass.
 */
#include "Runtime/Input/MouseEmulation.h"

#include <algorithm>
#include <cfloat>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/MotionReadings.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<EmulatedMouseEventQueue, NullEmulatedMouseEventQueue> gQueue;
MouseEmulation gEmulation;

// Three buttons are emulated as keys, but only the first two reach the event queue.
enum : int { kEmulatedButtonCount = 3, kQueuedButtonCount = 2 };

bool IsMouseButtonDown(const InputManager& input, int button)
{
    return input.GetKey(kFirstMouseButtonKeyCode + button);
}
} // namespace

void SetEmulatedMouseEventQueue(EmulatedMouseEventQueue* queue) { gQueue.Set(queue); }
EmulatedMouseEventQueue& GetEmulatedMouseEventQueue() { return gQueue.Get(); }
bool IsEmulatedMouseEventQueueInstalled() { return gQueue.IsInstalled(); }

void MouseEmulation::Emulate(const TouchTable& touches, InputManager& input, EmulatedMouseEventQueue& queue,
                             float screenHeight)
{
    const int active = touches.GetActiveTouchCount();
    // Going from three fingers to one keeps button 0 down and releases 1 and 2. Buttons at or
    // above both counts are not touched, so key states set elsewhere survive.
    for (int i = 0; i < kEmulatedButtonCount; ++i)
    {
        if (i < active)
            input.SetKeyState(kFirstMouseButtonKeyCode + i, true);
        else if (i < m_PreviousActiveCount)
            input.SetKeyState(kFirstMouseButtonKeyCode + i, false);
    }
    m_PreviousActiveCount = active;

    const int visible = touches.GetTouchCount();
    // With no visible touch, the position and the remembered mean stay as they were.
    if (visible > 0)
    {
        Vector2f sum(0.0f, 0.0f);
        TouchRecord record;
        for (int i = 0; i < visible; ++i)
            if (touches.GetTouch(i, record))
                sum = sum + record.position;
        const Vector2f mean(sum.x / visible, sum.y / visible);
        input.SetMousePosition(mean);
        // A change in finger count also moves the mean: a touch at (100, 100) joined by one at
        // (200, 100) gives a mean of (150, 100) and a delta of (50, 0).
        input.SetMouseDelta(Vector3f(mean.x - m_PreviousMean.x, mean.y - m_PreviousMean.y, 0.0f));
        m_PreviousMean = mean;
    }

    const Vector3f& delta = input.GetMouseDelta();
    // Compares the squared length, so movement up to 0.001 pixels queues nothing.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > 1e-6f)
    {
        EmulatedMouseEvent move = MakeEvent(touches, input, screenHeight);
        move.type = kEmulatedMouseMove;
        if (IsMouseButtonDown(input, 0))
            move.type = kEmulatedMouseDrag;
        // Tested second so that button 1 wins when both are down.
        if (IsMouseButtonDown(input, 1))
        {
            move.type = kEmulatedMouseDrag;
            move.button = 1;
        }
        queue.QueueMouseEvent(move);
    }
    // Comes after the move, so the queue receives the new position before the press or release
    // there.
    for (int button = 0; button < kQueuedButtonCount; ++button)
    {
        const bool down = IsMouseButtonDown(input, button);
        // Only a change from the last queued state is sent, so a held button gives one down event.
        if (down == m_QueuedButton[button])
            continue;
        EmulatedMouseEvent event = MakeEvent(touches, input, screenHeight);
        event.button = button;
        QueueButton(event, down, queue);
        m_QueuedButton[button] = down;
    }
}

EmulatedMouseEvent MouseEmulation::MakeEvent(const TouchTable& touches, const InputManager& input,
                                             float screenHeight) const
{
    EmulatedMouseEvent event;
    const Vector2f& position = input.GetMousePosition();
    // Flips y to run down from the top: at height 1000, y 200 becomes 800.
    event.position = Vector2f(position.x, screenHeight - position.y);
    event.pressure = 1.0f;
    // The highest tap count among the active touches, at least 1, so a release with no finger left
    // counts as one click.
    int clicks = 1;
    TouchRecord record;
    for (int i = 0; i < touches.GetActiveTouchCount(); ++i)
        if (touches.GetTouch(i, record))
            clicks = std::max(clicks, static_cast<int>(record.tapCount));
    event.clickCount = clicks;
    return event;
}

void MouseEmulation::QueueButton(EmulatedMouseEvent event, bool down, EmulatedMouseEventQueue& queue)
{
    event.type = down ? kEmulatedMouseDown : kEmulatedMouseUp;
    queue.QueueMouseEvent(event);
    if (down)
        return;
    // A second release far off screen, so that no control stays under the lifted finger.
    EmulatedMouseEvent away = event;
    // The copy keeps the type, button and click count; only the position differs.
    away.position = Vector2f(FLT_MAX, FLT_MAX);
    queue.QueueMouseEvent(away);
}

void AdvanceInputFrame(float screenHeight)
{
    TouchTable& touches = GetTouchTable();
    touches.AdvanceFrame();
    // Must follow AdvanceFrame, or new samples would be filed under the previous frame.
    GetMotionReadings().SetInputFrame(touches.GetFrame());
    // Without a manager the touches still advance, but the emulation keeps its old state.
    if (InputManager* input = GetInputManagerPtr())
        gEmulation.Emulate(touches, *input, GetEmulatedMouseEventQueue(), screenHeight);
}

void ResetTouchInput()
{
    GetTouchTable().Initialize();
    gEmulation.Reset();
    GetMotionReadings().ClearAcceleration();
    // Read after Initialize, so the store gets the frame number of the restarted table.
    GetMotionReadings().SetInputFrame(GetTouchTable().GetFrame());
}

void InputCleanup()
{
    GetTouchTable().Cleanup();
    GetMotionReadings().ClearAcceleration();
}
