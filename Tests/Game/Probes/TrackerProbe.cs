using System.Collections;
using OvanaEngine;

// The position tracker in the player, on a target the probe moves 0.06 a
// frame along x (3 per second at --frame-time 0.02): its velocity while the
// target moves, at time scale 0 while it goes on moving, at rest, and once
// the target is destroyed, when a tracking coroutine of the runner ends.
public class TrackerProbe : MonoBehaviour
{
    Transform target;
    bool moving = true;

    void Start()
    {
        target = new GameObject("Tracked").transform;
        StartCoroutine(Steps());
    }

    void Update()
    {
        if (moving && target)
            target.position = target.position + new Vector3(0.06f, 0f, 0f);
    }

    IEnumerator Steps()
    {
        GameUtil tracker = new GameUtil(target);
        GameUtil unsampled = new GameUtil(target, false);
        Probe.Log("velocity when made", Rounding.Of(tracker.velocity));
        Coroutine tracking = CoroutineRunner.Run(unsampled.TrackRoutine());
        yield return StartCoroutine(ProbeWaits.Frames(5));
        Probe.Log("velocity while moving", Rounding.Of(tracker.GetVelocity()));
        Vector3 twice = tracker.GetVelocity();
        Probe.Log("a second call in the frame gives the same", twice.Equals(tracker.velocity));
        Probe.Log("velocity of the runner's own tracker", Rounding.Of(unsampled.velocity));

        TimeScaleManager.SetScale(this, 0f);
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("velocity at time scale 0 while moving", Rounding.Of(tracker.GetVelocity()));
        TimeScaleManager.ClearScale(this);
        moving = false;
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("velocity at rest", Rounding.Of(tracker.GetVelocity()));

        Object.Destroy(target.gameObject);
        int frame = Time.frameCount;
        yield return tracking;
        Probe.Log("the runner's tracking coroutine ended, frames after the destroy", Time.frameCount - frame);
        Probe.Log("velocity of a destroyed target", Rounding.Of(tracker.GetVelocity()));
        Probe.Log("velocity of the runner's own tracker after the destroy", Rounding.Of(unsampled.GetVelocity()));
    }
}
