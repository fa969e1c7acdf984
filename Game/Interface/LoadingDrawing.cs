using OvanaEngine;

// What the two loading screens draw alike, each at the GUI colour the
// screen has set: the loading line over the progress bar, and the legends'
// caption over the two legends (an icon over its text, each in its grid's
// rows).
public static class LoadingDrawing
{
    public static void DrawLoadingLine(GUIStyle labelStyle, Material progressMaterial)
    {
        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.LoadingText),
                                    Localization.Get(GameConstants.TextKeys.Loading), labelStyle);
        Graphics.DrawTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.ProgressBar),
                             TextureUtil.WhiteTexture, progressMaterial);
    }

    public static void DrawLegends(GUIStyle captionStyle, GUIStyle legendStyle, Texture steerIcon, Texture strikeIcon)
    {
        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.LegendCaption),
                                    Localization.Get(GameConstants.TextKeys.LoadingLegendCaption), captionStyle);
        DrawLegend(GameConstants.Elements.FirstLegend, steerIcon, GameConstants.TextKeys.LoadingSteerLegend, legendStyle);
        DrawLegend(GameConstants.Elements.SecondLegend, strikeIcon, GameConstants.TextKeys.LoadingStrikeLegend,
                   legendStyle);
    }

    static void DrawLegend(string elementId, Texture icon, string textKey, GUIStyle style)
    {
        GameGui.drawTexture(InterfaceManager.GetRowRect(elementId, 0), icon);
        ScaledGui.DrawShadowedLabel(InterfaceManager.GetRowRect(elementId, 1), Localization.Get(textKey), style);
    }
}
