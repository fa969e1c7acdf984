using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using OvanaEngine;

// The segment listener in the player, frames of 0.02 s. Each case has its
// own giant (a speed blender, kept disabled so that only the probe sets its
// speed, and a disabled mover whose finished-segment event the probe
// raises), its own spawner as the giant link and a segment object: speed 10
// (the probe takes the same distance off each frame to know the frame the
// listener's distance runs out), speed 0, -5 for 2 s then 10, Subscribe
// called twice, a giant without a speed blender, a link that has spawned
// nothing; then, alone, speed 10 held at time scale 0 for 100 frames.
public class SegmentListenerProbe : MonoBehaviour
{
    class Case
    {
        public string name;
        public SpeedBlender speed;
        public GiantMover mover;
        public SegmentListener listener;
        public GameObject segment;
        public float raisedAt;
        public int raisedFrame;
        // The probe's own copy of the listener's distance, and the frame
        // whose subtraction left nothing above 0.
        public float remaining = SegmentListener.RemovalDistance;
        public int ranOutFrame = -1;
        // The next frame, the first to begin with nothing above 0, seen at its
        // late update (after its coroutines), and the first frame that finds
        // the object gone.
        public bool aliveAtEmptyFrame;
        public float emptyFrameTime = -1f;
        public int goneFrame = -1;
    }

    readonly List<Case> cases = new List<Case>();
    // Turned to 10 after 2 s, before any coroutine of that frame reads it.
    Case walkingBack;

    static string Time2(float t)
    {
        return (Mathf.Round(t * 100f) / 100f).ToString("0.00", System.Globalization.CultureInfo.InvariantCulture);
    }

    static Case Make(string name, bool withBlender, bool spawned)
    {
        Case c = new Case { name = name };
        GameObject giant = new GameObject(name + " Giant");
        if (withBlender)
        {
            c.speed = giant.AddComponent<SpeedBlender>();
            c.speed.enabled = false;
        }
        c.mover = giant.AddComponent<GiantMover>();
        c.mover.enabled = false;
        PrefabSpawner link = new GameObject(name + " Link").AddComponent<PrefabSpawner>();
        link.enabled = false;
        if (spawned)
            link.Instance = giant;
        c.listener = new GameObject(name + " Listener").AddComponent<SegmentListener>();
        c.listener.giantLink = link;
        c.segment = new GameObject(name + " Segment");
        c.segment.AddComponent<LevelSegment>();
        return c;
    }

    static GiantMover.SegmentHandler Handlers(GiantMover mover)
    {
        FieldInfo field = typeof(GiantMover).GetField("SegmentCompleted", BindingFlags.Instance | BindingFlags.NonPublic);
        return (GiantMover.SegmentHandler)field.GetValue(mover);
    }

    void Raise(Case c)
    {
        c.raisedAt = Time.time;
        c.raisedFrame = Time.frameCount;
        Handlers(c.mover)(c.segment.GetComponent<LevelSegment>());
        Track(c);
    }

    // The same subtraction as the listener's, once a frame from the event's frame on.
    void Track(Case c)
    {
        if (c.ranOutFrame >= 0 || c.speed == null)
            return;
        c.remaining -= c.speed.Speed * Time.deltaTime;
        if (!(c.remaining > 0f))
            c.ranOutFrame = Time.frameCount;
    }

    IEnumerator Start()
    {
        Case ten = Make("speed 10", true, true);
        Case still = Make("speed 0", true, true);
        Case back = Make("speed -5 then 10", true, true);
        Case twice = Make("subscribed twice", true, true);
        Case noBlender = Make("without a speed blender", false, true);
        Case unspawned = Make("without a giant", true, false);
        ten.speed.Speed = 10f;
        still.speed.Speed = 0f;
        back.speed.Speed = -5f;
        twice.speed.Speed = 10f;
        unspawned.speed.Speed = 10f;
        cases.AddRange(new[] { ten, still, back, twice, noBlender });
        foreach (Case c in cases)
            c.listener.Subscribe();
        twice.listener.Subscribe();
        Probe.Log("handlers after one Subscribe", Handlers(ten.mover).GetInvocationList().Length - 1);
        Probe.Log("handlers after two", Handlers(twice.mover).GetInvocationList().Length - 1);
        Probe.Log("without a giant: subscribing", "starts");
        // Through the engine, which logs the failure and returns.
        unspawned.listener.SendMessage(GameConstants.Messages.Subscribe);
        Probe.Log("without a giant: subscribed", "past the failure");
        yield return null;
        foreach (Case c in cases)
            Raise(c);
        float start = Time.time;
        walkingBack = back;
        while (Time.time - start < 14.5f)
            yield return null;
        Probe.Log("speed 0 at 14.5 s: still there", still.segment != null);
        Report(ten);
        Report(back);
        Report(twice);
        Probe.Log("without a speed blender: still there", noBlender.segment != null);

        // ---- Time scale 0 ----
        Case paused = Make("time scale 0", true, true);
        paused.speed.Speed = 10f;
        paused.listener.Subscribe();
        cases.Clear();
        cases.Add(paused);
        Time.timeScale = 0f;
        Raise(paused);
        for (int i = 0; i < 100; ++i)
            yield return null;
        Probe.Log("time scale 0 after 100 frames: still there", paused.segment != null);
        Time.timeScale = 1f;
        paused.raisedAt = Time.time;
        while (paused.goneFrame < 0 && Time.time - paused.raisedAt < 12f)
            yield return null;
        Probe.Log("time scale 0 then 1: gone after", Time2(paused.emptyFrameTime - paused.raisedAt));
        Probe.Log("done", true);
    }

    void Report(Case c)
    {
        Probe.Log(c.name + ": distance ran out in frame", "event + " + (c.ranOutFrame - c.raisedFrame));
        Probe.Log(c.name + ": gone after", Time2(c.emptyFrameTime - c.raisedAt));
        Probe.Log(c.name + ": destroyed at the end of the first frame with nothing left",
                  c.aliveAtEmptyFrame && c.goneFrame == c.ranOutFrame + 2);
    }

    void Update()
    {
        if (walkingBack != null && walkingBack.speed.Speed < 0f && Time.time - walkingBack.raisedAt >= 2f - 1e-4f)
            walkingBack.speed.Speed = 10f;
        foreach (Case c in cases)
        {
            if (c.goneFrame < 0 && c.raisedFrame > 0 && c.segment == null)
                c.goneFrame = Time.frameCount;
            if (c.raisedFrame > 0 && c.raisedFrame != Time.frameCount)
                Track(c);
        }
    }

    void LateUpdate()
    {
        foreach (Case c in cases)
            if (c.ranOutFrame >= 0 && c.ranOutFrame + 1 == Time.frameCount)
            {
                c.aliveAtEmptyFrame = c.segment != null;
                c.emptyFrameTime = Time.time;
            }
    }
}
