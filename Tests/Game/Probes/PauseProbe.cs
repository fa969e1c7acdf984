using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using OvanaEngine;

// The in-game and pause screens in the player, on the game's own level 0
// with a recording stand-in of the results screen (id 4), frames of 0.02 s
// on both clocks. The scene is played three times, the stage kept across
// the reloads:
// 1. the playable level added at once and the in-game screen shown; the
//    input pauses and resumes three times (twice with the resume button,
//    once with the pause button), then the probe counts the path's
//    subscriptions and raises the path's end; back on the in-game screen
//    the H key asks for the results; back again, a pause and the quit
//    button, which reloads level 0;
// 2. the title again: the time scale and the requests left, then the
//    in-game screen shown and level 0 loaded once more;
// 3. the in-game screen shown, and the path's subscribers read by
//    reflection before a last raise.
// A row a frame, "pause <seconds since the stage began>=<time scale of the frame>
// <fader alpha> <fader depth> <panel alpha> <screen id> <icon scale>
// <resume scale> <panel rect> <title x> <resume x> <quit x>".
public class PauseProbe : MonoBehaviour
{
    const float FrameSeconds = 0.02f;
    public RecordingScreen results;
    static int stage;
    float origin;
    PauseScreen pause;

    // The scale the engine applied to this frame: its game step over the frame's 0.02 s.
    static string Scale()
    {
        return (Time.deltaTime / FrameSeconds).ToString("G3", CultureInfo.InvariantCulture);
    }

    static string ScreenId()
    {
        return ScreenController.currentScreen == null ? "none" : ScreenController.currentScreen.screenId.ToString();
    }

    static string X(string id)
    {
        return Rounding.Of(InterfaceManager.get_LayoutRect(id).x);
    }

    void LateUpdate()
    {
        if (pause == null)
            return;
        ScreenFader fader = ScreenFader.Instance;
        Rect panel = InterfaceManager.get_LayoutRect(GameConstants.Elements.PausePanel);
        Probe.Log("pause " + Rounding.Of(Time.realtimeSinceStartup - origin),
                  Scale() + " " + Rounding.Of(fader.alpha) + " " + fader.depth + " " +
                  Rounding.Of(pause.panelAlpha) + " " + ScreenId() + " " + Rounding.Of(pause.iconScale) + " " +
                  Rounding.Of(pause.resumeScale) + " (" + Rounding.Of(panel.x) + ", " + Rounding.Of(panel.y) + ", " +
                  Rounding.Of(panel.width) + ", " + Rounding.Of(panel.height) + ") " +
                  X(GameConstants.Elements.PauseTitle) + " " + X(GameConstants.Elements.ResumeButton) + " " +
                  X(GameConstants.Elements.QuitButton));
    }

    // The path's handlers whose target is a gameplay screen: live ones, and
    // those of screens already destroyed with their scene.
    static string CountSubscriptions()
    {
        return ProbeHandlers.LiveAndDestroyed<GameplayScreen>(ProbeHandlers.Of(typeof(GameEvents), "pathCompleted", null));
    }

    static int RequestsLeft()
    {
        FieldInfo field = typeof(TimeScaleManager).GetField("requests", BindingFlags.Instance | BindingFlags.NonPublic);
        return ((ICollection)field.GetValue(TimeScaleManager.Instance)).Count;
    }

    IEnumerator WaitForTitle()
    {
        while (ScreenController.instance == null || ScreenController.instance.isSwitching ||
               ScreenController.currentScreen == null)
            yield return null;
    }

    IEnumerator Start()
    {
        origin = Time.realtimeSinceStartup;
        pause = (PauseScreen)OvanaEngine.Object.FindObjectOfType(typeof(PauseScreen));
        ++stage;
        Probe.Log("stage", stage);
        if (stage == 1)
        {
            yield return StartCoroutine(WaitForTitle());
            Application.LoadLevelAdditive(LoadingRules.PlayableLevel);
            yield return null;
            GameObject.Find(GameConstants.Objects.Menu).SetActive(false);
            ScreenController.ShowScreen(2);
            Probe.Log("gameplay shown at", Rounding.Of(Time.realtimeSinceStartup - origin));
            // The input's three pauses and resumes are over by 6.0 s (its
            // first 1.4 s leave the playable level's skipped intro to uncover it).
            while (Time.realtimeSinceStartup - origin < 6.1f)
                yield return null;
            Probe.Log("subscriptions after three pauses", CountSubscriptions());
            GameEvents.RaisePathCompleted();
            yield return StartCoroutine(ProbeWaits.Frames(20));
            Probe.Log("results shows after the raise", results.shows);
            Probe.Log("screen after the raise", ScreenId());
            ScreenController.ShowScreen(2);
            // The input's H key at 6.8 s.
            while (Time.realtimeSinceStartup - origin < 7.3f)
                yield return null;
            Probe.Log("results shows after the H key", results.shows);
            ScreenController.ShowScreen(2);
            // Then the input's pause at 7.6 s and its quit at 8.2 s.
        }
        else if (stage == 2)
        {
            Probe.Log("time scale after the quit", Scale());
            Probe.Log("requests after the quit", RequestsLeft());
            Probe.Log("fader after the quit", Rounding.Of(ScreenFader.Instance.alpha));
            yield return StartCoroutine(WaitForTitle());
            Probe.Log("screen after the quit", ScreenId());
            ScreenController.ShowScreen(2);
            yield return StartCoroutine(ProbeWaits.Frames(20));
            Probe.Log("screen before the second reload", ScreenId());
            Application.LoadLevel(0);
        }
        else
        {
            yield return StartCoroutine(WaitForTitle());
            ScreenController.ShowScreen(2);
            yield return StartCoroutine(ProbeWaits.Frames(20));
            Probe.Log("subscriptions after two reloads", CountSubscriptions());
            GameEvents.RaisePathCompleted();
            yield return StartCoroutine(ProbeWaits.Frames(20));
            Probe.Log("results shows after the last raise", results.shows);
            Probe.Log("done", true);
        }
    }
}
