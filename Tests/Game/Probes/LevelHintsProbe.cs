using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using OvanaEngine;

// The playable level's first seconds, frames of 0.02 s: its hints in turn
// (for each the frames it starts, is first and last fully shown and is
// gone, which the captured frames are read at), the segment listener that
// the level flow's start subscribed, and the first segment's object gone
// once the giant has walked 100 units past its end. The probe loads the
// level and keeps its object across the load.
public class LevelHintsProbe : MonoBehaviour
{
    class Seen
    {
        public string key;
        public int start, full = -1, lastFull = -1, gone = -1;
    }

    HintQueue queue;
    readonly List<Seen> seen = new List<Seen>();
    Seen showing;
    GameObject firstSegment;
    float finishedAt = -1f;
    float walkedSince;
    SpeedBlender speed;

    void Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnSegmentCompleted(LevelSegment finished)
    {
        if (finishedAt >= 0f)
            return;
        finishedAt = Time.time;
        Probe.Log("first segment finished", finished.name + " in frame " + Time.frameCount);
    }

    void OnLevelWasLoaded(int level)
    {
        StartCoroutine(Watch());
    }

    IEnumerator Watch()
    {
        queue = GameObject.FindWithTag(GameConstants.Tags.HintQueue).GetComponent<HintQueue>();
        firstSegment = GameObject.Find("Segment 1");
        Probe.Log("level loaded in frame", Time.frameCount);
        float loaded = Time.time;
        while (Time.time - loaded < 0.3f)
            yield return null;
        GameObject giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        GiantMover mover = giant.GetComponent<GiantMover>();
        speed = giant.GetComponent<SpeedBlender>();
        FieldInfo field = typeof(GiantMover).GetField("SegmentCompleted", BindingFlags.Instance | BindingFlags.NonPublic);
        int listeners = 0;
        foreach (System.Delegate handler in ((System.Delegate)field.GetValue(mover)).GetInvocationList())
            if (handler.Target is SegmentListener)
                ++listeners;
        Probe.Log("segment listeners subscribed by the level start", listeners);
        mover.SegmentCompleted += OnSegmentCompleted;
        while (firstSegment != null)
            yield return null;
        Probe.Log("first segment gone", "in frame " + Time.frameCount + ", " +
                                        Rounding.Of(Time.time - finishedAt) + " s after it was finished, " +
                                        Mathf.RoundToInt(walkedSince) + " units walked");
        Probe.Log("other segments there", (GameObject.Find("Segment 2") != null) + " " + (GameObject.Find("Segment 3") != null));
        foreach (Seen s in seen)
            Probe.Log("hint " + s.key, "start " + s.start + " full " + s.full + " last full " + s.lastFull + " gone " + s.gone);
        Probe.Log("done", true);
    }

    void LateUpdate()
    {
        if (finishedAt >= 0f && firstSegment != null && speed != null)
            walkedSince += speed.Speed * Time.deltaTime;
        if (queue == null)
            return;
        Hint current = queue.current;
        if (showing != null && showing.key != (current != null ? current.textKey : null))
        {
            showing.gone = Time.frameCount;
            showing = null;
        }
        if (current != null && showing == null)
        {
            showing = new Seen { key = current.textKey, start = Time.frameCount };
            seen.Add(showing);
        }
        if (showing != null && queue.showFraction == 1f)
        {
            if (showing.full < 0)
                showing.full = Time.frameCount;
            showing.lastFull = Time.frameCount;
        }
    }
}
