using System.Globalization;
using OvanaEngine;

// The HUD's caption and running score total, drawn while the HUD is shown.
public class ScoreDisplay : MonoBehaviour
{
    public ScoreKeeper scoreKeeper;
    public StyleHolder captionStyle;
    public StyleHolder scoreStyle;

    // The decimal total with the thousands separator once, before the last
    // three characters, when it is longer than three: 1234567 reads 1234,567.
    public static string FormatScore(int total)
    {
        string text = total.ToString(CultureInfo.InvariantCulture);
        if (text.Length > 3)
            text = text.Insert(text.Length - 3, GameConstants.Hud.ThousandsSeparator);
        return text;
    }

    void OnGUI()
    {
        if (!StaticSwitch.showHud)
            return;
        ScaledGui.DrawLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.ScoreCaption),
                            Localization.Get(GameConstants.TextKeys.ScoreCaption), captionStyle);
        ScaledGui.DrawLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.ScoreValue),
                            FormatScore(scoreKeeper.Total), scoreStyle);
    }
}
