#pragma once
// InputSource: what the input manager reads of the platform's touch screen to
// fill its 16-slot touch table each input frame, so that no input file
// includes a platform header. The platform layer provides and installs it;
// until then the NullInputSource reports no touches.
//
// Sections: touch events; the interface; the installer.

#include <cstdint>

// ---- Touch events ------------------------------------------------------------------------------
enum TouchPhase : std::int32_t
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

// One finger's change, in screen pixels with the origin at the bottom left.
struct TouchEvent
{
    std::int32_t fingerID = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t tapCount = 0;
    TouchPhase phase = kTouchBegan;
    // Seconds of the platform clock (GetTimeSinceStartup) when the change happened.
    double timestamp = 0.0;
};

// ---- The interface -----------------------------------------------------------------------------
class InputSource
{
public:
    virtual ~InputSource() = default;
    // Copies at most capacity touch changes since the previous call, oldest
    // first, and returns how many it copied; the rest wait for the next call.
    virtual int ReadTouchEvents(TouchEvent* events, int capacity) = 0;
};

class NullInputSource : public InputSource
{
public:
    int ReadTouchEvents(TouchEvent*, int) override { return 0; }
};

// ---- The installer -----------------------------------------------------------------------------
void SetInputSource(InputSource* source);
InputSource& GetInputSource();
bool IsInputSourceInstalled();
