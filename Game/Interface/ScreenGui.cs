using OvanaEngine;

// The screens' drawing kit: a label with a drop shadow and a button built on
// it, both scaled to the screen's width (the screens are authored for 960
// pixels) and faded with an alpha. The style passed in is changed for the
// length of the call and always set back.
public static class ScreenGui
{
    public const float ReferenceWidth = 960f;

    // Read afresh on every call: the screen may turn.
    public static float Scale
    {
        get { return (float)GameScreen.width() / ReferenceWidth; }
    }

    public static Vector2 ShadowOffset
    {
        get { return new Vector2(1f, 1f) * Scale; }
    }

    public static readonly Color ShadowColor = new Color(0.3f, 0.3f, 0.3f, 1f);

    // Scaled by scale about the rectangle's centre, its alpha times alpha;
    // nothing at alpha 0. The shadow lies at the unscaled saved offset plus
    // the scaled (1, 1); the text at the scaled saved offset.
    public static void DrawShadowedLabel(Rect rect, string text, GUIStyle style, float scale, float alpha)
    {
        if (alpha == 0f)
            return;
        Matrix4x4 matrix = GUI.matrix;
        GUIUtility.ScaleAroundPivot(new Vector2(scale, scale), GameUtil.RectCenter(rect));
        Color color = GUI.color;
        GUI.color = new Color(color.r, color.g, color.b, color.a * alpha);
        int fontSize = style.fontSize;
        Vector2 offset = style.contentOffset;
        GUIStyleState normal = style.normal;
        Color textColor = normal.textColor;
        float screenScale = Scale;
        style.fontSize = Mathf.FloorToInt(fontSize * screenScale);

        style.contentOffset = offset + ShadowOffset;
        normal.textColor = ShadowColor;
        GameGui.label(rect, text, style);

        style.contentOffset = offset * screenScale;
        normal.textColor = textColor;
        GameGui.label(rect, text, style);

        style.fontSize = fontSize;
        style.contentOffset = offset;
        GUI.matrix = matrix;
        GUI.color = color;
    }

    public static bool Button(Rect rect, string text, GUIStyle style, float scale, float alpha, AudioAsset clickSound)
    {
        return Button(rect, rect, text, style, scale, alpha, clickSound);
    }

    // True in the one GUI event that carries the press (mouse or key down)
    // of mouse button 0 over the hit rectangle: the pointer and the button
    // are read from the input frame, the event only picks the GUI event, so
    // a disabled GUI (whose presses read as ignored) never clicks. While the
    // button is held over it, the style's normal state takes its hover look.
    // The hit rectangle is not scaled: a button shrunk while pressed keeps
    // its whole press area. Nothing is drawn, and nothing clicks, at scale
    // or alpha 0.
    public static bool Button(Rect drawRect, Rect hitRect, string text, GUIStyle style, float scale, float alpha,
                              AudioAsset clickSound)
    {
        if (scale == 0f || alpha == 0f)
            return false;
        Matrix4x4 matrix = GUI.matrix;
        GUIUtility.ScaleAroundPivot(new Vector2(scale, scale), GameUtil.RectCenter(drawRect));
        Color color = GUI.color;
        GUI.color = new Color(color.r, color.g, color.b, color.a * alpha);

        Vector3 mouse = Input.mousePosition;
        Vector2 pointer = new Vector2(mouse.x, GameScreen.height() - mouse.y);
        bool inside = hitRect.Contains(pointer);
        bool held = inside && Input.GetKey(KeyCode.Mouse0);
        EventType type = Event.current.type;
        bool clicked = inside && Input.GetKeyDown(KeyCode.Mouse0) &&
                       (type == EventType.MouseDown || type == EventType.KeyDown);
        if (clicked && clickSound != null)
            AudioPlayer.PlayAtPoint(clickSound, Vector3.zero);

        GUIStyleState normal = style.normal;
        Texture2D background = normal.background;
        Color textColor = normal.textColor;
        if (held)
        {
            GUIStyleState hover = style.hover;
            normal.background = hover.background;
            normal.textColor = hover.textColor;
        }
        DrawShadowedLabel(drawRect, text, style, 1f, 1f);

        normal.background = background;
        normal.textColor = textColor;
        GUI.matrix = matrix;
        GUI.color = color;
        return clicked;
    }
}
