namespace OvanaEngine
{
    // The GUI event types; the numbers are what every control compares against.
    public enum EventType
    {
        MouseDown = 0,
        MouseUp = 1,
        MouseMove = 2,
        MouseDrag = 3,
        KeyDown = 4,
        KeyUp = 5,
        // No producer in this system; keeps its delta through the clip stack.
        DeltaEvent = 6,
        Repaint = 7,
        Layout = 8,
        // No producer in this system; routed to the window under the mouse.
        PointerUpdate = 9,
        PointerPerform = 10,
        Ignore = 11,
        Used = 12,
        ValidateCommand = 13,
        ExecuteCommand = 14,
        // No producer in this system; routed to the window under the mouse.
        PointerExited = 15,
    }
}
