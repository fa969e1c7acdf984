using System.Collections;
using OvanaEngine;

// The sweeper on a path along +z: a sweep's box, whatever the scene had;
// how long the box is on; two sweeps a frame apart; and the units 8 and 12
// ahead that an unarmed and an armed strike reach.
public class SweepProbe : CombatProbe
{
    int onSince = -1;
    int offAt = -1;
    bool watchSecond;
    int outsideSecondRange;
    int secondFrames;

    protected override IEnumerator Cases()
    {
        BoxCollider box = sweeper.hitBox;
        Probe.Log("box before any sweep", Rounding.Of(box.size) + " centre " + Rounding.Of(box.center) + " on " + box.enabled);
        Probe.Log("box is a trigger", box.isTrigger + " " + ((Collider)box).isTrigger);
        sweeper.Sweep(arc.GetRange(0));
        onSince = Time.frameCount;
        Probe.Log("box in the sweep's call", Rounding.Of(box.size) + " centre " + Rounding.Of(box.center) + " on " + box.enabled);
        while (offAt < 0)
            yield return null;
        Probe.Log("frames of 0.02 s the box was on", offAt - onSince);
        yield return StartCoroutine(ProbeWaits.Frames(5));
        Probe.Log("box after the sweep", box.enabled);

        combat.weaponMode = GiantCombat.WeaponMode.Armed;
        sweeper.Sweep(arc.GetRange(1));
        yield return null;
        sweeper.Sweep(arc.GetRange(2));
        onSince = Time.frameCount;
        offAt = -1;
        watchSecond = true;
        Probe.Log("box reach of the second sweep", Rounding.Of(box.size.z));
        while (offAt < 0)
            yield return null;
        watchSecond = false;
        Probe.Log("frames of 0.02 s the box was on after the second sweep", offAt - onSince);
        Probe.Log("frames the pivot faced outside the second range", outsideSecondRange + " of " + secondFrames);
        combat.weaponMode = GiantCombat.WeaponMode.Unarmed;
        yield return StartCoroutine(ProbeWaits.Frames(5));
        TriggerRecorder.Take();

        AttackTarget ahead = Target("Aim Target");
        Track(ahead);
        combat.Attack(ahead);
        yield return StartCoroutine(UntilSettled());
        Probe.Log("units entered by an unarmed strike", TriggerRecorder.Take());
        combat.SetWeaponMode(GiantCombat.WeaponMode.Armed);
        combat.Attack(ahead);
        yield return StartCoroutine(UntilSettled());
        Probe.Log("units entered by an armed strike", TriggerRecorder.Take());
    }

    void LateUpdate()
    {
        if (onSince >= 0 && offAt < 0 && !sweeper.hitBox.enabled)
            offAt = Time.frameCount;
        if (!watchSecond || offAt >= 0)
            return;
        ++secondFrames;
        float angle = GeometryUtil.SignedAngleUp(mover.PathDirection, sweeper.pivot.forward);
        if (angle < 14.8f || angle > 45.05f)
            ++outsideSecondRange;
    }
}
