#pragma once
// NativeGUIEvent: one immediate-mode GUI input event, as the app shell queues
// it, the GUI manager dispatches it and the script class Event reads and
// writes it (its record pointer is the managed IntPtr). The type numbers are
// the ones every GUI control compares against.

#include <cstdint>

#include "Runtime/Math/Vector2.h"

enum GUIEventType : int32_t
{
    kGUIMouseDown = 0,
    kGUIMouseUp = 1,
    // Never queued: only remembered as the last event.
    kGUIMouseMove = 2,
    kGUIMouseDrag = 3,
    kGUIKeyDown = 4,
    kGUIKeyUp = 5,
    // Keeps its delta through the clip stack; windows treat it as a mouse-down.
    kGUIDeltaEvent = 6,
    kGUIRepaint = 7,
    kGUILayout = 8,
    kGUIIgnore = 11,
    kGUIUsed = 12,
};

// Modifier bit 0; the other bits are the script class Event's.
enum : int32_t
{
    kGUIModifierShift = 1
};

struct NativeGUIEvent
{
    int32_t type;
    Vector2f mousePosition;
    Vector2f delta;
    int32_t button;
    int32_t modifiers;
    float pressure;
    int32_t clickCount;
    uint16_t character;
    uint16_t keyCode;
    // Owned, NUL-terminated; null for none.
    char* commandName;

    // The empty event: type ignore, everything else zero, no command name.
    NativeGUIEvent();
    NativeGUIEvent(const NativeGUIEvent& other);
    NativeGUIEvent& operator=(const NativeGUIEvent& other);
    ~NativeGUIEvent();

    // Frees the old name; null stores none.
    void SetCommandName(const char* name);
};
