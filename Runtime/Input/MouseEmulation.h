#pragma once
// The mouse a touch screen emulates, once per frame pass from the settled
// touches: buttons 0 to 2 are held while at least one, two, three fingers
// touch; the position is the mean of the visible touches (kept while no
// finger touches); moves, drags and presses go to the GUI's event queue
// through the EmulatedMouseEventQueue the GUI's owner installs.
//
// Sections: the event queue; the emulation; the frame pass.

#include "Runtime/Math/Vector2.h"

class InputManager;
class TouchTable;

// ---- The event queue -----------------------------------------------------------------------------
enum EmulatedMouseEventType
{
    kEmulatedMouseDown = 0,
    kEmulatedMouseUp = 1,
    kEmulatedMouseMove = 2,
    kEmulatedMouseDrag = 3,
};

struct EmulatedMouseEvent
{
    EmulatedMouseEventType type = kEmulatedMouseMove;
    int button = 0;
    // GUI space: y down from the screen's top.
    Vector2f position;
    float pressure = 1.0f;
    int clickCount = 1;
};

class EmulatedMouseEventQueue
{
public:
    virtual ~EmulatedMouseEventQueue() = default;
    virtual void QueueMouseEvent(const EmulatedMouseEvent& event) = 0;
};

class NullEmulatedMouseEventQueue : public EmulatedMouseEventQueue
{
public:
    void QueueMouseEvent(const EmulatedMouseEvent&) override {}
};

void SetEmulatedMouseEventQueue(EmulatedMouseEventQueue* queue);
EmulatedMouseEventQueue& GetEmulatedMouseEventQueue();
bool IsEmulatedMouseEventQueueInstalled();

// ---- The emulation -------------------------------------------------------------------------------
class MouseEmulation
{
public:
    // From the table's settled touches into the manager's mouse keys and
    // values, then into the queue; screenHeight flips y to GUI space.
    void Emulate(const TouchTable& touches, InputManager& input, EmulatedMouseEventQueue& queue,
                 float screenHeight);
    void Reset() { *this = MouseEmulation(); }

private:
    EmulatedMouseEvent MakeEvent(const TouchTable& touches, const InputManager& input, float screenHeight) const;
    void QueueButton(EmulatedMouseEvent event, bool down, EmulatedMouseEventQueue& queue);

    int m_PreviousActiveCount = 0;
    Vector2f m_PreviousMean;
    bool m_QueuedButton[2] = {false, false};
};

// ---- The frame pass ------------------------------------------------------------------------------------
// The shell's per-frame input step, before the player loop: the process's
// touch table settled, then the mouse emulated into the input manager (when
// one is loaded) with the screen's height.
void AdvanceInputFrame(float screenHeight);
// Touch table and emulation back to their start (start-up).
void ResetTouchInput();
// At shutdown: every slot freed (the input frame keeps counting), the
// acceleration list emptied.
void InputCleanup();
