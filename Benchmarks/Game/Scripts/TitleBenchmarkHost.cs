using System;
using System.Reflection;
using OvanaEngine;

// The title screen's GUI pass: in the host's GUI message, the title's
// DrawGui over its four elements (background and logo textures, the start
// button, the footer) at their places after the entrance, or nothing (the
// reference pass). Counts the bytes the title's draws allocate.
public class TitleBenchmarkHost : MonoBehaviour
{
    // 0 and 2 draw nothing, 1 the title.
    static int mode;
    GUISkin skin;
    bool skinCurrent;
    TitleScreen title;
    long allocated;

    // True when the manager holds the title's elements and the title lives;
    // a skin with every style stands in for the built-in one, which does not
    // load here.
    public bool MakeTitle()
    {
        BenchmarkInterface.UseScreen();
        skin = new GUISkin();
        foreach (FieldInfo field in typeof(GUISkin).GetFields(BindingFlags.Instance | BindingFlags.NonPublic))
            if (field.FieldType == typeof(GUIStyle) && field.GetValue(skin) == null)
                field.SetValue(skin, new GUIStyle());

        BenchmarkInterface.AddElement(GameConstants.Elements.ScreenBackground, new Rect(0f, 320f, 960f, 320f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ScreenLogo, new Rect(280f, 48f, 400f, 200f));
        BenchmarkInterface.AddElement(GameConstants.Elements.StartButton, new Rect(360f, 512f, 240f, 72f));
        BenchmarkInterface.AddElement(GameConstants.Elements.Footer, new Rect(280f, 576f, 400f, 40f));
        BenchmarkInterface.AddManager();

        GameObject screen = new GameObject("Title");
        title = screen.AddComponent<TitleScreen>();
        title.backgroundTexture = new Texture2D(256, 128);
        title.logoTexture = new Texture2D(256, 128);
        StyleHolder button = screen.AddComponent<StyleHolder>();
        button.style = new GUIStyle();
        button.style.fontSize = 28;
        button.style.alignment = 4;
        button.style.normal.background = new Texture2D(64, 64);
        button.style.hover.background = new Texture2D(64, 64);
        title.buttonStyleSource = button;
        title.footerStyle = new GUIStyle();
        title.footerStyle.fontSize = 18;
        title.footerStyle.alignment = 4;
        return InterfaceManager.Contains(GameConstants.Elements.Footer) && title != null;
    }

    public static void SetMode(int value)
    {
        mode = value;
    }

    // The bytes the last title pass allocated.
    public long LastAllocated()
    {
        return allocated;
    }

    void OnGUI()
    {
        if (!skinCurrent && skin != null)
        {
            GUI.skin = skin;
            skinCurrent = true;
        }
        if (mode != 1)
            return;
        long before = GC.GetAllocatedBytesForCurrentThread();
        title.DrawGui();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }
}
