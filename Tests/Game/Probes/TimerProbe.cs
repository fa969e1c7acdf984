using System.Collections;
using OvanaEngine;

// Timers in the player, one step after another on the probe's own
// coroutine: at time scale 0 a scaled timer stands while a real-time one
// made with it runs; a wait ends when its copy ends, however the original
// is extended; a wait on a finished timer resumes its waiter in the same
// frame; and a wait whose requester is destroyed goes on across a level
// load. The probe keeps its object across the load to see it. First, a
// scaled timer's progress read straight from the engine's clock answers as
// the same reading through the clock seam, bit for bit, over spans and
// elapsed times at and beyond every edge.
public class TimerProbe : MonoBehaviour
{
    // The handle the requester leaves, and the requester itself.
    public Coroutine requestedWait;
    public TimerWaitRequester requester;
    public float requestedAt;

    void Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        StartCoroutine(Steps());
    }

    // (start offset before now, duration, extension): spans of exactly 0
    // (also 5 shortened by 5, and -0 + 0) before, at and after their start,
    // spans below 0, a running, an ended and a not yet started timer, an
    // elapsed time far beyond a tiny span, and infinite and NaN spans.
    static readonly float[,] progressCases =
    {
        { 0.5f, 0f, 0f }, { 0f, 0f, 0f }, { -0.5f, 0f, 0f }, { 0.5f, 5f, -5f }, { 0.5f, -0f, 0f },
        { 0.5f, 2f, -3f }, { 0f, 2f, -3f }, { -0.5f, 2f, -3f },
        { 0.5f, 2f, 0f }, { 3.5f, 2f, 0f }, { -0.5f, 2f, 0f }, { 0f, 2f, 0f }, { 2f, 2f, 0f },
        { 0.5f, 1f, 0.5f }, { 10f, 1e-30f, 0f }, { -10f, 1e-30f, 0f },
        { 0.5f, float.PositiveInfinity, 0f }, { 0.5f, float.PositiveInfinity, float.NegativeInfinity },
        { 0.5f, float.NaN, 0f }, { 0.5f, float.NegativeInfinity, 0f },
    };

    // Each case read on the engine's clock, then through a seam that reads
    // the same clock, in one frame; the mismatches are logged.
    static bool ProgressOnEngineClockMatchesSeam()
    {
        float now = Time.time;
        float[] direct = new float[progressCases.GetLength(0)];
        Timer[] timers = new Timer[direct.Length];
        for (int i = 0; i < timers.Length; ++i)
        {
            timers[i] = new Timer(progressCases[i, 1]);
            timers[i].startTime = now - progressCases[i, 0];
            timers[i].extension = progressCases[i, 2];
            direct[i] = timers[i].Progress;
        }
        GameClock.gameTime = () => Time.time;
        bool matches = true;
        for (int i = 0; i < timers.Length; ++i)
        {
            float seam = timers[i].Progress;
            if (Bits(direct[i]) != Bits(seam))
            {
                Probe.Log("progress case " + i + " on the engine clock and through the seam", direct[i] + " " + seam);
                matches = false;
            }
        }
        GameClock.Restore();
        return matches;
    }

    static int Bits(float value)
    {
        return System.BitConverter.ToInt32(System.BitConverter.GetBytes(value), 0);
    }

    IEnumerator Steps()
    {
        // ---- Progress on the engine's clock ----
        Probe.Log("progress on the engine clock as through the seam", ProgressOnEngineClockMatchesSeam());

        // ---- Time scale 0 ----
        TimeScaleManager.SetScale(this, 0f);
        yield return null;
        Timer scaled = new Timer(0.1f);
        Timer real = new Timer(0.1f, true);
        for (int i = 0; i < 10; ++i)
            yield return null;
        Probe.Log("scaled timer at time scale 0 elapsed", Rounding.Of(scaled.Elapsed));
        Probe.Log("scaled timer at time scale 0 running", (bool)scaled);
        Probe.Log("real-time timer at time scale 0 elapsed", Rounding.Of(real.Elapsed));
        Probe.Log("real-time timer at time scale 0 running", (bool)real);
        TimeScaleManager.ClearScale(this);
        yield return null;

        // ---- A wait works on a copy ----
        Timer original = new Timer(0.1f);
        Coroutine wait = original.Wait();
        original.Extend(10f);
        float started = Time.time;
        yield return wait;
        Probe.Log("wait on a copy ended after", Rounding.Of(Time.time - started));
        Probe.Log("the extended original still runs", (bool)original);

        // ---- A wait on a finished timer ----
        // The engine hands out a handle only for a coroutine that something
        // will resume: none means the wait ended inside the call.
        Probe.Log("wait on a finished timer ended in the call", new Timer(0f).Wait() == null);
        Probe.Log("wait on a running timer has a handle", new Timer(0.05f).Wait() != null);

        // ---- A wait outlives its requester and a level load ----
        GameObject holder = new GameObject("Wait Requester");
        holder.AddComponent<TimerWaitRequester>().probe = this;
        while (requestedWait == null)
            yield return null;
        yield return requestedWait;
        started = requestedAt;
        Probe.Log("wait after its requester's end, level", Application.loadedLevel);
        Probe.Log("wait after its requester's end, requester alive", requester != null);
        Probe.Log("wait after its requester's end, ended after", Rounding.Of(Time.time - started));
    }
}
