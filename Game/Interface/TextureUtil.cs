using OvanaEngine;

// Small colour and texture operations of the GUI code: the shared 1 x 1
// white texture (tinted by the GUI colour it draws plain rectangles) and its
// transparent twin, random colours, the colour of a texture under a GUI
// point, and a material's colour under whichever of the two colour property
// names it has.
public static class TextureUtil
{
    // Made on first use, and again when the engine has destroyed them;
    // nothing else destroys them.
    static Texture2D whiteTexture;
    static Texture2D clearTexture;

    public static Texture2D WhiteTexture
    {
        get
        {
            if (whiteTexture == null)
                whiteTexture = MakeSolidTexture(new Color(1f, 1f, 1f, 1f));
            return whiteTexture;
        }
    }

    public static Texture2D ClearTexture
    {
        get
        {
            if (clearTexture == null)
                clearTexture = MakeSolidTexture(new Color(0f, 0f, 0f, 0f));
            return clearTexture;
        }
    }

    // 1 x 1, four channels with alpha, no mip-maps.
    static Texture2D MakeSolidTexture(Color color)
    {
        Texture2D texture = new Texture2D(1, 1, TextureFormat.ARGB32, false);
        texture.SetPixel(0, 0, color);
        texture.Apply();
        return texture;
    }

    // Drawn in the order r, g, b (then a).
    public static Color RandomColor()
    {
        return new Color(GameRandom.value(), GameRandom.value(), GameRandom.value(), 1f);
    }

    public static Color RandomColorWithAlpha()
    {
        return new Color(GameRandom.value(), GameRandom.value(), GameRandom.value(), GameRandom.value());
    }

    // The texel under the GUI point when the texture is drawn over the
    // rectangle. GUI y grows downwards, texture v upwards; outside the
    // rectangle the texture's wrap mode decides.
    public static Color SampleTexture(Vector2 point, Rect rect, Texture2D texture)
    {
        Vector2 uv = SampleCoordinates(point, rect);
        return texture.GetPixelBilinear(uv.x, uv.y);
    }

    // The texture coordinates SampleTexture reads at: (0, 1) at the rectangle's top-left corner.
    public static Vector2 SampleCoordinates(Vector2 point, Rect rect)
    {
        Vector2 n = GeometryUtil.InverseLerp(point, new Vector2(rect.x, rect.y), new Vector2(rect.width, rect.height));
        return new Vector2(n.x, 1f - n.y);
    }

    // The first colour property's value, else the second's, else (0, 0, 0, 0).
    public static Color GetMaterialColor(Material material)
    {
        if (material.HasProperty(GameConstants.Properties.FirstColor))
            return material.GetColor(GameConstants.Properties.FirstColor);
        if (material.HasProperty(GameConstants.Properties.SecondColor))
            return material.GetColor(GameConstants.Properties.SecondColor);
        return new Color(0f, 0f, 0f, 0f);
    }

    public static void SetMaterialColor(Material material, Color color)
    {
        if (material.HasProperty(GameConstants.Properties.FirstColor))
            material.SetColor(GameConstants.Properties.FirstColor, color);
        else if (material.HasProperty(GameConstants.Properties.SecondColor))
            material.SetColor(GameConstants.Properties.SecondColor, color);
    }

    // Inside a GUI pass only; the GUI colour is left as it was.
    public static void DrawRect(Rect rect, Color color)
    {
        Color saved = GUI.color;
        GUI.color = color;
        GameGui.drawTexture(rect, WhiteTexture);
        GUI.color = saved;
    }
}
