using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The HUD at 0.02 s a frame, with a probe giant its spawner spawns on
// request: the progress bar before and after the spawn, at levelProgress
// 1 and 0 (the marker's centre on the track's edges, frames logged); the
// rage meter's shows, its full glow, an end during the fade-in, the fill's
// fall and the effect's scroll; the score's texts and caption; the HUD
// switch off (a frame); and the bar's material copy after the bar is gone.
// What a frame shows is read in LateUpdate, after the meter's coroutines.
public class HudProbe : MonoBehaviour
{
    LevelProgressBar bar;
    RageMeter meter;
    ScoreDisplay score;
    PrefabSpawner spawner;
    Material sharedFill;
    readonly HudDrawLog draws = new HudDrawLog();

    // The meter's alpha and pulse at each frame's end, with the game time.
    bool recording;
    readonly List<float> times = new List<float>();
    readonly List<float> alphas = new List<float>();
    readonly List<float> pulses = new List<float>();
    readonly List<float> fills = new List<float>();

    void Awake()
    {
        GameObject hud = GameObject.Find(GameConstants.Objects.Hud);
        bar = hud.GetComponent<LevelProgressBar>();
        meter = hud.GetComponent<RageMeter>();
        score = hud.GetComponent<ScoreDisplay>();
        spawner = bar.spawner;
        // Before any Start: still the shared asset.
        sharedFill = bar.fillMaterial;
        draws.Install();
    }

    void LateUpdate()
    {
        if (!recording)
            return;
        times.Add(Time.time);
        alphas.Add(meter.alpha);
        pulses.Add(meter.pulse);
        fills.Add(meter.fill);
    }

    void StartRecording()
    {
        times.Clear();
        alphas.Clear();
        pulses.Clear();
        fills.Clear();
        recording = true;
    }

    static string Seconds(float s)
    {
        return Rounding.Of(Mathf.Round(s * 50f) / 50f);
    }

    // Seconds from t0 to the first recorded time after t0 + skip at which the test holds; -1 when never.
    float FirstTime(float t0, System.Func<int, bool> test, float skip = 0f)
    {
        for (int i = 0; i < times.Count; ++i)
            if (times[i] >= t0 + skip && test(i))
                return times[i] - t0;
        return -1f;
    }

    IEnumerator Start()
    {
        yield return null;
        yield return null;
        // ---- The progress bar ----
        Material copy = bar.fillMaterial;
        Probe.Log("before the spawn: progress, fill property, mover",
                  bar.progress + ", " + copy.GetFloat(GameConstants.Properties.Fill) + ", " + (bar.mover == null ? "none" : "set"));
        Probe.Log("the bar's material is a copy of the shared one", copy != sharedFill && copy.shader == sharedFill.shader);
        spawner.Spawn();
        yield return null;
        GiantMover mover = bar.mover;
        Probe.Log("after the spawn: the bar's mover is the spawned giant's", mover != null && mover.gameObject == spawner.Instance);
        Probe.Log("after the spawn: the meter's relay is the spawned giant's",
                  meter.relay != null && meter.relay.gameObject == spawner.Instance);
        mover.enabled = false;
        Rect track = InterfaceManager.get_LayoutRect(GameConstants.Elements.ProgressTrack);
        foreach (float level in new float[] { 1f, 0f, 0.5f })
        {
            mover.levelProgress = level;
            yield return null;
            draws.Clear();
            yield return null;
            Rect marker = draws.RectOf(bar.markerTexture);
            Probe.Log("levelProgress " + level + ": progress, fill property", bar.progress + ", " + Rounding.Of(copy.GetFloat(GameConstants.Properties.Fill)));
            Probe.Log("levelProgress " + level + ": the marker's centre y from the track's top, its height",
                      Rounding.Of(marker.center.y - track.y) + ", " + track.height);
            Probe.Log("levelProgress " + level + " in frame", Time.frameCount);
        }
        Probe.Log("the shared fill material's fill property", sharedFill.GetFloat(GameConstants.Properties.Fill));

        // ---- The score ----
        ScoreKeeper keeper = score.scoreKeeper;
        foreach (int total in new int[] { 0, 999, 1000, 1234567 })
        {
            keeper.total = total;
            yield return null;
            draws.Clear();
            yield return null;
            Probe.Log("score " + total + ": the labels drawn", string.Join(" / ", LabelTexts()));
        }
        Probe.Log("the caption's text from the table", Localization.Get(GameConstants.TextKeys.ScoreCaption));

        // ---- The rage meter ----
        // A gain: in over 0.3 s, 2 s shown, out over 0.3 s.
        StartRecording();
        float t0 = Time.time;
        meter.OnRageGained();
        yield return StartCoroutine(ProbeWaits.Frames(150));
        Probe.Log("one gain: seconds to alpha 1, to the fade out, to alpha 0",
                  Seconds(FirstTime(t0, i => alphas[i] >= 1f)) + ", " +
                  Seconds(FirstTime(t0, i => alphas[i] < 1f, 0.5f)) + ", " +
                  Seconds(FirstTime(t0, i => alphas[i] <= 0f, 0.5f)));

        // Two gains 1 s apart.
        StartRecording();
        t0 = Time.time;
        meter.OnRageGained();
        yield return new WaitForSeconds(1f);
        float t1 = Time.time;
        meter.OnRageGained();
        yield return StartCoroutine(ProbeWaits.Frames(160));
        float lowest = 1f;
        for (int i = 0; i < times.Count; ++i)
            if (times[i] > t0 + 0.3f && times[i] < t1 + 2.3f)
                lowest = Mathf.Min(lowest, alphas[i]);
        Probe.Log("two gains 1 s apart: from the second, seconds to the fade out, to alpha 0",
                  Seconds(FirstTime(t1, i => alphas[i] < 1f)) + ", " + Seconds(FirstTime(t1, i => alphas[i] <= 0f)));
        Probe.Log("two gains 1 s apart: the lowest alpha between", Rounding.Of(lowest));

        // Full: it stays, the glow pulses; then rage ends.
        StartRecording();
        t0 = Time.time;
        meter.OnRageFull();
        yield return new WaitForSeconds(3f);
        bool followsPingPong = true;
        float highest = 0f, least = 1f;
        for (int i = 0; i < times.Count; ++i)
            if (times[i] > t0 + 0.1f)
            {
                followsPingPong &= Mathf.Abs(pulses[i] - Mathf.PingPong(times[i] * 5f, 1f)) < 1e-4f;
                highest = Mathf.Max(highest, pulses[i]);
                least = Mathf.Min(least, pulses[i]);
            }
        Probe.Log("full: alpha after 3 s, the pulse follows the 0.4 s ping-pong, its range",
                  Rounding.Of(meter.alpha) + ", " + followsPingPong + ", " + Rounding.Of(least) + " " + Rounding.Of(highest));
        draws.Clear();
        yield return null;
        Probe.Log("full: the glow drawn", draws.Drew(meter.glowTexture));
        StartRecording();
        t0 = Time.time;
        meter.OnRageEnded();
        yield return StartCoroutine(ProbeWaits.Frames(30));
        Probe.Log("rage ended: pulse, seconds to alpha 0", Rounding.Of(meter.pulse) + ", " + Seconds(FirstTime(t0, i => alphas[i] <= 0f)));

        // Rage ends during the fade-in.
        meter.OnRageGained();
        yield return StartCoroutine(ProbeWaits.Frames(5));
        float reached = meter.alpha;
        StartRecording();
        t0 = Time.time;
        meter.OnRageEnded();
        yield return StartCoroutine(ProbeWaits.Frames(30));
        float after = 0f;
        bool falling = true;
        for (int i = 0; i < alphas.Count; ++i)
        {
            after = Mathf.Max(after, alphas[i]);
            if (i > 0)
                falling &= alphas[i] <= alphas[i - 1];
        }
        Probe.Log("ended in the fade-in: alpha reached, the highest after, falling, seconds to 0",
                  Rounding.Of(reached) + ", " + Rounding.Of(after) + ", " + falling + ", " + Seconds(FirstTime(t0, i => alphas[i] <= 0f)));

        // A gain through the relay shows the meter and moves the fill.
        EventRelay relay = meter.relay;
        relay.AddRage(UnitDescriptor.UnitType.Peasant);
        yield return new WaitForSeconds(0.5f);
        Probe.Log("a gain of 10 through the relay: alpha, fill", Rounding.Of(meter.alpha) + ", " + Rounding.Of(meter.fill));

        // The fill: from 1 down to 0 at 0.5 a second.
        relay.rageLevel = relay.maxRage;
        yield return new WaitForSeconds(2.5f);
        Probe.Log("fraction 1: fill, fill property", Rounding.Of(meter.fill) + ", " + Rounding.Of(meter.fillMaterial.GetFloat(GameConstants.Properties.Fill)));
        StartRecording();
        t0 = Time.time;
        relay.rageLevel = 0f;
        yield return new WaitForSeconds(1f);
        Probe.Log("fraction 0 after 1 s: fill", Rounding.Of(meter.fill));
        yield return new WaitForSeconds(1.5f);
        Probe.Log("fraction 0: seconds to fill 0", Seconds(FirstTime(t0, i => fills[i] <= 0f)));
        recording = false;

        // The effect's scroll, per scaled second.
        Material effect = meter.effectMaterial;
        float y0 = effect.mainTextureOffset.y;
        yield return StartCoroutine(ProbeWaits.Frames(50));
        float y1 = effect.mainTextureOffset.y;
        Time.timeScale = 0.5f;
        yield return StartCoroutine(ProbeWaits.Frames(50));
        float y2 = effect.mainTextureOffset.y;
        Time.timeScale = 1f;
        Probe.Log("the effect's offset over 1 s at time scale 1, then 0.5",
                  Rounding.Of(y1 - y0) + ", " + Rounding.Of(y2 - y1) + ", x " + effect.mainTextureOffset.x);
        Probe.Log("the effect material's alpha follows the meter", Mathf.Abs(effect.color.a - meter.alpha) < 1e-6f);

        // The HUD switch off: the meter still draws, the bar and the score do not.
        meter.StopAllCoroutines();
        meter.SetAlpha(1f);
        keeper.total = 4321;
        StaticSwitch.showHud = false;
        yield return null;
        draws.Clear();
        yield return null;
        Probe.Log("showHud off: bar frame, marker, score labels, rage bar drawn",
                  draws.Drew(bar.frameTexture) + ", " + draws.Drew(bar.markerTexture) + ", " + draws.labels.Count + ", " +
                  draws.Drew(meter.barTexture));
        Probe.Log("showHud off in frame", Time.frameCount);
        yield return null;
        StaticSwitch.showHud = true;
        yield return null;
        draws.Clear();
        yield return null;
        Probe.Log("showHud on in frame", Time.frameCount);
        yield return null;

        // The bar gone: its copy goes with it, the shared asset stays.
        Destroy(bar);
        yield return null;
        yield return null;
        Probe.Log("the bar destroyed: its copy gone, the shared material there", (copy == null) + ", " + (sharedFill != null));
        Probe.Log("cases done in frame", Time.frameCount);
    }

    List<string> LabelTexts()
    {
        // Each label is drawn with its shadows first: keep one of each text, in order.
        List<string> texts = new List<string>();
        foreach (string text in draws.labels)
            if (!texts.Contains(text))
                texts.Add(text);
        return texts;
    }
}
