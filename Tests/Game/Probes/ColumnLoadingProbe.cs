using OvanaEngine;

// The column design's loading screen in the player, after its title screen
// (the column title scene), frames of 0.02 s on both clocks: a row a frame
// from the frame it is current, "columnload <seconds since then>=<loading
// line x> <bar x> <caption x> <first legend x> <second legend x> <button x>
// <content alpha> <caption alpha> <button alpha> <tip alpha> <fader alpha>
// <phase> <continue pressed> <screen id>", and the moments things change
// ("... at=<seconds>").
public class ColumnLoadingProbe : MonoBehaviour
{
    ColumnLoadingScreen column;
    float origin = -1f;
    bool pressed;
    bool done;
    int lastScreen = -1;

    static string X(string id)
    {
        return Rounding.Of(InterfaceManager.get_LayoutRect(id).x);
    }

    string Since()
    {
        return Rounding.Of(Time.realtimeSinceStartup - origin);
    }

    void LateUpdate()
    {
        if (column == null)
            column = (ColumnLoadingScreen)Object.FindObjectOfType(typeof(ColumnLoadingScreen));
        if (origin < 0f && ScreenController.currentScreen == column)
            origin = Time.realtimeSinceStartup;
        if (origin < 0f)
            return;
        AsyncOperation load = column.loadOperation;
        if (!pressed && column.continuePressed)
        {
            pressed = true;
            Probe.Log("column continue pressed at", Since());
        }
        if (!done && load != null && load.isDone)
        {
            done = true;
            Probe.Log("column load done at", Since());
        }
        int screen = ScreenController.currentScreen == null ? -1 : ScreenController.currentScreen.screenId;
        if (screen != lastScreen)
        {
            lastScreen = screen;
            Probe.Log("column screen " + screen + " at", Since());
        }
        bool loadingPhase = LoadingRules.ShowsLoading(column.isLoading, load != null, column.Progress);
        Probe.Log("columnload " + Since(),
                  X(GameConstants.Elements.LoadingText) + " " + X(GameConstants.Elements.ProgressBar) + " " +
                  X(GameConstants.Elements.LegendCaption) + " " + X(GameConstants.Elements.FirstLegend) + " " +
                  X(GameConstants.Elements.SecondLegend) + " " + X(GameConstants.Elements.StartButton) + " " +
                  Rounding.Of(column.contentAlpha) + " " + Rounding.Of(column.captionAlpha) + " " +
                  Rounding.Of(column.buttonAlpha) + " " + Rounding.Of(column.tipAlpha) + " " +
                  Rounding.Of(ScreenFader.Instance.alpha) + " " + (loadingPhase ? "L" : "W") + " " +
                  (column.continuePressed ? "1" : "0") + " " + screen);
    }
}
