using OvanaEngine;

// On a replacement: notes the hit message it gets, with where it stands and
// how many peasants had been spawned by then.
public class HitMessageRecorder : MonoBehaviour
{
    void OnHit(HitInfo hit)
    {
        HitLog.Note("replacement heard " + HitLog.Describe(hit) + " at " + Rounding.Of(transform.position) +
                    " after spawns " + Spawned());
    }

    static int Spawned()
    {
        GameStats stats = GameStats.instance;
        if (stats == null)
            return -1;
        int spawned = 0;
        foreach (UnitDescriptor.UnitType unitType in new[] { UnitDescriptor.UnitType.Peasant, UnitDescriptor.UnitType.Farmer })
            spawned += stats.GetCount2(unitType);
        return spawned;
    }
}
