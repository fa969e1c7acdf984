using System.Collections;
using OvanaEngine;

// The swing clips' blend by the target's angle at --frame-time 0.02: a
// target straight ahead, one 45 degrees to the right, the front clip of a
// strike stopped early (in Update, before the strike's coroutine looks) and
// the fade of both clips after it, and a busy giant asked for other actions.
// The stopped front clip starts its fade a frame late: the blend enables it
// again, and a state enabled in a frame advances from the next one.
public class BlendProbe : CombatProbe
{
    string stopClip;
    int stopFrame = -1;
    bool busyAfterStop;
    float frontTimeAtStop;

    protected override IEnumerator Cases()
    {
        AttackTarget ahead = Target("Aim Target");
        Track(ahead);
        Probe.Log("ahead side", combat.SideOf(ahead));
        Probe.Log("ahead angle weight", GiantCombat.AngleWeight(combat.AngleTo(ahead)));
        combat.Attack(ahead);
        Probe.Log("busy in the Attack call", combat.IsBusy);
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("ahead clips with weight", WeighingClips());
        yield return StartCoroutine(BusyCases());
        yield return StartCoroutine(UntilSettled());

        AttackTarget right = Target("Right Target");
        Track(right);
        Probe.Log("right 45 side", combat.SideOf(right));
        Probe.Log("right 45 angle", Mathf2(combat.AngleTo(right)));
        combat.Attack(right);
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("right 45 clips with weight", WeighingClips());

        // Stopped early: the strike ends in the frame of the stop, then both fade out.
        string side = combat.SideClip(GiantCombat.SideRight);
        string front = combat.FrontClip(GiantCombat.SideRight);
        stopClip = front;
        while (stopFrame < 0)
            yield return null;
        float sideStart = giantAnimation[side].weight;
        Probe.Log("front clip's normalized time at the stop below 1", frontTimeAtStop < 1f);
        Probe.Log("strike over in the frame of the stop", !busyAfterStop);
        float sideZeroAt = -1f;
        float frontZeroAt = -1f;
        float sideAtTenth = -1f;
        for (int i = 0; i < 30; ++i)
        {
            yield return null;
            // The coroutine pass comes before the frame's animation: the
            // weights have faded once in every frame since the stop's.
            float seconds = (Time.frameCount - stopFrame) * 0.02f;
            if (Time.frameCount - stopFrame == 5)
                sideAtTenth = giantAnimation[side].weight;
            if (sideZeroAt < 0f && giantAnimation[side].weight < 0.001f)
                sideZeroAt = seconds;
            if (frontZeroAt < 0f && giantAnimation[front].weight < 0.001f)
                frontZeroAt = seconds;
        }
        Probe.Log("side weight at the stop", Mathf2(sideStart));
        Probe.Log("side weight a tenth after the stop, as a share of the start", Mathf2(sideAtTenth / sideStart));
        Probe.Log("seconds until the side clip weighs 0", Mathf2(sideZeroAt));
        Probe.Log("seconds until the front clip weighs 0", Mathf2(frontZeroAt));
        yield return StartCoroutine(UntilSettled());
    }

    // Asked during the strike, each action leaves the giant as it was.
    IEnumerator BusyCases()
    {
        AttackTarget first = combat.target;
        AttackTarget grabbed = Target("Grab Target");
        AttackTarget weapon = Target("Weapon Pickup A");
        Probe.Log("busy during the strike", combat.IsBusy);
        combat.Attack(Target("Right Target"));
        combat.Grab(grabbed);
        combat.PickUp(weapon);
        Probe.Log("busy giant keeps its target", combat.target == first);
        Probe.Log("busy giant's Grab leaves the colliders on", grabbed.collider.enabled);
        yield return StartCoroutine(ProbeWaits.Frames(60));
        Probe.Log("busy giant's PickUp leaves the weapon", weapon != null && combat.weaponMode == GiantCombat.WeaponMode.Unarmed);
        Probe.Log("busy giant's Attack struck once", points.strikes);
    }

    void Update()
    {
        if (stopClip == null || stopFrame >= 0 || giantAnimation[stopClip].normalizedTime < 0.3f)
            return;
        frontTimeAtStop = giantAnimation[stopClip].normalizedTime;
        giantAnimation.Stop(stopClip);
        stopFrame = Time.frameCount;
    }

    void LateUpdate()
    {
        if (stopFrame == Time.frameCount)
            busyAfterStop = combat.IsBusy;
    }
}
