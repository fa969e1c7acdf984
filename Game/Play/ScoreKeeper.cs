using System;
using OvanaEngine;

// The level's score, on its scoring object. Whatever earns or costs points
// reports a signed score at a position; the keeper applies the giant's
// multipliers (rage first, then the weapon's, which spares losses), adds
// the result to the total, which never falls below 0, and announces every
// recorded score through ScoreChanged, with the points as recorded even
// when the total was clamped. The giant's rage meter and combat are found
// by the player tag on first use and kept.
public class ScoreKeeper : MonoBehaviour
{
    // One do-nothing handler for every keeper, so a raise never meets an
    // empty list; it is private, so no listener can take it out.
    static readonly ScoreChangedHandler ignoreScore = IgnoreScore;

    public event ScoreChangedHandler ScoreChanged = ignoreScore;
    public EventRelay relay;
    public GiantCombat combat;
    // Applied to every score while rage mode is on.
    public int rageMultiplier;
    // Applied to every score but a loss while the giant holds a weapon.
    public int weaponMultiplier;
    public int total;

    static void IgnoreScore(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position, bool rage)
    {
    }

    // No clamping and no event.
    public int Total
    {
        get { return total; }
        set { total = value; }
    }

    public EventRelay Relay
    {
        get
        {
            if (relay == null)
                relay = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<EventRelay>();
            return relay;
        }
    }

    public GiantCombat Combat
    {
        get
        {
            if (combat == null)
                combat = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<GiantCombat>();
            return combat;
        }
    }

    // The nearest integer; a half goes to the even neighbour.
    public void AddScore(float score, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position)
    {
        AddPoints(Mathf.RoundToInt(score), type, unitType, position);
    }

    // Without a giant, its rage meter or its combat, the score stops with
    // the engine's null-reference error before the total changes.
    public void AddPoints(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position)
    {
        Record(points, type, unitType, position, Relay, Combat);
    }

    // The multipliers, the total and the event, on the giant's meter and
    // combat as found. 32-bit arithmetic, unchecked.
    internal void Record(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position,
                         EventRelay meter, GiantCombat giant)
    {
        unchecked
        {
            if (meter.rageActive)
                points = Math.Max(0, rageMultiplier * points);
            if (giant.weaponMode == GiantCombat.WeaponMode.Armed && type != ScoreType.Loss)
                points = weaponMultiplier * points;
            total = Math.Max(0, total + points);
        }
        ScoreChanged(points, type, unitType, position, meter.rageActive);
    }
}
