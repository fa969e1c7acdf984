using OvanaEngine;

// The one place where a contact with a unit becomes a game event: on the
// unit's own object, beside its UnitDescriptor. A strike comes from the
// unit's trigger forwarder (any collider that touched it), a grab from the
// giant finishing a unit it carried. The receiver decides whether the
// contact is a hit and whether it is credited, lets the unit react, raises
// the hub's UnitScored and then counts the hit in the game statistics, in
// that order: listeners of the event still find the unit, whose destruction
// the engine defers to the end of the frame.
//
// Sections: fields; the reactions; strikes; grabs; the shared road.
public abstract class HitReceiver : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    // The hit being processed; RaiseScored refreshes its type and position.
    public HitInfo lastHit;
    // Whether the most recent strike came from the giant's swinging weapon;
    // a grab copies it.
    public bool weaponHit;

    // ---- The reactions ---------------------------------------------------------------------
    protected abstract void OnGrab();
    protected abstract void OnStrike();

    // True once the unit has been replaced: its object is going, and any
    // later contact, in the same frame too, is no hit.
    protected virtual bool UnitReplaced
    {
        get { return false; }
    }

    // ---- Strikes ---------------------------------------------------------------------------
    // A contact from the first hitter (the giant's hit box) is always
    // credited; one from the second hitter only when it is the weapon of the
    // giant's running swing. Any other tag is no hit and changes nothing.
    // Without a descriptor on the unit, or a giant with a weapon swing, the
    // contact stops with the engine's null-reference error: nothing raised,
    // nothing counted.
    public void ReceiveHit(Collider c)
    {
        if (UnitReplaced)
            return;
        // The tags are compared in place: reading one would make a string a contact.
        GameObject hitter = c.gameObject;
        if (!hitter.CompareTag(GameConstants.Tags.FirstHitter) && !hitter.CompareTag(GameConstants.Tags.SecondHitter))
            return;
        UnitDescriptor descriptor = GetComponent<UnitDescriptor>();
        weaponHit = WeaponSwing().IsSwingCollider(c);
        bool credited = hitter.CompareTag(GameConstants.Tags.FirstHitter) || weaponHit;
        lastHit = new HitInfo(descriptor.unitType, credited, false, weaponHit, transform.position);
        ProcessHit(lastHit);
    }

    static GiantSwing WeaponSwing()
    {
        return GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<GiantSwing>();
    }

    // ---- Grabs -----------------------------------------------------------------------------
    // The giant finished the unit it carried: never credited, it feeds the
    // rage meter before the unit reacts. The caller destroys the unit next.
    public void ReceiveGrab()
    {
        UnitDescriptor.UnitType unitType = GetComponent<UnitDescriptor>().unitType;
        lastHit = new HitInfo(unitType, false, true, weaponHit, transform.position);
        GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<EventRelay>().AddRage(unitType);
        ProcessGrab(lastHit);
    }

    // ---- The shared road -------------------------------------------------------------------
    // Reaction, event, counters. A reaction that fails stops the rest.
    public void ProcessHit(HitInfo hit)
    {
        OnStrike();
        RaiseScored();
        if (hit.credited)
            GameStats.IncrementCount3(hit.unitType);
        GameStats.IncrementCount5(hit.unitType);
    }

    public void ProcessGrab(HitInfo hit)
    {
        OnGrab();
        RaiseScored();
        GameStats.IncrementCount4(hit.unitType);
        GameStats.IncrementCount5(hit.unitType);
    }

    // The hit goes out with the unit's type and where the unit stands now;
    // a unit without a descriptor is warned about and its hit goes out as built.
    public void RaiseScored()
    {
        UnitDescriptor descriptor = GetComponent<UnitDescriptor>();
        if (descriptor == null)
            Debug.LogWarning(GameConstants.Logs.MissingDescriptor + name + GameConstants.Logs.MissingDescriptorEnd);
        else
        {
            lastHit.unitType = descriptor.unitType;
            lastHit.position = transform.position;
        }
        GameEvents.RaiseUnitScored(lastHit);
    }
}
