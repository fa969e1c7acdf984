using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// A full-screen page of the game (title, loading, in-game, pause, results).
// The scene's screen controller finds it by its id, shows one screen at a
// time and draws the current one from its own GUI pass: a screen gets no GUI
// message of its own. How the controller reaches the screen to this one
// (directly or through black) is this screen's transition.
//
// The six operations below are the screen's virtual ones, declared in the
// order the controller relies on; keep them so.
public abstract class InterfaceScreen : MonoBehaviour
{
    // Named values that AnimateValue eases between 0 and 1.
    public Dictionary<string, float> animatedValues = new Dictionary<string, float>();
    public int screenId;
    // 0: the switch to this screen is direct; any other value: through a black fade.
    public int transition;

    // Once per GUI event while the screen is current.
    public abstract void DrawGui();

    // On the previous screen once a switch away from it is complete.
    public virtual void OnHidden()
    {
    }

    public virtual void OnVisibilityChanged(bool visible)
    {
    }

    // Screens that override it stop their coroutines and call this one.
    public virtual void Hide()
    {
        OnVisibilityChanged(false);
    }

    // Every screen overrides it to reset its state and start its entrance, and calls this one.
    public virtual void Show()
    {
        OnVisibilityChanged(true);
    }

    // How long the controller waits after Hide before it goes on with a switch.
    public abstract float GetHideDuration();

    // Eases the named value to 1 (show) or 0 after the delay, calling
    // onStarted (may be null) when the delay is over. A key not yet known
    // starts at 0.
    public void AnimateValue(string key, float delay, bool show, float duration, Action onStarted)
    {
        if (!animatedValues.ContainsKey(key))
            animatedValues.Add(key, 0f);
        StartCoroutine(AnimateValueRoutine(key, delay, show ? 1f : 0f, duration, onStarted));
    }

    // On real time, so it runs while the game is slowed or paused.
    public IEnumerator AnimateValueRoutine(string key, float delay, float target, float duration, Action onStarted)
    {
        Timer wait = new Timer(delay, true);
        while (wait)
            yield return null;
        if (onStarted != null)
            onStarted();
        Timer timer = new Timer(duration, true);
        float start = animatedValues[key];
        while (timer)
        {
            animatedValues[key] = Mathf.Lerp(start, target, Easing.EaseInOut.Evaluate(timer.Progress));
            yield return null;
        }
        animatedValues[key] = target;
    }
}
