using System;
using System.Collections.Generic;
using OvanaEngine;

// A streamed spawner releasing 100 peasants in one call against 100 bare
// copies of the same prefab, for the spawn benchmark: the prefab is a
// peasant's root (mover and unit type) with a body under it, held under an
// inactive holder as the levels hold theirs; the copies are destroyed
// between the timed calls (their destruction runs in the benchmark's next
// delayed-call pass). The spawner's grid is set, not found by its tag.
public class SpawnBenchmarkHost : MonoBehaviour
{
    const int Peasants = 100;
    SpawnPointGrid grid;
    GameObject template;
    StreamedSpawner spawner;
    readonly List<GameObject> copies = new List<GameObject>();
    long allocated;

    public void MakeScene()
    {
        GameApplication.isPlaying = () => true;
        grid = new GameObject("Benchmark Grid").AddComponent<SpawnPointGrid>();
        grid.columnCount = 7;
        grid.rowCount = 8;
        for (int row = 0; row < grid.rowCount; ++row)
            for (int column = 0; column < grid.columnCount; ++column)
                grid.cells.Add(new GridCell(new Vector3(4f * column, 0f, 4f * row), new Vector2(column, row)));
        PeasantMover.Grid = grid;
        GameObject holder = new GameObject("Benchmark Prefabs");
        holder.SetActive(false);
        template = new GameObject("Benchmark Peasant");
        template.transform.parent = holder.transform;
        template.AddComponent<UnitDescriptor>();
        template.AddComponent<PeasantMover>();
        new GameObject("Benchmark Peasant Body").transform.parent = template.transform;
        spawner = new GameObject("Benchmark House").AddComponent<StreamedSpawner>();
        spawner.grid = grid;
        StreamedSpawnGroup group = new StreamedSpawnGroup();
        group.prefab = template;
        // Half of it, taken up to a whole number, is released.
        group.count = 2 * Peasants;
        spawner.spawnGroups.Add(group);
        foreach (Vector2 cell in new[] { new Vector2(2f, 3f), new Vector2(3f, 3f), new Vector2(2f, 4f), new Vector2(3f, 4f) })
            spawner.spawnCells.Add(grid.GetCellAtPosition(cell));
    }

    // The copies made, which Clear destroys.
    public int Streamed()
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        spawner.Spawn();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return grid.transform.childCount;
    }

    public int Bare()
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        Vector3 at = spawner.spawnCells[0].position;
        for (int i = 0; i < Peasants; ++i)
            copies.Add((GameObject)Instantiate(template, at, Quaternion.identity));
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return copies.Count;
    }

    public void Clear()
    {
        foreach (Transform child in grid.transform)
            Destroy(child.gameObject);
        foreach (GameObject copy in copies)
            Destroy(copy);
        copies.Clear();
    }

    // The bytes the last timed call allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
