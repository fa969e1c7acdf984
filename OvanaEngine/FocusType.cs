namespace OvanaEngine
{
    // Whether a control can take keyboard focus.
    public enum FocusType
    {
        // Not keyboard-focusable.
        Native = 0,
        Keyboard = 1,
        // Not focusable, and never takes a pending control name.
        Passive = 2,
    }
}
