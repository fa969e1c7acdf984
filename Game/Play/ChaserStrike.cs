using OvanaEngine;

// On a chaser's model, two transform levels below the chaser: the strike
// clip's event calls Strike, which damages the chaser's target.
public class ChaserStrike : MonoBehaviour
{
    public float damage = 15f;

    public void Strike()
    {
        TagFollower chaser = transform.parent.parent.GetComponent<TagFollower>();
        chaser.Target.TakeDamage(damage, UnitDescriptor.UnitType.ChaserStrike, false);
    }
}
