// The easing modes of camera transitions and dolly moves, by number: 1 to 4
// the Easing presets, 0 and every other value linear.
public static class CameraEasing
{
    public static float Ease(int mode, float progress)
    {
        Easing preset = Easing.GetPreset(mode);
        return preset != null ? preset.Evaluate(progress) : progress;
    }
}
