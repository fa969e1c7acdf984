using System.Collections;
using OvanaEngine;

// A grabbed target destroyed before the clip's BeginCarry point: the carry
// logs that its object is missing and then fails with the null reference;
// FinishCarry finds no hit receiver on the missing object and fails with the
// null reference too, and the giant strikes on.
public class LostCarryProbe : CombatProbe
{
    protected override IEnumerator Cases()
    {
        AttackTarget grabbed = Target("Grab Target");
        Track(grabbed);
        combat.Grab(grabbed);
        Destroy(grabbed.gameObject);
        Probe.Log("grab target destroyed in frame", Time.frameCount);
        while (points.finishCarryFrame < 0)
            yield return null;
        Probe.Log("FinishCarry reached", true);
        yield return StartCoroutine(UntilSettled());
        AttackTarget ahead = Target("Aim Target");
        Track(ahead);
        combat.Attack(ahead);
        Probe.Log("a strike after the lost carry starts", combat.IsBusy);
        yield return StartCoroutine(UntilSettled());
        Probe.Log("the strike after the lost carry swept", points.strikes);
    }
}
