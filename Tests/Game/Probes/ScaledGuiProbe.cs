using System.Collections.Generic;
using OvanaEngine;

// The scaled, shadowed labels in the player, read from a recorder over the
// GUI's label draws: in the first repaint, under the GUI colour
// (1, 1, 1, 0.6), each copy's offset from the text's rectangle, its tint
// and the style's size at the draw, then the GUI colour and the style's
// size after the call; and the size that styles of 20, 15 and 25 draw at on
// this screen.
public class ScaledGuiProbe : MonoBehaviour
{
    public StyleHolder[] holders;

    struct Draw
    {
        public Rect rect;
        public Color tint;
        public int fontSize;
    }

    readonly List<Draw> draws = new List<Draw>();
    bool recording;
    bool done;

    static string Of(Color c)
    {
        return "(" + Rounding.Of(c.r) + ", " + Rounding.Of(c.g) + ", " + Rounding.Of(c.b) + ", " + Rounding.Of(c.a) + ")";
    }

    void Start()
    {
        GameGui.label = (r, text, style) =>
        {
            if (recording)
                draws.Add(new Draw { rect = r, tint = GUI.color, fontSize = style.fontSize });
            GUI.Label(r, text, style);
        };
    }

    void OnDestroy()
    {
        GameGui.Restore();
    }

    void OnGUI()
    {
        if (done || Event.current.type != EventType.Repaint)
            return;
        done = true;
        Probe.Log("screen width", Screen.width);
        Rect r = new Rect(100f, 100f, 400f, 80f);
        GUIStyle style = holders[0].style;
        GUI.color = new Color(1f, 1f, 1f, 0.6f);
        draws.Clear();
        recording = true;
        ScaledGui.DrawShadowedLabel(r, "Shadowed", style);
        recording = false;
        for (int i = 0; i < draws.Count; ++i)
        {
            Draw d = draws[i];
            Probe.Log("draw " + i, Rounding.Of(new Vector2(d.rect.x - r.x, d.rect.y - r.y)) + " " + Of(d.tint) + " " +
                                   d.fontSize + " " + (d.rect.width == r.width && d.rect.height == r.height));
        }
        Probe.Log("GUI colour after", Of(GUI.color));
        Probe.Log("style size after", style.fontSize);
        GUI.color = Color.white;
        foreach (StyleHolder holder in holders)
        {
            int before = holder.style.fontSize;
            draws.Clear();
            recording = true;
            ScaledGui.DrawLabel(new Rect(100f, 300f, 400f, 80f), "Size " + before, holder);
            recording = false;
            string sizes = "";
            foreach (Draw d in draws)
                sizes += (sizes.Length > 0 ? " " : "") + d.fontSize;
            Probe.Log("size " + before + " draws at", sizes);
            Probe.Log("size " + before + " after", holder.style.fontSize);
        }
    }
}
