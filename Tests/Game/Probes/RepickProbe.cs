using System.Collections;
using OvanaEngine;

// Two weapon pick-ups in a row, both through the pick-up clip and its named
// point: the first handed to the giant's combat, the second walked into the
// giant's pick-up volume as in the game. Each takes its weapon: the point
// calls TakeWeapon once a pick-up, and the weapon's event is raised once.
public class RepickProbe : CombatProbe
{
    TakeWeaponCounter counter;
    int weaponEvents;

    protected override IEnumerator Cases()
    {
        counter = giant.AddComponent<TakeWeaponCounter>();
        GameEvents.WeaponPickedUp += OnWeaponPickedUp;
        GameObject first = GameObject.Find("Weapon Pickup A");
        combat.PickUp(first.GetComponent<AttackTarget>());
        yield return StartCoroutine(UntilSettled());
        Probe.Log("first pick-up: TakeWeapon calls, events, gone",
                  counter.calls + ", " + weaponEvents + ", " + (first == null));
        // The clip now rests at weight 0 past its end.
        AnimationState clip = giantAnimation[GameConstants.Clips.PickUp];
        Probe.Log("pick-up clip between: weight, playing, past its end",
                  Mathf2(clip.weight) + ", " + giantAnimation.IsPlaying(GameConstants.Clips.PickUp) + ", " +
                  (clip.normalizedTime >= 1f));
        Transform volume = combat.transform.Find("Pick-up Volume");
        BoxCollider box = volume.GetComponent<BoxCollider>();
        GameObject second = GameObject.Find("Weapon Pickup B");
        second.transform.position = volume.TransformPoint(box.center);
        for (int i = 0; i < 50 && !combat.IsBusy; ++i)
            yield return null;
        Probe.Log("second pick-up started", combat.IsBusy);
        yield return StartCoroutine(UntilSettled());
        Probe.Log("second pick-up: TakeWeapon calls, events, gone",
                  counter.calls + ", " + weaponEvents + ", " + (second == null));
        Probe.Log("weapon mode after both", combat.weaponMode);
        GameEvents.WeaponPickedUp -= OnWeaponPickedUp;
    }

    void OnWeaponPickedUp(GiantCombat.WeaponMode mode)
    {
        ++weaponEvents;
    }
}

// Beside the giant's combat: the pick-up clip's named point calls it too.
public class TakeWeaponCounter : MonoBehaviour
{
    public int calls;

    void TakeWeapon() { ++calls; }
}
