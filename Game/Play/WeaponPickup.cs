using OvanaEngine;

// A weapon lying in the level, next to its AttackTarget: the weapon mode that
// taking it up grants. The giant's take-weapon routine reads it.
public class WeaponPickup : MonoBehaviour
{
    public GiantCombat.WeaponMode mode;
}
