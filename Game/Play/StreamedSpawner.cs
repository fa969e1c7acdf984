using System.Collections.Generic;
using OvanaEngine;

// Releases peasants from a level object when it is struck (its hit
// receiver calls Spawn) or when a presentation routine asks: for every
// group, half the group's count, taken up to the next whole number, of new
// peasants, each on a cell of spawnCells drawn at random (with
// replacement, so two may start on one cell), entering with side 0.
//
// Sections: fields; spawning; accessors; editor view.
public class StreamedSpawner : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    const float GizmoRadius = 0.2f;

    public List<StreamedSpawnGroup> spawnGroups = new List<StreamedSpawnGroup>();
    // Stored with the scene by value: a peasant is placed on the grid's own
    // cell at a spawn cell's grid position, so the links it walks and holds
    // are the grid's.
    public List<GridCell> spawnCells = new List<GridCell>();
    Transform cachedTransform;
    // Found by its tag on first use; new peasants become children of its transform.
    internal SpawnPointGrid grid;
    // False disables Spawn.
    public bool spawnEnabled = true;

    // ---- Spawning --------------------------------------------------------------------------
    public void Spawn()
    {
        if (!CanSpawn() || !GameApplication.isPlaying())
            return;
        foreach (StreamedSpawnGroup group in spawnGroups)
        {
            int count = SpawnCount(group.count);
            for (int i = 0; i < count; ++i)
                SpawnOne(group.prefab);
        }
    }

    public bool CanSpawn()
    {
        return spawnEnabled && spawnCells.Count > 0 && spawnGroups.Count > 0;
    }

    // Half the group's count, up to the next whole number; none for a count of 0 or below.
    public static int SpawnCount(int groupCount)
    {
        return Mathf.CeilToInt(groupCount * 0.5f);
    }

    public void SpawnOne(GameObject prefab)
    {
        GridCell cell = spawnCells[GameRandom.range(0, spawnCells.Count)];
        SpawnPointGrid own = Grid;
        GameObject spawned = (GameObject)Object.Instantiate(prefab, cell.position, Quaternion.identity);
        spawned.transform.parent = own.transform;
        spawned.GetComponent<PeasantMover>().Place(own.GetCellAtPosition(cell.gridPosition) ?? cell, 0);
        spawned.SendMessage(GameConstants.Messages.Spawned, SendMessageOptions.DontRequireReceiver);
    }

    // ---- Accessors -------------------------------------------------------------------------
    public SpawnPointGrid Grid
    {
        get
        {
            if (grid == null)
                grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
            return grid;
        }
    }

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    // ---- Editor view -----------------------------------------------------------------------
    void OnDrawGizmos()
    {
        Gizmos.color = Color.red;
        foreach (GridCell cell in spawnCells)
            Gizmos.DrawSphere(cell.position, GizmoRadius);
    }
}
