using System.Collections;
using OvanaEngine;

// On a path heading +x, a strike at a target straight ahead sweeps about the
// target: the unit 8 ahead is entered, the one 8 to the giant's right, where
// the box would land turned by the path's heading once more, is not.
public class EastStrikeProbe : CombatProbe
{
    protected override IEnumerator Cases()
    {
        Probe.Log("path direction", Rounding.Of(mover.PathDirection));
        TriggerRecorder.Take();
        AttackTarget ahead = Target("Aim Target");
        Track(ahead);
        combat.Attack(ahead);
        yield return StartCoroutine(UntilSettled());
        Probe.Log("units entered by a strike ahead", TriggerRecorder.Take());
    }
}
