using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// The results screen in the player, on the game's own level 0, frames of
// 0.02 s on both clocks; the stage is kept across the reloads of level 0.
// With the default game services (no kit):
// 1. the title, then id 4 shown and LevelFinished raised with a fixed
//    result (score 1000, sums 3, 5, 7, outcomes 200 met, 0, 50 met, 0); a
//    row a frame from the raise on; the input taps objective 2, Submit,
//    the leaderboard and Continue (the time scale set to 0.5 before);
// 2. level 0 again: the time scale, the title, the LevelFinished handlers
//    of live and destroyed screens after id 4 is shown twice (reflection); then a
//    result and, once objective 1 has counted, a second one that restarts
//    the reveal; level 0 loaded once more;
// 3. the playable level added, the in-game screen shown and the path's end
//    raised: the results screen shown before the level's result arrives.
// With --game-service local: stage 1 as above, the input tapping Submit
// twice and the leaderboard; then a submit and, in the same frame, a
// reload of level 0, so that the report's answer reaches a destroyed
// screen (a report of the probe's own, answered after it, tells when);
// stage 2 waits for it.
// A row a frame: "results <seconds since the raise>=<frame drawn 0/1>
// <fader alpha> <fader depth> <frame alpha> <table alpha> <value alphas 3>
// <value scales 3> <show table 0/1> <objectives alpha> <revealed 0/1>
// <objective alphas 4> <objective scales 4> <buttons alpha> <shown score>
// <pending> <count playing 0/1> <submit key>
// <selected> <screen id> <outcome count>".
public class ResultsProbe : MonoBehaviour
{
    static int stage;
    static bool localKit;
    static ResultsScreen earlier;
    ResultsScreen results;
    float origin = -1f;
    readonly HudDrawLog draws = new HudDrawLog();

    static ObjectiveOutcome Outcome(int points, float value, float threshold, int id)
    {
        ObjectiveOutcome outcome = new ObjectiveOutcome();
        outcome.points = points;
        outcome.value = value;
        outcome.threshold = threshold;
        outcome.id = id;
        return outcome;
    }

    static GameResult FixedResult()
    {
        return new GameResult(1000, 3, 5, 7, Outcome(200, 4f, 3f, 1), Outcome(0, 0.25f, 0.5f, 2),
                              Outcome(50, 2f, 2f, 3), Outcome(0, 1f, 0f, 4));
    }

    static string B(bool value)
    {
        return value ? "1" : "0";
    }

    static string R(float value)
    {
        return Rounding.Of(value);
    }

    static string ScreenId()
    {
        return ScreenController.currentScreen == null ? "none" : ScreenController.currentScreen.screenId.ToString();
    }

    static string Join(List<float> values, int count)
    {
        string text = "";
        for (int i = 0; i < count; ++i)
            text += (i == 0 ? "" : " ") + R(values[i]);
        return text;
    }

    void LateUpdate()
    {
        if (origin < 0f || results == null)
            return;
        ScreenFader fader = ScreenFader.Instance;
        AudioPlayer count = results.countPlayer;
        Probe.Log("results " + R(Time.realtimeSinceStartup - origin),
                  B(draws.Drew(results.frameTexture)) + " " + R(fader.alpha) + " " + fader.depth + " " +
                  R(results.frameAlpha) + " " + R(results.tableAlpha) + " " + Join(results.tableValueAlphas, 3) + " " +
                  Join(results.tableValueScales, 3) + " " + B(results.showTable) + " " + R(results.objectivesAlpha) +
                  " " + B(results.objectivesRevealed) + " " + Join(results.objectiveAlphas, 4) + " " +
                  Join(results.objectiveScales, 4) + " " + R(results.buttonsAlpha) + " " + results.displayedScore +
                  " " + results.pendingScore + " " + B(count.IsPlaying()) + " " +
                  results.submitStatusKey + " " + results.selectedObjective + " " + ScreenId() + " " +
                  results.outcomes.Count);
        draws.Clear();
    }

    // The labels the screen drew in the last frame, joined by " | ".
    string Labels()
    {
        return string.Join(" | ", draws.labels.ToArray());
    }

    IEnumerator WaitForScreen(int id)
    {
        while (ScreenController.instance == null || ScreenController.instance.isSwitching ||
               ScreenController.currentScreen == null || ScreenController.currentScreen.screenId != id)
            yield return null;
    }

    IEnumerator Until(float seconds)
    {
        while (Time.realtimeSinceStartup - origin < seconds)
            yield return null;
    }

    // The LevelFinished handlers whose target is a results screen: live ones and destroyed ones.
    static string CountSubscriptions()
    {
        return ProbeHandlers.LiveAndDestroyed<ResultsScreen>(ProbeHandlers.Of(typeof(GameEvents), "levelFinished", null));
    }

    // Shows id 4 and raises the result once it is shown.
    IEnumerator ShowAndRaise(GameResult result, int showings)
    {
        for (int i = 0; i < showings; ++i)
        {
            // From the title the switch is direct; from id 4 itself too.
            ScreenController.ShowScreen(4);
            yield return null;
            yield return StartCoroutine(WaitForScreen(4));
        }
        Probe.Log("subscriptions after the showing", CountSubscriptions());
        origin = Time.realtimeSinceStartup;
        Probe.Log("raised at frame", Time.frameCount);
        Probe.Log("raised at real time", R(origin));
        GameEvents.RaiseLevelFinished(result);
    }

    IEnumerator Start()
    {
        ++stage;
        Probe.Log("stage", stage);
        results = (ResultsScreen)OvanaEngine.Object.FindObjectOfType(typeof(ResultsScreen));
        draws.Install();
        yield return StartCoroutine(WaitForScreen(0));
        if (stage == 1)
            yield return StartCoroutine(Reveal());
        else if (stage == 2 && localKit)
        {
            yield return StartCoroutine(ProbeWaits.Frames(60));
            Probe.Log("late answer's screen destroyed", earlier == null);
            Probe.Log("submit key of the destroyed screen", earlier.submitStatusKey);
            Probe.Log("done", true);
        }
        else if (stage == 2)
            yield return StartCoroutine(SecondResult());
        else
            yield return StartCoroutine(RealLevel());
    }

    IEnumerator Reveal()
    {
        yield return StartCoroutine(ShowAndRaise(FixedResult(), 1));
        // Objective 1's texts, then (after the input's tap on objective 2 at 18.5 s) objective 2's.
        yield return StartCoroutine(Until(18.3f));
        Probe.Log("texts of objective 1", Labels());
        yield return StartCoroutine(Until(19.0f));
        Probe.Log("texts of objective 2", Labels());
        // The input's Submit at 19.5 s.
        yield return StartCoroutine(Until(20.4f));
        Probe.Log("texts after the submit", Labels());
        // Only the local kit signs in and takes the report.
        localKit = results.submitStatusKey == GameConstants.TextKeys.ResultsSubmitted;
        if (localKit)
        {
            // The second Submit at 20.5 s, the leaderboard at 21.5 s.
            yield return StartCoroutine(Until(22.5f));
            earlier = results;
            earlier.submitStatusKey = "probe.marker";
            results.SubmitScore();
            // Answered after the screen's own report: its arrival dates that one.
            OvanaEngine.SocialPlatforms.Social.ReportScore(1L, "probe.board",
                                                           ok => Probe.Log("a later answer arrives in stage", stage));
            Application.LoadLevel(0);
            yield break;
        }
        // The leaderboard at 21.5 s, then Continue at 23 s at half speed.
        yield return StartCoroutine(Until(22.5f));
        Time.timeScale = 0.5f;
    }

    IEnumerator SecondResult()
    {
        Probe.Log("time scale after the continue", Time.deltaTime / 0.02f);
        Probe.Log("screen after the continue", ScreenId());
        yield return StartCoroutine(ShowAndRaise(FixedResult(), 2));
        // Objective 1 is revealed at 10.5 s and counted by 10.6 s.
        yield return StartCoroutine(Until(11f));
        Probe.Log("score before the second result", results.displayedScore);
        GameEvents.RaiseLevelFinished(new GameResult(300, 1, 2, 3, Outcome(0, 1f, 3f, 1), Outcome(100, 0.75f, 0.5f, 2),
                                                     Outcome(0, 0f, 2f, 3), Outcome(0, 2f, 0f, 4)));
        Probe.Log("second result at", R(Time.realtimeSinceStartup - origin));
        yield return StartCoroutine(Until(11f + 16.5f));
        string points = "";
        foreach (ObjectiveOutcome outcome in results.outcomes)
            points += outcome.points + " ";
        Probe.Log("outcomes after the second result", points.Trim());
        Probe.Log("score after the second result", results.displayedScore);
        origin = -1f;
        Application.LoadLevel(0);
    }

    IEnumerator RealLevel()
    {
        Application.LoadLevelAdditive(LoadingRules.PlayableLevel);
        yield return null;
        GameObject.Find(GameConstants.Objects.Menu).SetActive(false);
        ScreenController.ShowScreen(2);
        yield return StartCoroutine(WaitForScreen(2));
        yield return StartCoroutine(ProbeWaits.Frames(10));
        float start = Time.realtimeSinceStartup;
        GameEvents.RaisePathCompleted();
        float shown = -1f, arrived = -1f;
        while (Time.realtimeSinceStartup - start < 1.5f)
        {
            if (shown < 0f && ScreenController.currentScreen == results)
                shown = Time.realtimeSinceStartup - start;
            if (arrived < 0f && results.result != null)
                arrived = Time.realtimeSinceStartup - start;
            yield return null;
        }
        Probe.Log("results shown after the path's end", R(shown));
        Probe.Log("result arrived after the path's end", R(arrived));
        yield return StartCoroutine(ProbeWaits.Frames(120));
        Probe.Log("shown with the level's result", results.isVisible && results.outcomes.Count == 4);
        Probe.Log("subscriptions after the level's result", CountSubscriptions());
        Probe.Log("done", true);
    }
}
