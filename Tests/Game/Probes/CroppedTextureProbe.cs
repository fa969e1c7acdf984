using OvanaEngine;

// Draws parts of a texture striped in four colours (red, green, blue,
// yellow, left to right) with the cropped texture drawer, for the captured
// frame: Right 0.25, 0 and 1 in three rows at the left, Left 0.5, Bottom 0.5
// and Top 0.5 at the right; then reads the skin it prepared.
public class CroppedTextureProbe : MonoBehaviour
{
    static readonly Color[] Stripes = { Color.red, Color.green, Color.blue, new Color(1f, 1f, 0f, 1f) };
    Texture2D striped;
    bool logged;

    void Start()
    {
        striped = new Texture2D(64, 8, TextureFormat.RGBA32, false);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 64; ++x)
                striped.SetPixel(x, y, Stripes[x / 16]);
        striped.Apply();
        Probe.Log("cropped texture screen", Screen.width + " x " + Screen.height);
    }

    void OnGUI()
    {
        GUISkin before = GUI.skin;
        CroppedTextureDrawer.Draw(new Rect(0f, 0f, 100f, 20f), striped, 0.25f, FillOrigin.Right);
        CroppedTextureDrawer.Draw(new Rect(0f, 40f, 100f, 20f), striped, 0f, FillOrigin.Right);
        CroppedTextureDrawer.Draw(new Rect(0f, 80f, 100f, 20f), striped, 1f, FillOrigin.Right);
        CroppedTextureDrawer.Draw(new Rect(150f, 0f, 100f, 20f), striped, 0.5f, FillOrigin.Left);
        CroppedTextureDrawer.Draw(new Rect(150f, 40f, 100f, 40f), striped, 0.5f, FillOrigin.Bottom);
        CroppedTextureDrawer.Draw(new Rect(150f, 100f, 100f, 40f), striped, 0.5f, FillOrigin.Top);
        if (logged || Event.current.type != EventType.Repaint)
            return;
        logged = true;
        GUISkin skin = GUI.skin;
        Probe.Log("the prepared skin is the current skin itself", skin == before && CroppedTextureDrawer.skin == before);
        Probe.Log("vertical scrollbar styles are the empty style",
                  skin.verticalScrollbar == GUIStyle.none && skin.verticalScrollbarThumb == GUIStyle.none &&
                  skin.verticalScrollbarUpButton == GUIStyle.none && skin.verticalScrollbarDownButton == GUIStyle.none);
        GUIStyle[] custom = skin.customStyles;
        string names = "";
        foreach (GUIStyle style in custom)
            names += (names.Length == 0 ? "" : ", ") + style.name;
        Probe.Log("custom styles", names);
        Probe.Log("a custom style is no shared empty style", custom[0] != GUIStyle.none);
    }
}
