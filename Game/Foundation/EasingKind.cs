// The easing presets by number, for fields and arguments that select one.
// Users treat any value outside 1 to 4 as Linear (Easing.GetPreset answers null).
public enum EasingKind
{
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    EaseInOutGentle = 4,
}
