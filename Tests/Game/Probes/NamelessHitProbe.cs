using System.Collections;
using OvanaEngine;

// A unit without a UnitDescriptor struck by the giant's sweep: each contact
// its forwarder passes on fails with the null reference (logged by the
// engine), raising and counting nothing; the hit handed straight to
// ProcessHit is warned about by RaiseScored, naming the unit, and goes out
// as it was built. The giant strikes on.
public class NamelessHitProbe : CombatProbe
{
    int events;

    void OnScored(HitInfo hit)
    {
        ++events;
        HitLog.Note("event " + HitLog.Describe(hit));
    }

    // The hits counted, of every type.
    static int AllCounted()
    {
        int counted = 0;
        foreach (GameStats.Stats entry in GameStats.instance.stats.Values)
            counted += entry.count3 + entry.count4 + entry.count5;
        return counted;
    }

    protected override IEnumerator Cases()
    {
        GameEvents.UnitScored += OnScored;
        AttackTarget nameless = Target("Nameless Unit");
        Track(nameless);
        combat.Attack(nameless);
        yield return StartCoroutine(UntilSettled());
        Probe.Log("events after the strike", events);
        Probe.Log("counted after the strike", AllCounted());
        RecordingHitReceiver receiver = nameless.GetComponent<RecordingHitReceiver>();
        HitLog.Take();
        receiver.ProcessHit(new HitInfo(UnitDescriptor.UnitType.Sheep, true, false, false, Vector3.zero));
        Probe.Log("ProcessHit without a descriptor", HitLog.Take() + "; counts " + HitLog.Counts(UnitDescriptor.UnitType.Sheep));
        AttackTarget ahead = Target("Aim Target");
        Track(ahead);
        combat.Attack(ahead);
        Probe.Log("a strike after the failed contacts starts", combat.IsBusy);
        yield return StartCoroutine(UntilSettled());
        GameEvents.UnitScored -= OnScored;
    }
}
