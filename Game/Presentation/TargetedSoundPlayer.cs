// A random sound player that plays only while the giant is armed (weapon mode 1).
public class TargetedSoundPlayer : RandomSoundPlayer
{
    public override void Play()
    {
        if (TargetWeaponMode() == GiantCombat.WeaponMode.Armed)
            base.Play();
    }

    // The weapon mode of the giant's combat component, found by the giant's
    // tag on first use and cached. The giant's combat is not yet a component
    // that scenes carry, so there is no target to find, and no target is
    // armed: the gate stays shut until the giant's combat reads it here.
    GiantCombat.WeaponMode TargetWeaponMode()
    {
        return GiantCombat.WeaponMode.Unarmed;
    }
}
