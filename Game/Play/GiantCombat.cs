// The giant's strikes, grabs and weapon. For now only its weapon modes, which
// the game's events carry.
public class GiantCombat
{
    public enum WeaponMode
    {
        Unarmed = 0,
        Armed = 1,
    }
}
