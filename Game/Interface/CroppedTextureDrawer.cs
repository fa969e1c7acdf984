using OvanaEngine;

// Draws the part of a texture revealed from one side, a fill bar made of a
// picture: the texture stays where a full draw over the rectangle would put
// it and only the visible window, a scroll view without scrollbars, shrinks.
// It prepares the current GUI skin itself, not a copy, so once it has drawn
// other vertical scroll views of that skin show no scrollbar either. Only
// inside the GUI pass.
public static class CroppedTextureDrawer
{
    public static GUISkin skin;

    public static GUISkin Skin
    {
        get
        {
            if (skin == null)
                skin = Prepare(GUI.skin);
            return skin;
        }
    }

    static GUISkin Prepare(GUISkin current)
    {
        current.customStyles = new GUIStyle[] {
            Named(GameConstants.Styles.CroppedFirst),
            Named(GameConstants.Styles.CroppedSecond),
            Named(GameConstants.Styles.CroppedThird),
        };
        current.verticalScrollbar = GUIStyle.none;
        current.verticalScrollbarThumb = GUIStyle.none;
        current.verticalScrollbarUpButton = GUIStyle.none;
        current.verticalScrollbarDownButton = GUIStyle.none;
        return current;
    }

    static GUIStyle Named(string name)
    {
        GUIStyle style = new GUIStyle(GUIStyle.none);
        style.name = name;
        return style;
    }

    public static void Draw(Rect rect, Texture2D texture, float fraction, FillOrigin origin)
    {
        Rect view = rect;
        Vector2 scroll = Vector2.zero;
        Rect content = new Rect(0f, 0f, rect.width, rect.height);
        bool vertical = origin == FillOrigin.Top || origin == FillOrigin.Bottom;
        switch (origin)
        {
        case FillOrigin.Top:
            view.height = rect.height * fraction;
            break;
        case FillOrigin.Bottom:
        {
            float d = rect.height * (1f - fraction);
            view.y = rect.y + d;
            scroll.y = d;
            view.height = rect.height * fraction;
            break;
        }
        case FillOrigin.Left:
            view.width = rect.width * fraction;
            break;
        case FillOrigin.Right:
        {
            float d = rect.width * (1f - fraction);
            view.x = rect.x + d;
            scroll.x = d;
            view.width = rect.width * fraction;
            break;
        }
        }
        GUI.skin = Skin;
        if (vertical)
            GUI.BeginScrollView(view, scroll, content);
        else
            GUI.BeginScrollView(view, scroll, content, GUIStyle.none, GUIStyle.none);
        GUI.DrawTexture(content, texture);
        GUI.EndScrollView();
    }
}
