using System.Reflection;
using OvanaEngine;

// The GUI set-up the screen, HUD and hint hosts share: a skin with every
// style (the built-in skin does not load in a benchmark), centred text
// styles, and the title screen over its four elements where its entrance
// leaves them.
public static class BenchmarkGui
{
    public static GUISkin FullSkin()
    {
        GUISkin skin = new GUISkin();
        foreach (FieldInfo field in typeof(GUISkin).GetFields(BindingFlags.Instance | BindingFlags.NonPublic))
            if (field.FieldType == typeof(GUIStyle) && field.GetValue(skin) == null)
                field.SetValue(skin, new GUIStyle());
        return skin;
    }

    // Makes the skin current in the host's first GUI pass (it is only set inside one).
    public static void UseSkinOnce(GUISkin skin, ref bool current)
    {
        if (current || skin == null)
            return;
        GUI.skin = skin;
        current = true;
    }

    public static GUIStyle CentredStyle(int size)
    {
        GUIStyle style = new GUIStyle();
        style.fontSize = size;
        style.alignment = 4; // middle centre
        return style;
    }

    public static StyleHolder CentredStyleHolder(GameObject holder, int size)
    {
        StyleHolder style = holder.AddComponent<StyleHolder>();
        style.style = CentredStyle(size);
        return style;
    }

    // A button's: centred text over a normal and a held background.
    public static StyleHolder ButtonStyleHolder(GameObject holder, int size)
    {
        StyleHolder style = CentredStyleHolder(holder, size);
        style.style.normal.background = new Texture2D(64, 64);
        style.style.hover.background = new Texture2D(64, 64);
        return style;
    }

    // Before the manager is made, which registers them.
    public static void AddTitleElements()
    {
        BenchmarkInterface.AddElement(GameConstants.Elements.ScreenBackground, new Rect(0f, 320f, 960f, 320f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ScreenLogo, new Rect(280f, 48f, 400f, 200f));
        BenchmarkInterface.AddElement(GameConstants.Elements.StartButton, new Rect(360f, 512f, 240f, 72f));
        BenchmarkInterface.AddElement(GameConstants.Elements.Footer, new Rect(280f, 576f, 400f, 40f));
    }

    // The title screen on an object of the name, with its pictures, its button and its footer.
    public static TitleScreen MakeTitle(string name)
    {
        GameObject screen = new GameObject(name);
        TitleScreen title = screen.AddComponent<TitleScreen>();
        title.backgroundTexture = new Texture2D(256, 128);
        title.logoTexture = new Texture2D(256, 128);
        title.buttonStyleSource = ButtonStyleHolder(screen, 28);
        title.footerStyle = CentredStyle(18);
        return title;
    }
}
