using OvanaEngine;

// The giant's rage meter, on the giant's object, in its least form: rage
// mode never starts, and a finished grab adds nothing to the meter yet.
public class EventRelay : MonoBehaviour
{
    // True during rage mode, when the score keeper multiplies every score.
    public bool rageActive;

    // What finishing a held unit of this type adds to the meter.
    public void AddRage(UnitDescriptor.UnitType unitType)
    {
    }
}
