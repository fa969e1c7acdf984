using System.Collections.Generic;
using OvanaEngine;

// The menu scene's loading screen in the player (the game's own level 0,
// with this probe on an object of its own), frames of 0.02 s on both
// clocks. Once the title's entrance is over (2.2 s) it asks for the
// loading screen, then logs a row a frame from the frame the loading screen is
// current, "loading <seconds since then>=" and the values of Columns, and
// the moments things change ("... at=<seconds>"). With hideDuringLoad it
// switches back to the title as soon as the load exists and logs the tip
// line's values a while longer.
public class LoadingProbe : MonoBehaviour
{
    const float TitleEntrance = 2.2f;
    public bool hideDuringLoad;
    LoadingScreen loading;
    float origin = -1f;
    bool asked;
    bool pressed;
    bool awake;
    bool done;
    bool hidden;
    bool targetsLogged;
    int lastScreen = -1;
    int rows;

    // The row's values, in order.
    public static readonly string[] Columns =
    {
        "progress", "isDone", "phase", "buttonAlpha", "contentAlpha", "tipAlpha", "footerAlpha", "buttonScale",
        "continuePressed", "textY", "barY", "captionX", "legend1X", "legend2X", "backgroundY", "logoY", "buttonY",
        "tipVisible", "tipIndex", "levelAwake", "screen", "menuActive", "titleMusic", "backgroundX", "logoX", "frame",
    };

    static float Now()
    {
        return Time.realtimeSinceStartup;
    }

    string Since()
    {
        return Rounding.Of(Now() - origin);
    }

    static Rect At(string id)
    {
        return InterfaceManager.get_LayoutRect(id);
    }

    static string MusicVolume(string name)
    {
        foreach (string suffix in new[] { "", GameConstants.Objects.MusicFadingSuffix })
        {
            GameObject player = GameObject.Find(string.Format(GameConstants.Objects.MusicPlayerFormat, name) + suffix);
            if (player != null)
                return Rounding.Of(player.GetComponent<AudioPlayer>().volume);
        }
        return "none";
    }

    static int ScreenId()
    {
        return ScreenController.currentScreen == null ? -1 : ScreenController.currentScreen.screenId;
    }

    void LateUpdate()
    {
        if (loading == null)
            loading = (LoadingScreen)Object.FindObjectOfType(typeof(LoadingScreen));
        ScreenController controller = ScreenController.instance;
        if (!asked && controller != null && !controller.isSwitching && ScreenController.currentScreen != null &&
            Now() >= TitleEntrance)
        {
            asked = true;
            ScreenController.ShowScreen(1);
        }
        if (origin < 0f && ScreenController.currentScreen == loading)
            origin = Now();
        if (origin < 0f)
            return;
        AsyncOperation load = loading.loadOperation;
        bool levelAwake = GameObject.Find("Level Scene Root") != null;
        Note(!pressed && loading.continuePressed, ref pressed, "continue pressed at");
        Note(!awake && levelAwake, ref awake, "level awake at");
        Note(!done && load != null && load.isDone, ref done, "load done at");
        if (ScreenId() != lastScreen)
        {
            lastScreen = ScreenId();
            Probe.Log("screen " + lastScreen + " at", Since());
        }
        if (hideDuringLoad && !hidden && load != null)
        {
            hidden = true;
            Probe.Log("hidden at", Since());
            ScreenController.ShowScreen(0);
        }
        // The rows of a held load go on for 800 frames, those of a
        // continued one until the in-game screen has shown.
        if (++rows > 1000)
            return;
        // As this frame's GUI will see it.
        bool loadingPhase = LoadingRules.ShowsLoading(loading.isLoading, load != null, load != null ? load.progress : 0f);
        List<string> values = new List<string>
        {
            load == null ? "none" : Rounding.Of(load.progress), load != null && load.isDone ? "1" : "0",
            loadingPhase ? "L" : "W", Rounding.Of(loading.buttonAlpha), Rounding.Of(loading.contentAlpha),
            Rounding.Of(loading.tipAlpha), Rounding.Of(loading.footerAlpha), Rounding.Of(loading.buttonScale),
            loading.continuePressed ? "1" : "0", Rounding.Of(At(GameConstants.Elements.LoadingText).y),
            Rounding.Of(At(GameConstants.Elements.ProgressBar).y), Rounding.Of(At(GameConstants.Elements.LegendCaption).x),
            Rounding.Of(At(GameConstants.Elements.FirstLegend).x), Rounding.Of(At(GameConstants.Elements.SecondLegend).x),
            Rounding.Of(At(GameConstants.Elements.ScreenBackground).y), Rounding.Of(At(GameConstants.Elements.ScreenLogo).y),
            Rounding.Of(At(GameConstants.Elements.StartButton).y), loading.tipVisible ? "1" : "0",
            loading.tipIndex.ToString(), levelAwake ? "1" : "0", ScreenId().ToString(),
            loading.sceneRoot.activeSelf ? "1" : "0", MusicVolume("TitleMusic"),
            Rounding.Of(At(GameConstants.Elements.ScreenBackground).x), Rounding.Of(At(GameConstants.Elements.ScreenLogo).x),
            Time.frameCount.ToString(),
        };
        Probe.Log("loading " + Since(), string.Join(" ", values.ToArray()));
        if (!targetsLogged && Now() - origin > 2.2f)
        {
            targetsLogged = true;
            Probe.Log("targets after the entrance", Rounding.Of(loading.backgroundTarget) + " " + Rounding.Of(loading.logoTarget));
        }
    }

    void Note(bool happened, ref bool flag, string name)
    {
        if (!happened)
            return;
        flag = true;
        Probe.Log(name, Since());
    }

    void Start()
    {
        Probe.Log("screen size", Screen.width + "x" + Screen.height);
    }
}
