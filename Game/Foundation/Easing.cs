using OvanaEngine;

// An easing curve: reshapes a progress in 0..1 (usually a Timer's) through
// a cubic timing curve from (0, 0) to (1, 1). The four presets are made once
// and shared; nothing changes them.
public class Easing
{
    public static readonly Easing EaseOut;
    public static readonly Easing EaseIn;
    public static readonly Easing EaseInOut;
    public static readonly Easing EaseInOutGentle;

    // Indexed by EasingKind; Linear has none.
    static readonly Easing[] presetsByKind;

    public CubicTimingCurve curve;

    static Easing()
    {
        EaseOut = new Easing(new Vector2(0.4f, 0.9f), new Vector2(0.5f, 0.9f));
        EaseIn = new Easing(new Vector2(0.9f, 0.4f), new Vector2(0.9f, 0.5f));
        EaseInOut = new Easing(new Vector2(0.42f, 0f), new Vector2(0.58f, 1f));
        EaseInOutGentle = new Easing(new Vector2(0.1f, 0f), new Vector2(0.9f, 1f));
        presetsByKind = new Easing[] { null, EaseIn, EaseOut, EaseInOut, EaseInOutGentle };
    }

    public Easing(Vector2 control1, Vector2 control2)
    {
        curve = new CubicTimingCurve(control1.x, control1.y, control2.x, control2.y);
    }

    public float Evaluate(float t)
    {
        return curve.Evaluate(t);
    }

    // The preset of an EasingKind value; null for Linear and anything outside 1 to 4.
    public static Easing GetPreset(int kind)
    {
        return kind >= 0 && kind < presetsByKind.Length ? presetsByKind[kind] : null;
    }
}
