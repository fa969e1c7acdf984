using System.Collections.Generic;
using OvanaEngine;

// The screens' drawing kit in the player, on the screen --screen gives,
// each label draw recorded (its rectangle, GUI colour and matrix, and the
// style's size, content offset, text colour and background at the draw):
// the scale; a shadowed label at scale 1.5 and alpha 0.5 under the GUI
// colour (1, 1, 1, 0.8) from a style of size 20 and offset (4, 2); a size
// of 15 and a size of 0; alpha 0; and, every frame, a button that taps
// press (logging its result in each GUI event, and its look at the draw),
// the same button at scale 0 and at alpha 0, and a button drawn at 0.95
// whose hit rectangle stays whole. Rectangles are authored for 960 x 640
// and scaled with the screen, as the taps are.
public class ScreenGuiProbe : MonoBehaviour
{
    public StyleHolder labelStyle;
    public StyleHolder buttonStyle;

    struct Draw
    {
        public Rect rect;
        public Color tint;
        public Matrix4x4 matrix;
        public int fontSize;
        public Vector2 offset;
        public Color textColor;
        public Texture2D background;
    }

    readonly List<Draw> draws = new List<Draw>();
    bool recording;
    bool labelsDone;

    static string Of(Color c)
    {
        return "(" + Rounding.Of(c.r) + ", " + Rounding.Of(c.g) + ", " + Rounding.Of(c.b) + ", " + Rounding.Of(c.a) + ")";
    }

    static float S()
    {
        return Screen.width / 960f;
    }

    static Rect Scaled(float x, float y, float w, float h)
    {
        float s = S();
        return new Rect(x * s, y * s, w * s, h * s);
    }

    void Start()
    {
        GameGui.label = (r, text, style) =>
        {
            if (recording)
                draws.Add(new Draw { rect = r, tint = GUI.color, matrix = GUI.matrix, fontSize = style.fontSize,
                                     offset = style.contentOffset, textColor = style.normal.textColor,
                                     background = style.normal.background });
            GUI.Label(r, text, style);
        };
    }

    void OnDestroy()
    {
        GameGui.Restore();
    }

    List<Draw> Record(System.Action drawing)
    {
        draws.Clear();
        recording = true;
        drawing();
        recording = false;
        return new List<Draw>(draws);
    }

    // The matrix as the scale and the translation it applies.
    static string MatrixOf(Matrix4x4 m)
    {
        return Rounding.Of(m.m00) + " " + Rounding.Of(m.m11) + " (" + Rounding.Of(m.m03) + ", " + Rounding.Of(m.m13) + ")";
    }

    void Labels()
    {
        GUIStyle style = labelStyle.style;
        Probe.Log("screen", Screen.width + "x" + Screen.height);
        Probe.Log("scale", Rounding.Of(ScreenGui.Scale));
        Probe.Log("shadow offset", Rounding.Of(ScreenGui.ShadowOffset));
        Rect r = new Rect(100f, 100f, 400f, 80f);
        style.fontSize = 20;
        style.contentOffset = new Vector2(4f, 2f);
        Color text = style.normal.textColor;
        GUI.color = new Color(1f, 1f, 1f, 0.8f);
        List<Draw> made = Record(() => ScreenGui.DrawShadowedLabel(r, "Shadowed", style, 1.5f, 0.5f));
        for (int i = 0; i < made.Count; ++i)
        {
            Draw d = made[i];
            Probe.Log("label draw " + i, Rounding.Of(d.offset) + " " + Of(d.textColor) + " " + d.fontSize + " tint " +
                                         Of(d.tint) + " matrix " + MatrixOf(d.matrix) + " rect kept " + d.rect.Equals(r));
        }
        Probe.Log("after the label", Rounding.Of(style.contentOffset) + " " + style.fontSize + " " +
                                     style.normal.textColor.Equals(text) + " tint " + Of(GUI.color) + " matrix " +
                                     MatrixOf(GUI.matrix));
        foreach (int size in new[] { 15, 0 })
        {
            style.fontSize = size;
            List<Draw> sized = Record(() => ScreenGui.DrawShadowedLabel(r, "Sized", style, 1f, 1f));
            Probe.Log("size " + size + " draws at", sized[0].fontSize + " " + sized[1].fontSize);
            Probe.Log("size " + size + " after", style.fontSize);
        }
        Probe.Log("draws at alpha 0", Record(() => ScreenGui.DrawShadowedLabel(r, "None", style, 1f, 0f)).Count);
        GUI.color = Color.white;
    }

    void OnGUI()
    {
        if (!labelsDone && Event.current.type == EventType.Repaint)
        {
            labelsDone = true;
            Labels();
        }
        GUIStyle style = buttonStyle.style;
        Texture2D normalLook = style.normal.background;
        string eventType = ((int)Event.current.type).ToString();
        bool pressed = false;
        List<Draw> made = Record(() => pressed = ScreenGui.Button(Scaled(100f, 300f, 200f, 60f), "Press", style, 1f, 1f, null));
        if (pressed)
            Probe.Log("press in frame " + Time.frameCount, "event " + eventType);
        if (Event.current.type == EventType.Repaint)
            Probe.Log("look in frame " + Time.frameCount,
                      (made[1].background == normalLook ? "normal" : made[1].background == style.hover.background ? "hover" : "other") +
                      " restored " + (style.normal.background == normalLook));
        // The same taps on buttons drawn at scale 0 and at alpha 0.
        bool zeroPressed = false;
        int zeroDraws = Record(() => zeroPressed = ScreenGui.Button(Scaled(100f, 300f, 200f, 60f), "Zero", style, 0f, 1f, null) |
                                                   ScreenGui.Button(Scaled(100f, 300f, 200f, 60f), "Clear", style, 1f, 0f, null)).Count;
        if (zeroDraws != 0 || zeroPressed)
            Probe.Log("scale or alpha 0 in frame " + Time.frameCount, zeroDraws + " draws, pressed " + zeroPressed);
        // Drawn at 0.95, hit in its whole rectangle (taps near its left edge).
        if (ScreenGui.Button(Scaled(500f, 300f, 200f, 60f), "Small", style, 0.95f, 1f, null))
            Probe.Log("small press in frame " + Time.frameCount, "event " + eventType);
    }
}
