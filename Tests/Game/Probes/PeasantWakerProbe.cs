using OvanaEngine;

// The peasant wakers of the scene (rowRange 3) against a spawned giant that
// stands (its mover off) on the row the probe gives it, read after their
// updates (LateUpdate): the peasant on row 12 with the giant on rows 9 and
// 10, the peasant without a cell woken only by Wake, a waker made after the
// spawn, a second spawn, and a waiting waker destroyed. The spawner's
// listeners are counted on its event's own list (the shared no-op first).
public class PeasantWakerProbe : MonoBehaviour
{
    SpawnPointGrid grid;
    PrefabSpawner spawner;
    PeasantWaker rowWaker, celllessWaker, lateWaker;
    PeasantMover rowPeasant, celllessPeasant;
    GiantMover firstGiant;
    int frame;

    void Start()
    {
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        rowWaker = GameObject.Find("Row Peasant").GetComponent<PeasantWaker>();
        rowPeasant = rowWaker.peasant;
        celllessWaker = GameObject.Find("Cellless Peasant").GetComponent<PeasantWaker>();
        celllessPeasant = celllessWaker.peasant;
    }

    int Listeners()
    {
        return ProbeHandlers.Of(typeof(PrefabSpawner), "Spawned", spawner).Length;
    }

    void GiantOnRow(GiantMover giant, int row)
    {
        giant.CurrentCell = grid.GetCell(0, row);
    }

    void LateUpdate()
    {
        ++frame;
        switch (frame)
        {
        case 1:
            Probe.Log("wakers waiting for the spawn", rowWaker.waitingForSpawn + " " + celllessWaker.waitingForSpawn);
            Probe.Log("listeners before the spawn", Listeners());
            Probe.Log("row peasant's cell", rowPeasant.CurrentCell.gridPosition.y);
            spawner.Spawn();
            firstGiant = spawner.Instance.GetComponent<GiantMover>();
            Probe.Log("the waiting wakers took the spawned giant",
                      (rowWaker.giantMover == firstGiant) + " " + (celllessWaker.giantMover == firstGiant));
            GiantOnRow(firstGiant, 9);
            break;
        case 2:
            Probe.Log("giant on row 9: row-12 peasant moving", rowPeasant.moving);
            GiantOnRow(firstGiant, 10);
            break;
        case 3:
            Probe.Log("giant on row 10: row-12 peasant moving", rowPeasant.moving);
            Probe.Log("giant on row 10: the peasant without a cell moving", celllessPeasant.moving);
            GiantOnRow(firstGiant, 15);
            MakeLateWaker();
            break;
        case 4:
            Probe.Log("giant past every row: the peasant without a cell moving", celllessPeasant.moving);
            celllessWaker.SendMessage("Wake");
            Probe.Log("after Wake: the peasant without a cell moving", celllessPeasant.moving);
            break;
        case 5:
            Probe.Log("a waker made after the spawn",
                      "waiting " + lateWaker.waitingForSpawn + ", the spawned giant " +
                          (lateWaker.giantMover == firstGiant) + ", listeners " + Listeners());
            spawner.Spawn();
            break;
        case 6:
            GiantMover second = spawner.Instance.GetComponent<GiantMover>();
            Probe.Log("after a second spawn: the waiting wakers' giant is the second",
                      (rowWaker.giantMover == second) + " " + (celllessWaker.giantMover == second));
            Probe.Log("after a second spawn: the late waker's giant is the first", lateWaker.giantMover == firstGiant);
            Destroy(rowWaker);
            break;
        case 8:
            Probe.Log("listeners after a waiting waker is destroyed", Listeners());
            break;
        }
    }

    // A waker on a peasant of its own, made once the giant is spawned.
    void MakeLateWaker()
    {
        GameObject late = new GameObject("Late Peasant");
        PeasantMover mover = late.AddComponent<PeasantMover>();
        mover.moving = false;
        mover.Place(grid.GetCell(3, 14), 0);
        lateWaker = late.AddComponent<PeasantWaker>();
        lateWaker.peasant = mover;
        lateWaker.rowRange = 3;
    }
}
