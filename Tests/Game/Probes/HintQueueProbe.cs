using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The hint queue in the player, frames of 0.02 s: the scene's two hint
// lists and one the probe adds after them shown one hint after another (each hint's times from its start:
// fully in, last fully shown, gone; and what it drew); a queue of its own
// held at fractions 0.55 and 1, with the rectangles it draws; a hint held
// at time scale 0 while sliding and while shown; a hint with the HUD off;
// a hint with a null key. Seen after each frame's coroutines (LateUpdate)
// and in each repaint.
public class HintQueueProbe : MonoBehaviour
{
    class Draw
    {
        public Rect rect;
        public string text;
        public bool texture;
    }

    class Seen
    {
        public Hint hint;
        public float start, full = -1f, lastFull = -1f, gone = -1f;
        public int textureDraws, labelDraws;
        public string texts = "";
    }

    HintQueue queue;
    readonly List<Seen> seen = new List<Seen>();
    Seen showing;
    readonly List<Draw> draws = new List<Draw>();
    bool recording;
    int hintDraws;

    static string Time2(float t)
    {
        return (Mathf.Round(t * 100f) / 100f).ToString("0.00", System.Globalization.CultureInfo.InvariantCulture);
    }

    void Awake()
    {
        GameGui.label = (r, text, style) =>
        {
            Record(r, text, false);
            GUI.Label(r, text, style);
        };
        GameGui.drawTexture = (r, texture) =>
        {
            Record(r, null, true);
            GUI.DrawTexture(r, texture);
        };
    }

    void Record(Rect r, string text, bool texture)
    {
        if (Event.current == null || Event.current.type != EventType.Repaint)
            return;
        ++hintDraws;
        if (showing != null)
        {
            if (texture)
                ++showing.textureDraws;
            else
            {
                ++showing.labelDraws;
                if (!showing.texts.Contains("[" + text + "]"))
                    showing.texts += "[" + text + "]";
            }
        }
        if (recording)
            draws.Add(new Draw { rect = r, text = text, texture = texture });
    }

    void LateUpdate()
    {
        if (queue == null)
            return;
        Hint current = queue.current;
        if (showing != null && showing.hint != current)
        {
            showing.gone = Time.time;
            showing = null;
        }
        if (current != null && showing == null)
        {
            showing = new Seen { hint = current, start = Time.time };
            seen.Add(showing);
        }
        if (showing != null && queue.showFraction == 1f)
        {
            if (showing.full < 0f)
                showing.full = Time.time;
            showing.lastFull = Time.time;
        }
    }

    IEnumerator WaitUntilIdle()
    {
        while (queue.current != null || queue.queue.Count > 0)
            yield return null;
    }

    IEnumerator Start()
    {
        queue = GameObject.FindWithTag(GameConstants.Tags.HintQueue).GetComponent<HintQueue>();
        // A list that starts after the scene's two: its one-line hint comes after theirs.
        HintList late = new GameObject("Late Hints").AddComponent<HintList>();
        late.hints = new[] { new Hint(GameConstants.TextKeys.HintTap, null, 0.1f) };
        yield return null;
        Probe.Log("queued after the lists started", queue.queue.Count + (queue.current != null ? 1 : 0));
        yield return StartCoroutine(WaitUntilIdle());
        yield return null;
        float origin = seen.Count > 0 ? seen[0].start : 0f;
        for (int i = 0; i < seen.Count; ++i)
        {
            Seen s = seen[i];
            Probe.Log("hint " + (i + 1), s.hint.textKey + " subtext " + (s.hint.subtextKey == null ? "null" : "'" + s.hint.subtextKey + "'") +
                                      " duration " + s.hint.duration);
            Probe.Log("hint " + (i + 1) + " times", "start " + Time2(s.start - origin) + " full " + Time2(s.full - s.start) +
                                                    " last full " + Time2(s.lastFull - s.start) + " gone " +
                                                    Time2(s.gone - s.start));
            Probe.Log("hint " + (i + 1) + " drew", s.texts);
            Probe.Log("hint " + (i + 1) + " draws a repaint", (s.textureDraws > 0) + " " +
                                                               (s.labelDraws / s.textureDraws) + " labels");
        }

        // ---- A queue of its own held at 0.55 and at 1 ----
        HintQueue held = new GameObject("Held Queue").AddComponent<HintQueue>();
        held.background = queue.background;
        held.textStyle = queue.textStyle;
        held.subtextStyle = queue.subtextStyle;
        held.current = new Hint(GameConstants.TextKeys.HintSteer, GameConstants.TextKeys.HintSteerDetail, 1f);
        string mainText = Localization.Get(GameConstants.TextKeys.HintSteer);
        string secondText = Localization.Get(GameConstants.TextKeys.HintSteerDetail);
        foreach (float fraction in new[] { 0.55f, 1f })
        {
            held.ShowFraction = fraction;
            yield return null;
            draws.Clear();
            recording = true;
            yield return new WaitForEndOfFrame();
            recording = false;
            Rect background = Last(true, null), second = Last(false, secondText), main = Last(false, mainText);
            Rect layoutBackground = InterfaceManager.get_LayoutRect(GameConstants.Elements.HintBackground);
            Rect layoutSecond = InterfaceManager.get_LayoutRect(GameConstants.Elements.HintSubtext);
            Rect layoutMain = InterfaceManager.get_LayoutRect(GameConstants.Elements.HintText);
            string at = "at " + fraction + " ";
            Probe.Log(at + "main top", main.y + " of screen " + Screen.height);
            Probe.Log(at + "second line moved", Rounding.Of(Moved(second, layoutSecond)));
            Probe.Log(at + "background moved", Rounding.Of(Moved(background, layoutBackground)));
            Probe.Log(at + "sizes kept", main.width == layoutMain.width && main.height == layoutMain.height &&
                                         second.width == layoutSecond.width && background.height == layoutBackground.height);
            Probe.Log(at + "at the layout", main.Equals(layoutMain) + " " + second.Equals(layoutSecond) + " " +
                                            background.Equals(layoutBackground));
        }
        Destroy(held.gameObject);
        yield return null;

        // ---- Time scale 0 while sliding in and while shown ----
        queue.Show(GameConstants.TextKeys.HintTap, GameConstants.TextKeys.HintTapDetail, 0.3f);
        while (queue.showFraction < 0.3f)
            yield return null;
        yield return StartCoroutine(HoldTimeScale0("sliding"));
        while (queue.showFraction < 1f)
            yield return null;
        yield return StartCoroutine(HoldTimeScale0("shown"));
        float resumed = Time.time;
        yield return StartCoroutine(WaitUntilIdle());
        Probe.Log("after time scale 0, gone after", Time2(Time.time - resumed));

        // ---- The HUD off: nothing drawn, the queue goes on ----
        StaticSwitch.showHud = false;
        hintDraws = 0;
        float hidden = Time.time;
        queue.Show(GameConstants.TextKeys.HintGrab, null, 0.2f);
        yield return null;
        Probe.Log("HUD off: showing", queue.current != null);
        yield return StartCoroutine(WaitUntilIdle());
        Probe.Log("HUD off: draws", hintDraws);
        Probe.Log("HUD off: gone after", Time2(Time.time - hidden));
        StaticSwitch.showHud = true;

        // ---- A null key ----
        seen.Clear();
        queue.Show(null, null, 0.1f);
        yield return StartCoroutine(WaitUntilIdle());
        yield return null;
        Probe.Log("null key drew", seen.Count == 1 ? seen[0].texts : "nothing");
        Probe.Log("done", true);
    }

    IEnumerator HoldTimeScale0(string stage)
    {
        float fraction = queue.showFraction;
        Hint hint = queue.current;
        Time.timeScale = 0f;
        for (int i = 0; i < 30; ++i)
            yield return null;
        Probe.Log("time scale 0 " + stage + ": held", (queue.showFraction == fraction) + " " + (queue.current == hint));
        Time.timeScale = 1f;
    }

    // How far along its way from the bottom edge the rectangle stands: 1 at its layout place.
    static float Moved(Rect drawn, Rect layout)
    {
        float drop = Screen.height - layout.y;
        return 1f - (drawn.y - layout.y) / drop;
    }

    // The last recorded draw of that kind (the text itself comes after its shadow copies).
    Rect Last(bool texture, string text)
    {
        for (int i = draws.Count - 1; i >= 0; --i)
            if (draws[i].texture == texture && (texture || draws[i].text == text))
                return draws[i].rect;
        return new Rect(-1f, -1f, -1f, -1f);
    }
}
