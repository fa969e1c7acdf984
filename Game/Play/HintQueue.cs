using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The level's hints, one after another in the order they were queued: a
// panel with one or two localised lines slides up from the bottom of the
// screen over half a second, stays for the hint's duration and slides out
// again, all on game time, so a paused game holds its hint. The panel comes
// first and the main line last, in overlapping windows of the slide; while
// the HUD is hidden nothing is drawn, but the queue goes on.
//
// Sections: fields; queueing; showing; drawing.
public class HintQueue : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    const float SlideSeconds = 0.5f;
    // Windows of the show fraction over which each part slides in.
    const float BackgroundFrom = 0f, BackgroundTo = 0.6f;
    const float SubtextFrom = 0.5f, SubtextTo = 0.8f;
    const float TextFrom = 0.7f, TextTo = 1f;

    public Texture background;
    public StyleHolder textStyle;
    public StyleHolder subtextStyle;
    // The show routines of the hints queued and not yet begun, in queue order.
    [NonSerialized] public List<IEnumerator> queue = new List<IEnumerator>();
    // The hint on screen; null when none.
    [NonSerialized] public Hint current;
    // 0 hidden, 1 fully shown.
    public float showFraction;

    public float ShowFraction
    {
        get { return showFraction; }
        set { showFraction = value; }
    }

    // ---- Queueing --------------------------------------------------------------------------
    void Start()
    {
        StartCoroutine(RunQueue());
    }

    public void Show(string textKey, string subtextKey, float duration)
    {
        Enqueue(new Hint(textKey, subtextKey, duration));
    }

    // The routine waits unstarted until the hints before it have gone.
    public void Enqueue(Hint hint)
    {
        queue.Add(ShowRoutine(hint));
    }

    public IEnumerator RunQueue()
    {
        while (true)
        {
            if (queue.Count > 0)
            {
                IEnumerator next = queue[0];
                queue.RemoveAt(0);
                yield return StartCoroutine(next);
            }
            else
                yield return null;
        }
    }

    // ---- Showing ---------------------------------------------------------------------------
    public IEnumerator ShowRoutine(Hint hint)
    {
        current = hint;
        yield return StartCoroutine(AnimateTo(1f, SlideSeconds));
        Timer shown = new Timer(hint.duration);
        while (shown)
            yield return null;
        yield return StartCoroutine(AnimateTo(0f, SlideSeconds));
        current = null;
    }

    // Ends on the target exactly.
    public IEnumerator AnimateTo(float target, float seconds)
    {
        float start = showFraction;
        Timer timer = new Timer(seconds);
        while (timer)
        {
            showFraction = Mathf.Lerp(start, target, timer.Progress);
            yield return null;
        }
        showFraction = target;
    }

    // ---- Drawing ---------------------------------------------------------------------------
    void OnGUI()
    {
        if (current == null || !StaticSwitch.showHud)
            return;
        Rect panel = InterfaceManager.get_LayoutRect(GameConstants.Elements.HintBackground);
        GameGui.drawTexture(SlideRect(panel, BackgroundFrom, BackgroundTo), background);
        if (current.subtextKey != null)
        {
            Rect second = InterfaceManager.get_LayoutRect(GameConstants.Elements.HintSubtext);
            ScaledGui.DrawLabel(SlideRect(second, SubtextFrom, SubtextTo), Localization.Get(current.subtextKey),
                                subtextStyle);
        }
        Rect main = InterfaceManager.get_LayoutRect(GameConstants.Elements.HintText);
        ScaledGui.DrawLabel(SlideRect(main, TextFrom, TextTo), Localization.Get(current.textKey), textStyle);
    }

    // The rectangle where the current fraction puts it: at its layout place
    // once the fraction has passed the window, and moved down until its top
    // meets the screen's bottom edge before the window begins.
    public Rect SlideRect(Rect r, float from, float to)
    {
        float drop = GameScreen.height() - r.y;
        float t = Easing.EaseInOut.Evaluate(Mathf.InverseLerp(from, to, showFraction));
        return GameUtil.CenterRectOn(r, GameUtil.RectCenter(r) + new Vector2(0f, drop * (1f - t)));
    }
}
