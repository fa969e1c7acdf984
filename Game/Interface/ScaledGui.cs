using OvanaEngine;

// The text of the HUD and the screens: a style authored for a screen 950
// pixels wide is scaled to the actual width for the length of one draw, and
// the label gets a soft drop shadow of five darker copies below and to the
// right of it. The style object itself is changed during the call and
// always set back, so a style shared by several callers is never left
// scaled. (The screens' own layout is authored for 960 pixels; both widths
// are the game's.)
public static class ScaledGui
{
    public const float ReferenceWidth = 950f;

    // In units of the scaled font size, x right and y down. The first and
    // the last are equal: that copy is drawn twice, darkening it.
    public static readonly Vector2[] shadowOffsets =
    {
        new Vector2(0.05f, 0.07f), new Vector2(0f, 0.07f), new Vector2(0.03f, 0.03f), new Vector2(0.05f, 0.05f),
        new Vector2(0.05f, 0.07f),
    };

    // Read afresh on every call: the screen may turn.
    public static float Scale
    {
        get { return (float)GameScreen.width() / ReferenceWidth; }
    }

    // The nearest integer, ties to even (7.5 gives 8, 12.5 gives 12); a size of 0 stays 0.
    public static int ScaledFontSize(int size, float scale)
    {
        return Mathf.RoundToInt(size * scale);
    }

    // The rectangle of one shadow copy: moved by the offset times the font size, its size kept.
    public static Rect ShadowRect(Rect rect, Vector2 offset, int fontSize)
    {
        return GameUtil.OffsetRect(rect, offset * fontSize);
    }

    // The shadows' tint under a GUI colour: black at half its alpha.
    public static Color ShadowColor(Color tint)
    {
        return new Color(0f, 0f, 0f, 0.5f * tint.a);
    }

    // Inside a GUI pass.
    public static void DrawShadowedLabel(Rect rect, string text, GUIStyle style)
    {
        Color tint = GUI.color;
        GUI.color = ShadowColor(tint);
        int size = style.fontSize;
        style.fontSize = ScaledFontSize(size, Scale);
        int scaled = style.fontSize;
        Vector2[] offsets = shadowOffsets;
        for (int i = 0; i < offsets.Length; ++i)
            GameGui.label(ShadowRect(rect, offsets[i], scaled), text, style);
        GUI.color = tint;
        GameGui.label(rect, text, style);
        style.fontSize = size;
    }

    public static void DrawLabel(Rect rect, string text, StyleHolder holder)
    {
        DrawShadowedLabel(rect, text, holder.style);
    }
}
