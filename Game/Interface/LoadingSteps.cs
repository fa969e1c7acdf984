using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The coroutine steps the two loading screens take alike: a fade of one
// value, the tips' rotation, the continue's start and the hand-over to the
// in-game screen. Each writes through a setter rather than
// into a shared base, because the scene stores every screen's fields in
// that screen's own order. The timers are made when a step first runs, as
// a screen's own coroutine would make them.
public static class LoadingSteps
{
    // Writes the timer's progress, 0 to 1, once a frame while it runs; the
    // last interpolated value stays.
    public static IEnumerator Fade(float duration, bool useRealTime, Action<float> apply)
    {
        Timer timer = new Timer(duration, useRealTime);
        while (timer)
        {
            apply(timer.Progress);
            yield return null;
        }
    }

    // As Fade, then 1 exactly, however the last frame fell.
    public static IEnumerator FadeToEnd(float duration, bool useRealTime, Action<float> apply)
    {
        IEnumerator fade = Fade(duration, useRealTime, apply);
        while (fade.MoveNext())
            yield return fade.Current;
        apply(1f);
    }

    // Fades the first tip in, holds it, fades it out, moves to the next and
    // so on, for as long as it runs; show receives the tip's index and its
    // alpha, on the scaled clock. The index moves only while the line is
    // clear. With no tips it shows none and ends. Its fades are its own
    // steps, so stopping the screen's coroutine by name stops them.
    public static IEnumerator RotateTips(List<string> tipKeys, float fadeSeconds, float holdSeconds,
                                         Action<int, float> show)
    {
        if (!LoadingRules.HasTips(tipKeys))
            yield break;
        int index = 0;
        while (true)
        {
            IEnumerator fadeIn = FadeToEnd(fadeSeconds, false, alpha => show(index, alpha));
            while (fadeIn.MoveNext())
                yield return fadeIn.Current;
            yield return new WaitForSeconds(holdSeconds);
            IEnumerator fadeOut = FadeToEnd(fadeSeconds, false, alpha => show(index, 1f - alpha));
            while (fadeOut.MoveNext())
                yield return fadeOut.Current;
            index = LoadingRules.NextTip(index, tipKeys.Count);
        }
    }

    // A press of continue: neither the button's fade-in (a press during it)
    // nor the tips' next fade may raise again an alpha the fade-out lowers.
    public static void BeginContinue(MonoBehaviour screen)
    {
        GameLog.info(GameConstants.Logs.Continuing);
        screen.StopCoroutine(GameConstants.Coroutines.LoadingButtonFadeIn);
        screen.StopCoroutine(GameConstants.Coroutines.LoadingTips);
    }

    // Once the level is in: the menu's music and objects go and the in-game screen (id 2) takes over.
    public static void HandOver(MonoBehaviour screen, GameObject sceneRoot, float musicFadeOut)
    {
        screen.StopCoroutine(GameConstants.Coroutines.LoadingTips);
        MusicManager.StopMusic(musicFadeOut);
        sceneRoot.SetActive(false);
        ScreenController.ShowScreen(2);
    }
}
