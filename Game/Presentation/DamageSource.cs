using OvanaEngine;

// Damage that content or the hit processing deals to the giant: Apply is
// called by the game's hit processing and reached by name from content.
public class DamageSource : MonoBehaviour
{
    // The kind of the damage.
    public UnitDescriptor unitDescriptor;
    public int damage = 5;
    public bool restart;

    // The damage (as a float, of the unit descriptor's kind, with the
    // restart flag) goes to the giant's damage receiver, found by tag on
    // first use, which joins here with the damage receivers.
    public void Apply()
    {
    }
}
