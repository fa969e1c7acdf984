using OvanaEngine;

// One hit on a unit: its kind, how it was hit and where. Always handed on by
// value; nothing holds a reference to one.
public struct HitInfo
{
    public UnitDescriptor.UnitType unitType;
    // The hit counts for the player (the first hitter's tag, or the giant's swinging weapon).
    public bool credited;
    // The giant finished a unit it carried in its hand.
    public bool grabbed;
    // The hitting collider was the giant's weapon swing playing at the time.
    public bool byWeapon;
    // World position of the unit hit.
    public Vector3 position;

    public HitInfo(UnitDescriptor.UnitType unitType, bool credited, bool grabbed, bool byWeapon, Vector3 position)
    {
        this.unitType = unitType;
        this.credited = credited;
        this.grabbed = grabbed;
        this.byWeapon = byWeapon;
        this.position = position;
    }
}
