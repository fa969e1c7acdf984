// The game's process-wide notification hub: five events carried between
// parts that hold no reference to each other. The part that detects
// something raises; behaviours listen by subscribing one of their own
// methods. The hub holds nothing but the five handler lists and never
// clears one, not even across a level load: a listener subscribes when it
// starts or is enabled and unsubscribes when it is disabled or destroyed,
// else its handler stays in the list.
//
// A handler list is a delegate, and a delegate never changes once it is
// made: subscribing and unsubscribing swap the field for a new delegate
// under the one lock of the class, and a raise reads the field once and
// calls that delegate, so it runs on the list as it stood when it began
// whatever its handlers subscribe or unsubscribe meanwhile. Delegates are
// equal when they call the same method on the same object; an unsubscription
// takes out the last equal entry and keeps the others in order. The hub
// catches nothing: a handler's exception leaves the raise at once and
// reaches the raiser.
//
// Sections: handler types; the lists; the events; the raises.
public static class GameEvents
{
    // ---- Handler types --------------------------------------------------------------------------
    // A hit reaches every handler as a copy of its own.
    public delegate void UnitScoredHandler(HitInfo hit);
    public delegate void WeaponPickedUpHandler(GiantCombat.WeaponMode mode);
    public delegate void PathCompletedHandler();
    public delegate void LevelFinishedHandler(GameResult result);

    // ---- The lists ------------------------------------------------------------------------------
    // One lock for subscribing to and unsubscribing from all five events, so
    // that two changes made at once cannot lose an entry. Raises take none.
    static readonly object subscriptionLock = new object();

    static UnitScoredHandler unitScored;
    static UnitScoredHandler unitScoredAlt;
    static WeaponPickedUpHandler weaponPickedUp;
    static PathCompletedHandler pathCompleted;
    static LevelFinishedHandler levelFinished;

    // Each list starts with a do-nothing handler of its own, kept for the
    // process: it is private, so no listener can take it out, and a raise
    // never meets an empty list.
    static GameEvents()
    {
        unitScored = IgnoreHit;
        unitScoredAlt = IgnoreHit;
        weaponPickedUp = IgnoreWeapon;
        pathCompleted = IgnorePathEnd;
        levelFinished = IgnoreResult;
    }

    static void IgnoreHit(HitInfo hit) {}
    static void IgnoreWeapon(GiantCombat.WeaponMode mode) {}
    static void IgnorePathEnd() {}
    static void IgnoreResult(GameResult result) {}

    // ---- The events -----------------------------------------------------------------------------
    // A hit on a unit, ready to be scored: every strike and every grab.
    public static event UnitScoredHandler UnitScored
    {
        add { lock (subscriptionLock) unitScored += value; }
        remove { lock (subscriptionLock) unitScored -= value; }
    }

    // The same kind of hit; listened to, but no part of the game raises it.
    public static event UnitScoredHandler UnitScoredAlt
    {
        add { lock (subscriptionLock) unitScoredAlt += value; }
        remove { lock (subscriptionLock) unitScoredAlt -= value; }
    }

    // The giant took up a weapon.
    public static event WeaponPickedUpHandler WeaponPickedUp
    {
        add { lock (subscriptionLock) weaponPickedUp += value; }
        remove { lock (subscriptionLock) weaponPickedUp -= value; }
    }

    // The giant reached the end of its chain of paths.
    public static event PathCompletedHandler PathCompleted
    {
        add { lock (subscriptionLock) pathCompleted += value; }
        remove { lock (subscriptionLock) pathCompleted -= value; }
    }

    // The level ended with its result.
    public static event LevelFinishedHandler LevelFinished
    {
        add { lock (subscriptionLock) levelFinished += value; }
        remove { lock (subscriptionLock) levelFinished -= value; }
    }

    // ---- The raises -----------------------------------------------------------------------------
    // Each reads its field once into a local: the delegate read is the list
    // the whole raise runs on.
    public static void RaiseUnitScored(HitInfo hit)
    {
        UnitScoredHandler handlers = unitScored;
        handlers(hit);
    }

    public static void RaiseUnitScoredAlt(HitInfo hit)
    {
        UnitScoredHandler handlers = unitScoredAlt;
        handlers(hit);
    }

    public static void RaiseWeaponPickedUp(GiantCombat.WeaponMode mode)
    {
        WeaponPickedUpHandler handlers = weaponPickedUp;
        handlers(mode);
    }

    public static void RaisePathCompleted()
    {
        PathCompletedHandler handlers = pathCompleted;
        handlers();
    }

    public static void RaiseLevelFinished(GameResult result)
    {
        LevelFinishedHandler handlers = levelFinished;
        handlers(result);
    }
}
