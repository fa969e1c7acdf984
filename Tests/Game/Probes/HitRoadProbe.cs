using System;
using System.Collections;
using OvanaEngine;

// The road of a hit through every receiver, on the giant's stand: a unit
// struck by the giant's own sweep through its trigger forwarder; then
// contacts handed to units aside by hand, from an untagged stick, the
// second hitter's stick, the giant's weapon during and after its swing,
// the first hitter's stick, and grabs; the replacing receivers (their
// replacement's hit message, two contacts in one frame, no prefab), the
// model swaps' sound players and anchor, the fence's shake; and a grab
// without the giant's rage meter. Each case logs the notes of the
// recorders (reactions, the event, the replacement's message, sound plays)
// and the unit type's counters after it.
public class HitRoadProbe : CombatProbe
{
    Collider plain;
    Collider first;
    Collider second;
    GiantSwing swing;
    // The unit whose presence the event's handler looks up.
    string struckUnit = "";

    protected override IEnumerator Cases()
    {
        swing = giant.GetComponent<GiantSwing>();
        plain = GameObject.Find("Plain Hitter").collider;
        first = GameObject.Find("First Hitter Stick").collider;
        second = GameObject.Find("Second Hitter Stick").collider;
        GameEvents.UnitScored += OnScored;
        HitLog.Take();

        yield return StartCoroutine(SweptCase());
        yield return StartCoroutine(RoadCases());
        yield return StartCoroutine(ReplacingCases());
        yield return StartCoroutine(ModelSwapCases());
        yield return StartCoroutine(FenceCase());
        yield return StartCoroutine(GrabWithoutRageMeter());
        GameEvents.UnitScored -= OnScored;
    }

    void OnScored(HitInfo hit)
    {
        HitLog.Note("event " + HitLog.Describe(hit) + " counts " + HitLog.Counts(hit.unitType) + " unit found " +
                    (GameObject.Find(struckUnit) != null));
    }

    T Receiver<T>(string unit) where T : HitReceiver
    {
        struckUnit = unit;
        return GameObject.Find(unit).GetComponent<T>();
    }

    // The case's notes and the type's counters after it.
    static void LogCase(string name, UnitDescriptor.UnitType unitType)
    {
        Probe.Log(name, HitLog.Take() + "; after " + HitLog.Counts(unitType));
    }

    static bool Exists(string name)
    {
        return GameObject.Find(name) != null;
    }

    // The swing's weapon collider, the swing started toward the forward zone's target.
    Collider SwingingWeapon()
    {
        swing.Swing(Target("Forward Zone Target"));
        return swing.activeCollider;
    }

    IEnumerator UntilSwingEnds()
    {
        for (int i = 0; i < 300 && swing.IsBusy; ++i)
            yield return null;
        yield return null;
    }

    // ---- The giant's own strike ------------------------------------------------------------
    IEnumerator SweptCase()
    {
        AttackTarget swept = Target("Swept Unit");
        struckUnit = "Swept Unit";
        Track(swept);
        combat.Attack(swept);
        for (int i = 0; i < 200 && Exists("Swept Unit"); ++i)
            yield return null;
        LogCase("swept unit", UnitDescriptor.UnitType.Cow);
        Probe.Log("swept unit after its strike", Exists("Swept Unit") ? "still there" : "gone");
        yield return StartCoroutine(UntilSettled());
    }

    // ---- The road's cases ------------------------------------------------------------------
    IEnumerator RoadCases()
    {
        const UnitDescriptor.UnitType house = UnitDescriptor.UnitType.House;
        RecordingHitReceiver road = Receiver<RecordingHitReceiver>("Road Unit");
        road.weaponHit = true;
        road.ReceiveHit(plain);
        LogCase("untagged contact", house);
        Probe.Log("untagged contact leaves weaponHit and lastHit", road.weaponHit + " " + HitLog.Describe(road.lastHit));
        road.ReceiveHit(second);
        LogCase("second hitter without a swing", house);
        Collider weapon = SwingingWeapon();
        road.ReceiveHit(weapon);
        LogCase("the swinging weapon", house);
        yield return StartCoroutine(UntilSwingEnds());
        road.ReceiveHit(weapon);
        LogCase("the weapon after its swing", house);
        road.ReceiveHit(first);
        LogCase("first hitter", house);
        road.ReceiveGrab();
        LogCase("a grab", house);
        Probe.Log("a grab's position", Rounding.Of(road.lastHit.position));
        // A grab copies the weapon flag of the last strike.
        road.ReceiveHit(SwingingWeapon());
        HitLog.Take();
        road.ReceiveGrab();
        LogCase("a grab after a weapon hit", house);
        yield return StartCoroutine(UntilSwingEnds());
    }

    // ---- Replacing receivers -------------------------------------------------------------
    IEnumerator ReplacingCases()
    {
        Receiver<ReplacingHitReceiver>("Replaced Unit").ReceiveHit(first);
        LogCase("replaced unit", UnitDescriptor.UnitType.Peasant);
        yield return null;
        Probe.Log("replaced unit the next frame", Exists("Replaced Unit") ? "still there" : "gone");

        ReplacingHitReceiver twice = Receiver<ReplacingHitReceiver>("Twice Struck Unit");
        twice.ReceiveHit(first);
        twice.ReceiveHit(first);
        twice.ReceiveHit(second);
        LogCase("three contacts in one frame", UnitDescriptor.UnitType.Farmer);
        yield return null;

        ReplacingHitReceiver bare = Receiver<ReplacingHitReceiver>("Unprefabbed Unit");
        bare.ReceiveHit(first);
        LogCase("no replacement prefab", UnitDescriptor.UnitType.Soldier);
        yield return null;
        Probe.Log("unprefabbed unit the next frame", Exists("Unprefabbed Unit") ? "still there" : "gone");
        bare.ReceiveHit(first);
        LogCase("no replacement prefab, struck again", UnitDescriptor.UnitType.Soldier);
    }

    // ---- Model swaps ----------------------------------------------------------------------
    IEnumerator ModelSwapCases()
    {
        const UnitDescriptor.UnitType cart = UnitDescriptor.UnitType.Cart;
        Transform anchor = GameObject.Find("Cart First Anchor").transform;
        ModelSwapHitReceiver swapped = Receiver<ModelSwapHitReceiver>("Cart First");
        swapped.ReceiveHit(first);
        LogCase("cart struck by the first hitter", cart);
        swapped.ReceiveHit(first);
        LogCase("swapped cart struck again in its frame", cart);
        ModelSwapHolder holder = anchor.parent != null ? anchor.parent.GetComponent<ModelSwapHolder>() : null;
        Probe.Log("the anchor's parent is the replacement's holder", holder != null);
        Vector3 anchorPosition = anchor.position;
        yield return null;
        Probe.Log("cart the next frame", Exists("Cart First") ? "still there" : "gone");
        Probe.Log("the anchor the next frame", anchor != null ? "under " + anchor.parent.name : "gone");
        Probe.Log("the replacement stands where the anchor stood",
                  holder != null && (holder.transform.position - anchorPosition).magnitude < 0.001f);

        Collider weapon = SwingingWeapon();
        Receiver<ModelSwapHitReceiver>("Cart Weapon").ReceiveHit(weapon);
        LogCase("cart struck by the swinging weapon", cart);
        yield return StartCoroutine(UntilSwingEnds());
        Receiver<ModelSwapHitReceiver>("Cart Uncredited").ReceiveHit(second);
        LogCase("cart struck uncredited", cart);
        yield return null;
    }

    // ---- The fence ---------------------------------------------------------------------------
    IEnumerator FenceCase()
    {
        AnimatedHitReceiver fence = Receiver<AnimatedHitReceiver>("Fence Unit");
        fence.ReceiveHit(first);
        LogCase("fence struck", UnitDescriptor.UnitType.Fence);
        Animation shakes = fence.animationTarget;
        yield return new WaitForSeconds(0.15f);
        string blending = "none";
        foreach (AnimationState state in shakes)
            if (shakes.IsPlaying(state.name) && state.weight > 0.999f)
                blending = "a shake at weight 1";
        Probe.Log("fence 0.15 s after the hit", blending);
        fence.ReceiveHit(first);
        LogCase("fence struck again", UnitDescriptor.UnitType.Fence);
        Probe.Log("fence after two hits", Exists("Fence Unit") ? "still there" : "gone");
    }

    // ---- A grab without the rage meter ---------------------------------------------------------
    // The meter is looked up before the reaction: without it the grab
    // stops there, its hit already written, nothing raised or counted.
    IEnumerator GrabWithoutRageMeter()
    {
        Destroy(giant.GetComponent<EventRelay>());
        yield return null;
        RecordingHitReceiver road = Receiver<RecordingHitReceiver>("Road Unit");
        road.lastHit = new HitInfo();
        string thrown = "nothing";
        try
        {
            road.ReceiveGrab();
        }
        catch (Exception e)
        {
            thrown = e.GetType().Name;
        }
        Probe.Log("a grab without the rage meter throws", thrown);
        LogCase("a grab without the rage meter", UnitDescriptor.UnitType.House);
        Probe.Log("a grab without the rage meter wrote its hit", HitLog.Describe(road.lastHit));
        giant.AddComponent<EventRelay>();
        yield return null;
    }
}
