using OvanaEngine;

// Placed before a struck object: whatever enters the trigger first rewrites
// what the object turns into (its replacement, its unit type and the
// peasants its spawner releases), then strikes it as if it had struck the
// object itself. Whether a second hit counts is the object's affair.
public class HitOverrideTrigger : MonoBehaviour
{
    public GameObject replacement;
    public GameObject spawnPrefab;
    public ReplacingHitReceiver target;
    public UnitDescriptor.UnitType unitType;

    void OnTriggerEnter(Collider c)
    {
        if (spawnPrefab != null)
        {
            StreamedSpawner spawner = target.GetComponent<StreamedSpawner>();
            for (int i = 0; i < spawner.spawnGroups.Count; ++i)
                spawner.spawnGroups[i].prefab = spawnPrefab;
        }
        target.GetComponent<UnitDescriptor>().unitType = unitType;
        target.replacement = replacement;
        target.ReceiveHit(c);
    }
}
