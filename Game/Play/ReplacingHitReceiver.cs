using OvanaEngine;

// A unit that breaks into its replacement when struck (a peasant into its
// remains, a house into rubble): the unit's own spawner releases its
// peasants and its damage source hurts the giant first, then the prefab
// takes the unit's place and hears of the hit, and the unit goes. It happens
// once: after it, contacts with the going unit are no hits. Grabs change
// nothing.
public class ReplacingHitReceiver : HitReceiver
{
    // A game object under an inactive holder.
    public GameObject replacement;
    public bool replaced;

    protected override bool UnitReplaced
    {
        get { return replaced; }
    }

    protected override void OnGrab()
    {
    }

    // Without a prefab the unit stays, logged; its hit is still raised and counted.
    protected override void OnStrike()
    {
        if (replaced)
            return;
        if (replacement == null)
        {
            Debug.LogError(GameConstants.Logs.MissingReplacement + name, this);
            return;
        }
        StreamedSpawner spawner = GetComponent<StreamedSpawner>();
        if (spawner != null)
            spawner.Spawn();
        DamageSource damage = GetComponent<DamageSource>();
        if (damage != null)
            damage.Apply();
        Transform own = transform;
        GameObject made = (GameObject)Instantiate(replacement, own.position, own.rotation);
        made.SendMessage(GameConstants.Messages.Hit, lastHit, SendMessageOptions.DontRequireReceiver);
        Destroy(gameObject);
        replaced = true;
    }
}
