using System.Collections;
using OvanaEngine;

// A grab of a target with a collider on a child too, carried into the hand
// from the clip's BeginCarry point and held there until FinishCarry hands it
// to its hit receiver (which raises the grab's UnitScored) and destroys it; then a weapon pick-up brought into the weapon slot from the clip's
// TakeWeapon point, with the weapon event it raises. The hand and the slot
// move with the arm's animation, which comes after the coroutines: the
// carried object is compared, after the frame's animation, with where the
// hand or slot stood before it.
public class GrabProbe : CombatProbe
{
    int weaponEvents;
    string grabEvents = "";
    int grabEventFrame = -1;
    GiantCombat.WeaponMode raisedMode;
    // What LateUpdate follows: the moving object, its goal, and since when.
    Transform moving;
    Transform goal;
    float since = -1f;
    Vector3 goalBefore;
    // The first time after `since` at the goal, and whether it stayed there.
    float reachedAfter = -1f;
    bool leftAgain;
    float distanceAtFifth = -1f;

    protected override IEnumerator Cases()
    {
        GameEvents.WeaponPickedUp += OnWeaponPickedUp;
        GameEvents.UnitScored += OnUnitScored;
        AttackTarget grabbed = Target("Grab Target");
        Track(grabbed);
        combat.Grab(grabbed);
        int on = 0;
        Collider[] colliders = grabbed.GetComponentsInChildren<Collider>();
        foreach (Collider part in colliders)
            if (part.enabled)
                ++on;
        Probe.Log("colliders on after the Grab call", on + " of " + colliders.Length);
        while (points.beginCarryTime < 0f)
            yield return null;
        Follow(grabbed.transform, combat.hand, points.beginCarryTime);
        while (points.finishCarryFrame < 0)
            yield return null;
        moving = null;
        Probe.Log("distance to the hand 0.2 s into the carry", distanceAtFifth > 0.01f ? "away" : "at the hand");
        Probe.Log("first at the hand, seconds into the carry", Mathf2(reachedAfter));
        Probe.Log("left the hand again before FinishCarry", leftAgain);
        yield return null;
        Probe.Log("grabbed target after FinishCarry", grabbed == null ? "destroyed" : "still there");
        Probe.Log("UnitScored raised by FinishCarry", grabEvents + (grabEventFrame == points.finishCarryFrame ? " in its frame" : ""));
        GameEvents.UnitScored -= OnUnitScored;
        yield return StartCoroutine(UntilSettled());

        AttackTarget weapon = Target("Weapon Pickup A");
        combat.PickUp(weapon);
        while (points.takeWeaponTime < 0f)
            yield return null;
        Follow(weapon.transform, combat.weaponRenderer.transform, points.takeWeaponTime);
        while (weapon != null)
            yield return null;
        moving = null;
        Probe.Log("pick-up distance to the slot 0.1 s into the take", distanceAtFifth > 0.01f ? "away" : "in the slot");
        Probe.Log("pick-up first in the slot, seconds into the take", Mathf2(reachedAfter));
        Probe.Log("WeaponPickedUp raised", weaponEvents + " with " + raisedMode);
        Probe.Log("weapon mode after the pick-up", combat.weaponMode);
        yield return null;
        Probe.Log("pick-up after the take", GameObject.Find("Weapon Pickup A") == null ? "gone" : "still there");
        yield return StartCoroutine(UntilSettled());
        Probe.Log("WeaponPickedUp raised after the pick-up's end", weaponEvents);
        GameEvents.WeaponPickedUp -= OnWeaponPickedUp;
    }

    void Follow(Transform what, Transform to, float from)
    {
        moving = what;
        goal = to;
        since = from;
        goalBefore = to.position;
        reachedAfter = -1f;
        leftAgain = false;
        distanceAtFifth = -1f;
    }

    void OnUnitScored(HitInfo hit)
    {
        grabEventFrame = Time.frameCount;
        grabEvents += (grabEvents.Length > 0 ? " | " : "") + "grabbed " + hit.grabbed + " credited " + hit.credited;
    }

    void OnWeaponPickedUp(GiantCombat.WeaponMode mode)
    {
        ++weaponEvents;
        raisedMode = mode;
    }

    void Update()
    {
        if (moving != null)
            goalBefore = goal.position;
    }

    // 0.2 s into a carry, 0.1 s into a take: 80 % and 67 % of the way.
    void LateUpdate()
    {
        if (moving == null)
            return;
        float seconds = Time.time - since;
        float distance = (moving.position - goalBefore).magnitude;
        float checkAt = goal == combat.hand ? 0.2f : 0.1f;
        if (Mathf.Abs(seconds - checkAt) < 0.005f)
            distanceAtFifth = distance;
        if (distance < 0.001f)
        {
            if (reachedAfter < 0f)
                reachedAfter = seconds;
        }
        else if (reachedAfter >= 0f)
            leftAgain = true;
    }
}
