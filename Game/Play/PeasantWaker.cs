using OvanaEngine;

// Keeps a scene peasant standing until the giant comes within rowRange grid
// rows before the peasant's row (or has passed it); the giant is the one
// the level's giant spawner spawns, taken from the spawner when it came
// first. Wake starts the peasant whatever the distance (reached by name).
public class PeasantWaker : MonoBehaviour
{
    public PeasantMover peasant;
    // Set when the giant is spawned.
    public GiantMover giantMover;
    public int rowRange;
    // True while it listens to the spawner.
    public bool waitingForSpawn;

    void Start()
    {
        PrefabSpawner spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        if (spawner.Instance == null)
        {
            waitingForSpawn = true;
            spawner.Spawned += OnSpawned;
        }
        else
            OnSpawned(spawner.Instance);
    }

    public void OnSpawned(GameObject spawned)
    {
        giantMover = spawned.GetComponent<GiantMover>();
    }

    void Update()
    {
        if (!peasant.moving && GiantWithinRows(rowRange))
            peasant.moving = true;
    }

    public void Wake()
    {
        peasant.moving = true;
    }

    // Rows are the y of the cells' grid positions; a peasant without a cell
    // is infinitely far, so only Wake starts it.
    public bool GiantWithinRows(int rows)
    {
        if (giantMover == null || giantMover.CurrentCell == null)
            return false;
        GridCell own = peasant.CurrentCell;
        float distance = own != null ? own.gridPosition.y - giantMover.CurrentCell.gridPosition.y
                                     : float.PositiveInfinity;
        return distance < rows;
    }

    void OnDestroy()
    {
        if (!waitingForSpawn)
            return;
        GameObject tagged = GameObject.FindWithTag(GameConstants.Tags.Spawner);
        if (tagged != null)
            tagged.GetComponent<PrefabSpawner>().Spawned -= OnSpawned;
    }
}
