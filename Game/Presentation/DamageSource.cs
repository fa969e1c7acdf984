using OvanaEngine;

// Damage that content or the hit processing deals to the giant: Apply is
// called by the game's hit processing and reached by name from content.
public class DamageSource : MonoBehaviour
{
    // The kind of the damage.
    public UnitDescriptor unitDescriptor;
    public int damage = 5;
    public bool restart;

    DamageReceiver target;

    // The giant's damage receiver, found by the player tag on first use and kept.
    public DamageReceiver Target
    {
        get
        {
            if (target == null)
                target = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<DamageReceiver>();
            return target;
        }
    }

    // The damage, as a float, of the unit descriptor's kind, reacting when restart is set.
    public void Apply()
    {
        Target.TakeDamage(damage, unitDescriptor.unitType, restart);
    }
}
