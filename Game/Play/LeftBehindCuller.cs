using OvanaEngine;

// Removes a peasant once the giant has left it far behind, counted in rows
// of the spawn grid, so that the number of live peasants stays bounded. The
// giant is the one the level's giant spawner spawns; a culler made after
// the spawn takes it from the spawner at once.
public class LeftBehindCuller : MonoBehaviour
{
    // On the peasant prefab: gives the peasant's grid cell.
    public PeasantMover mover;
    // Set once the giant exists; gives the giant's grid cell.
    public GiantMover giantMover;
    // How many rows behind the giant a peasant may be (a negative number).
    public int rowLimit = -15;

    void Start()
    {
        PrefabSpawner spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        if (spawner.Instance == null)
            spawner.Spawned += OnGiantSpawned;
        else
            OnGiantSpawned(spawner.Instance);
    }

    public void OnGiantSpawned(GameObject spawned)
    {
        giantMover = spawned.GetComponent<GiantMover>();
    }

    void Update()
    {
        if (giantMover == null || giantMover.CurrentCell == null)
            return;
        if (IsLeftBehind(giantMover.CurrentCell, mover.CurrentCell, rowLimit))
            Destroy(gameObject);
    }

    // The peasant's row less the giant's, below the limit; a peasant
    // without a cell counts as infinitely far ahead.
    public static bool IsLeftBehind(GridCell giantCell, GridCell own, int rowLimit)
    {
        float rows = own != null ? own.gridPosition.y - giantCell.gridPosition.y : float.PositiveInfinity;
        return rows < rowLimit;
    }

    void OnDestroy()
    {
        GameObject tagged = GameObject.FindWithTag(GameConstants.Tags.Spawner);
        if (tagged != null)
            tagged.GetComponent<PrefabSpawner>().Spawned -= OnGiantSpawned;
    }
}
