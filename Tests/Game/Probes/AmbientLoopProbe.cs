using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The ambient sound loops of the scene in the player (frames of 0.005 s),
// each switched on in turn: every loop's player is watched in every late
// update, its current asset taken away once read, so each sound the loop
// plays shows once, in its frame. A loop without pause plays every frame
// and both its sounds, and stops when switched off; a shaking loop's every
// sound comes with a shake of strength 0.6, 6 periods and 0.3 s; a loop
// at time scale 0 waits after its current sound and goes on with time.
public class AmbientLoopProbe : MonoBehaviour
{
    // Set by the builder: inactive loops.
    public GameObject everyFrameLoop;
    public GameObject shakingLoop;
    public GameObject pausedLoop;

    AudioPlayer watched;
    ShakeEffect shake;
    readonly List<int> playFrames = new List<int>();
    readonly Dictionary<string, int> playsByAsset = new Dictionary<string, int>();

    // The current shake, measured from its sound's frame on.
    bool measuring;
    float shakeStart;
    int shakeFrames, displacedFrames, signChanges;
    float largest, after, lastSign;
    int shakesReported;

    const float ShakeSeconds = 0.3f;

    static string Seconds(float t)
    {
        return Rounding.Of(Mathf.Round(t * 1000f) / 1000f);
    }

    void Watch(GameObject loop)
    {
        playFrames.Clear();
        playsByAsset.Clear();
        watched = loop.GetComponent<AudioPlayer>();
        loop.SetActive(true);
    }

    void LateUpdate()
    {
        bool played = watched != null && watched.currentAsset != null;
        if (played)
        {
            string asset = watched.currentAsset.name;
            int count;
            playsByAsset.TryGetValue(asset, out count);
            playsByAsset[asset] = count + 1;
            playFrames.Add(Time.frameCount);
            watched.currentAsset = null;
        }
        // A sound of the shaking loop ends the last shake's measure and begins the next.
        if (played && shake != null && watched.gameObject == shakingLoop)
        {
            if (measuring)
                ReportShake();
            measuring = true;
            shakeStart = Time.realtimeSinceStartup;
            shakeFrames = displacedFrames = signChanges = 0;
            largest = after = lastSign = 0f;
        }
        if (measuring)
            MeasureShake();
    }

    void MeasureShake()
    {
        float elapsed = Time.realtimeSinceStartup - shakeStart;
        float d = shake.Displacement;
        if (elapsed > ShakeSeconds + 1e-4f)
        {
            after = Mathf.Max(after, Mathf.Abs(d));
            return;
        }
        if (elapsed > ShakeSeconds - 1e-4f)
            return;
        ++shakeFrames;
        if (d != 0f)
            ++displacedFrames;
        largest = Mathf.Max(largest, Mathf.Abs(d));
        float sign = d < 0f ? -1f : d > 0f ? 1f : lastSign;
        if (lastSign != 0f && sign != lastSign)
            ++signChanges;
        lastSign = sign;
    }

    void ReportShake()
    {
        ++shakesReported;
        Probe.Log("shake with sound " + shakesReported, "displaced " + displacedFrames + " of " + shakeFrames +
                  " frames, largest " + Rounding.Of(largest) + ", sign changes " + signChanges + ", after " +
                  Rounding.Of(after));
    }

    IEnumerator Start()
    {
        shake = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<ShakeEffect>();
        yield return null;

        // ---- No pause: a sound every frame ----
        int activated = Time.frameCount;
        Probe.Log("every-frame loop starts at real time", Seconds(Time.realtimeSinceStartup));
        Watch(everyFrameLoop);
        while (playFrames.Count < 100 && Time.frameCount < activated + 200)
            yield return null;
        yield return null;
        Probe.Log("every-frame loop ends at real time", Seconds(Time.realtimeSinceStartup));
        Probe.Log("every-frame loop: frames from its activation to its first sound", playFrames[0] - activated);
        Probe.Log("every-frame loop: frames from its first sound to its 100th", playFrames[99] - playFrames[0]);
        int gaps = 0;
        for (int i = 1; i < playFrames.Count; ++i)
            if (playFrames[i] != playFrames[i - 1] + 1)
                ++gaps;
        Probe.Log("every-frame loop: frames skipped or doubled between its sounds", gaps);
        List<string> kinds = new List<string>(playsByAsset.Keys);
        kinds.Sort();
        Probe.Log("every-frame loop: sounds heard", string.Join(" ", kinds.ToArray()));
        int fewest = int.MaxValue;
        foreach (int n in playsByAsset.Values)
            fewest = Mathf.Min(fewest, n);
        Probe.Log("every-frame loop: each sound at least 20 of 100 times", kinds.Count == 2 && fewest >= 20);
        everyFrameLoop.SetActive(false);
        int before = playFrames.Count;
        yield return StartCoroutine(ProbeWaits.Frames(20));
        Probe.Log("every-frame loop: sounds in 20 frames after it is switched off", playFrames.Count - before);

        // ---- A shake with every sound ----
        Watch(shakingLoop);
        while (playFrames.Count < 4)
            yield return null;
        shakingLoop.SetActive(false);
        yield return StartCoroutine(ProbeWaits.Frames(100));
        measuring = false;
        ReportShake();

        // ---- Game time stopped after a sound ----
        Watch(pausedLoop);
        while (playFrames.Count < 3)
            yield return null;
        // In the frame of the third sound: its wait of 0.1 s has just begun.
        TimeScaleManager.SetScale(this, 0f);
        int stoppedAt = playFrames.Count;
        yield return StartCoroutine(ProbeWaits.Frames(200));
        Probe.Log("paused loop: sounds in 1 s of real time at time scale 0", playFrames.Count - stoppedAt);
        TimeScaleManager.ClearScale(this);
        int resumed = Time.frameCount;
        while (playFrames.Count == stoppedAt && Time.frameCount < resumed + 200)
            yield return null;
        Probe.Log("paused loop: frames from the resumed time to its next sound", playFrames[playFrames.Count - 1] - resumed);
        pausedLoop.SetActive(false);
        Probe.Log("the scene goes on", true);
    }
}
