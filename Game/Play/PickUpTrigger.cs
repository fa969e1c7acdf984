using OvanaEngine;

// On a trigger volume of the giant: every pick-up that enters it goes to
// the giant's combat, which takes it up unless an action is running.
public class PickUpTrigger : MonoBehaviour
{
    public GiantCombat combat;

    void OnTriggerEnter(Collider c)
    {
        if (!c.gameObject.CompareTag(GameConstants.Tags.PickUp))
            return;
        AttackTarget pickUp = c.GetComponent<AttackTarget>();
        if (pickUp == null)
            return;
        combat.PickUp(pickUp);
    }
}
