using System;
using System.Collections.Generic;
using OvanaEngine;

// The playable level's host of the peasant benchmarks: copies of its
// prefab walking the level's grid, made on demand and switched on and off
// as a whole, so one run measures the level with and without them. The
// benchmark reaches it through its static calls.
public class PeasantBenchmarkHost : MonoBehaviour
{
    // Set by the builder: the level's "Peasant Man".
    public GameObject prefab;

    static PeasantBenchmarkHost instance;
    readonly List<GameObject> walkers = new List<GameObject>();

    void Awake()
    {
        instance = this;
    }

    public static bool Ready()
    {
        return instance != null;
    }

    // At least count copies exist, each placed on a cell of the grid in
    // turn; the first count of them walk, the rest are switched off.
    public static int Walkers(int count)
    {
        if (instance == null)
            return -1;
        SpawnPointGrid grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        List<GameObject> walkers = instance.walkers;
        while (walkers.Count < count)
        {
            GridCell cell = grid.cells[walkers.Count * 5 % grid.cells.Count];
            GameObject walker = (GameObject)Instantiate(instance.prefab, cell.position, Quaternion.identity);
            walker.GetComponent<PeasantMover>().Place(cell, walkers.Count % 2);
            // The count stays as asked: none is culled behind the giant.
            LeftBehindCuller culler = walker.GetComponent<LeftBehindCuller>();
            if (culler != null)
                culler.enabled = false;
            walkers.Add(walker);
        }
        for (int i = 0; i < walkers.Count; ++i)
            walkers[i].SetActive(i < count);
        int walking = 0;
        foreach (GameObject walker in walkers)
            if (walker.activeSelf && walker.GetComponent<PeasantMover>().moving)
                ++walking;
        return walking;
    }

    public static long Allocated()
    {
        return GC.GetAllocatedBytesForCurrentThread();
    }
}
