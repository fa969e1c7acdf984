using System.Collections;
using OvanaEngine;

// The texture helpers in the player: the shared white texture kept and made
// anew after its destruction, its transparent twin, a clamped 2 x 2 texture
// sampled at a rectangle's corners, a material's colour under either
// property name or neither, and a rectangle filled in a frame (captured)
// under a GUI colour it leaves as it was.
public class TextureHelpersProbe : MonoBehaviour
{
    public Texture2D corners;
    bool drawn;

    static string Of(Color c)
    {
        return "(" + Rounding.Of(c.r) + ", " + Rounding.Of(c.g) + ", " + Rounding.Of(c.b) + ", " + Rounding.Of(c.a) + ")";
    }

    IEnumerator Start()
    {
        Texture2D white = TextureUtil.WhiteTexture;
        Probe.Log("white twice is one texture", (object)white == (object)TextureUtil.WhiteTexture);
        Probe.Log("white size", white.width + "x" + white.height);
        Probe.Log("white texel", Of(white.GetPixelBilinear(0.5f, 0.5f)));
        Probe.Log("clear texel", Of(TextureUtil.ClearTexture.GetPixelBilinear(0.5f, 0.5f)));
        Destroy(white);
        yield return null;
        Texture2D fresh = TextureUtil.WhiteTexture;
        Probe.Log("white after its destruction is new", fresh != null && (object)fresh != (object)white);
        Probe.Log("the new white texel", Of(fresh.GetPixelBilinear(0.5f, 0.5f)));

        Rect r = new Rect(100f, 50f, 200f, 100f);
        Probe.Log("sample at the top-left corner", Of(TextureUtil.SampleTexture(new Vector2(100f, 50f), r, corners)));
        Probe.Log("sample at the bottom-right corner", Of(TextureUtil.SampleTexture(new Vector2(300f, 150f), r, corners)));

        Material plain = new Material("Shader \"GameTest/Plain\" { SubShader { Pass { } } }");
        Material first = new Material(
            "Shader \"GameTest/First\" { Properties { _Color (\"Main\", Color) = (0.25, 0.5, 0.75, 1) " +
            "_TintColor (\"Tint\", Color) = (1, 0, 0, 1) } SubShader { Pass { } } }");
        Material second = new Material(
            "Shader \"GameTest/Second\" { Properties { _TintColor (\"Tint\", Color) = (0.5, 0.25, 1, 0.5) } " +
            "SubShader { Pass { } } }");
        Probe.Log("colour of neither", Of(TextureUtil.GetMaterialColor(plain)));
        Probe.Log("colour of the first", Of(TextureUtil.GetMaterialColor(first)));
        Probe.Log("colour of the second", Of(TextureUtil.GetMaterialColor(second)));
        Color set = new Color(0.1f, 0.2f, 0.3f, 0.4f);
        TextureUtil.SetMaterialColor(plain, set);
        TextureUtil.SetMaterialColor(first, set);
        TextureUtil.SetMaterialColor(second, set);
        Probe.Log("set on neither", Of(TextureUtil.GetMaterialColor(plain)));
        Probe.Log("set on the first, its second", Of(first.GetColor(GameConstants.Properties.FirstColor)) + " " +
                                                 Of(first.GetColor(GameConstants.Properties.SecondColor)));
        Probe.Log("set on the second", Of(TextureUtil.GetMaterialColor(second)));
        drawn = true;
    }

    // A red rectangle at (100, 100, 200, 100) under a dim blue GUI colour.
    void OnGUI()
    {
        if (!drawn)
            return;
        Color before = new Color(0.2f, 0.4f, 0.6f, 0.8f);
        GUI.color = before;
        TextureUtil.DrawRect(new Rect(100f, 100f, 200f, 100f), new Color(1f, 0f, 0f, 1f));
        if (Event.current.type == EventType.Repaint)
            Probe.Log("GUI colour after DrawRect in frame " + Time.frameCount, Of(GUI.color));
    }
}
