using System.Collections;
using OvanaEngine;

// Weapon wear: a weapon picked up, three strikes, a second weapon picked up
// while armed (the count starts again), then strikes until the weapon
// wears out: strikes 1 to 10 keep it, the 11th drops it, plays the weapon-lost
// sound and swings with the unarmed clips. The weapon is drawn in exactly
// the frames the giant is armed (the camera sees its hand throughout).
public class WearProbe : CombatProbe
{
    WeaponWatch watch;
    int armedFrames;

    protected override IEnumerator Cases()
    {
        watch = combat.weaponRenderer.gameObject.AddComponent<WeaponWatch>();
        watch.combat = combat;
        AttackTarget ahead = Target("Aim Target");
        Track(ahead);
        yield return StartCoroutine(PickUp("Weapon Pickup A"));
        Probe.Log("after the first pick-up", State());
        for (int strike = 1; strike <= 3; ++strike)
            yield return StartCoroutine(Strike(ahead));
        Probe.Log("after 3 strikes", State());
        yield return StartCoroutine(PickUp("Weapon Pickup B"));
        Probe.Log("after a pick-up while armed", State());
        for (int strike = 1; strike <= 10; ++strike)
        {
            yield return StartCoroutine(Strike(ahead));
            Probe.Log("after strike " + strike, State());
        }
        combat.Attack(ahead);
        Probe.Log("in the 11th strike's call", State() + " sound " + combat.weaponSounds.player.currentAsset.name);
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("the 11th strike's clips with weight", WeighingClips());
        yield return StartCoroutine(UntilSettled());
        Probe.Log("armed frames", armedFrames > 500);
        Probe.Log("frames the weapon was drawn, less the armed frames", watch.drawnFrames - armedFrames);
        Probe.Log("frames the weapon was drawn while not armed", watch.drawnUnarmed);
    }

    string State()
    {
        return "uses " + combat.weaponUses + " " + combat.weaponMode;
    }

    IEnumerator PickUp(string name)
    {
        GameObject pickup = GameObject.Find(name);
        combat.PickUp(pickup.GetComponent<AttackTarget>());
        yield return StartCoroutine(UntilSettled());
        Probe.Log(name + " gone", pickup == null);
        Probe.Log("sound after " + name, combat.weaponSounds.player.currentAsset.name);
    }

    // A strike, and another Attack while it runs, which must not count.
    IEnumerator Strike(AttackTarget ahead)
    {
        combat.Attack(ahead);
        int uses = combat.weaponUses;
        yield return null;
        combat.Attack(ahead);
        if (combat.weaponUses != uses)
            Probe.Log("a busy giant's Attack wore the weapon", combat.weaponUses);
        yield return StartCoroutine(UntilSettled());
    }

    void LateUpdate()
    {
        if (watch != null && combat.weaponMode == GiantCombat.WeaponMode.Armed)
            ++armedFrames;
    }
}
