using System.Collections;
using OvanaEngine;

// A strike at a target straight ahead, seen from the giant's right side:
// the frames of the arm at rest, mid-swing (the clip's strike point) and
// back at rest, for the captured frames.
public class StrikeFramesProbe : CombatProbe
{
    protected override IEnumerator Cases()
    {
        yield return StartCoroutine(ProbeWaits.Frames(10));
        Probe.Log("rest frame", Time.frameCount);
        yield return StartCoroutine(ProbeWaits.Frames(5));
        AttackTarget ahead = Target("Aim Target");
        Track(ahead);
        combat.Attack(ahead);
        while (points.strikes == 0)
            yield return null;
        Probe.Log("mid-swing frame", points.lastStrikeFrame);
        yield return StartCoroutine(UntilSettled());
        yield return StartCoroutine(ProbeWaits.Frames(10));
        Probe.Log("back frame", Time.frameCount);
    }
}
