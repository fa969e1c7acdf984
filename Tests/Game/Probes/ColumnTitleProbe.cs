using System.Collections;
using OvanaEngine;

// The column title screen in the player, frames of 0.02 s on both clocks: a
// row a frame, "column <seconds since Show>=<fader alpha> <button x>
// <footer x> <button alpha> <image alpha> <footer alpha> <button scale>",
// through its entrance, two taps (the second during the leave) and the
// switch to the loading screen of id 1 (the column loading screen, or a
// recording stand-in in the scene without pictures); then how often it was
// made current and the footer's alpha after it. With showAgain the scene's
// cache stands on no picture at all, and the screen is shown a second time.
public class ColumnTitleProbe : MonoBehaviour
{
    public InterfaceScreen standIn;
    public bool showAgain;
    ColumnTitleScreen column;
    float origin = -1f;
    bool standInSeen;
    int standInShows;
    bool standInCurrent;

    static float Now()
    {
        return Time.realtimeSinceStartup;
    }

    static string X(string id)
    {
        return Rounding.Of(InterfaceManager.get_LayoutRect(id).x);
    }

    void LateUpdate()
    {
        if (column == null)
            column = (ColumnTitleScreen)Object.FindObjectOfType(typeof(ColumnTitleScreen));
        if (origin < 0f && ScreenController.currentScreen == column)
            origin = Now();
        if (origin < 0f)
            return;
        bool current = ScreenController.currentScreen == standIn;
        if (current && !standInCurrent)
            ++standInShows;
        standInCurrent = current;
        if (!standInSeen && ScreenController.currentScreen == standIn)
        {
            standInSeen = true;
            Probe.Log("stand-in current from", Rounding.Of(Now() - origin));
        }
        if (Now() - origin > 2.6f)
            return;
        Probe.Log("column " + Rounding.Of(Now() - origin),
                  Rounding.Of(ScreenFader.Instance.alpha) + " " + X(GameConstants.Elements.StartButton) + " " +
                  X(GameConstants.Elements.Footer) + " " + Rounding.Of(column.buttonAlpha) + " " +
                  Rounding.Of(column.imageAlpha) + " " + Rounding.Of(column.footerStyle.normal.textColor.a) + " " +
                  Rounding.Of(column.buttonScale));
    }

    IEnumerator Start()
    {
        Probe.Log("screen", Screen.width + "x" + Screen.height);
        while (origin < 0f || Now() - origin < 2.7f)
            yield return null;
        Probe.Log("stand-in shows", standInShows);
        Probe.Log("current is the stand-in", ScreenController.currentScreen == standIn);
        Probe.Log("footer alpha after the switch", Rounding.Of(column.footerStyle.normal.textColor.a));
        if (showAgain)
        {
            column.Show();
            for (int i = 0; i < 5; ++i)
                yield return null;
            ScreenController.currentScreen = column;
            for (int i = 0; i < 5; ++i)
                yield return null;
        }
        Probe.Log("done", true);
    }
}
