using OvanaEngine;

// A random sound player that plays only while the giant is armed (weapon mode 1).
public class TargetedSoundPlayer : RandomSoundPlayer
{
    GiantCombat target;

    public override void Play()
    {
        if (Target.weaponMode == GiantCombat.WeaponMode.Armed)
            base.Play();
    }

    // The combat of the object carrying the giant's tag, found on first use
    // and kept; without a giant the play fails with the null-reference error.
    GiantCombat Target
    {
        get
        {
            if (target == null)
                target = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<GiantCombat>();
            return target;
        }
    }
}
