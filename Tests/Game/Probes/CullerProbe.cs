using System;
using OvanaEngine;

// The cullers of the scene's peasants (rowLimit -15) against a spawned
// giant that stands (its mover off) on the row the probe gives it, read
// after the frame's updates (LateUpdate). The spawner's listeners are
// counted on its event's own list (the shared no-op first).
//   frame 1: the peasants placed on rows 5, 4, 30 and 25 (one without a
//            cell), the giant spawned without a cell: nothing culled;
//   frame 2: the giant on row 20; frame 3: row 4 (16 behind) gone, row 5
//            (15 behind), ahead and without a cell kept;
//   frame 3: the giant on row 21; frame 4: row 5 gone;
//   frame 4: a culler made after the spawn; frame 5: it has the giant and
//            did not subscribe; a subscribed culler destroyed unsubscribes.
public class CullerProbe : MonoBehaviour
{
    SpawnPointGrid grid;
    PrefabSpawner spawner;
    GiantMover giant;
    LeftBehindCuller late;
    int frame;

    void Start()
    {
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
    }

    int Listeners()
    {
        return ProbeHandlers.Of(typeof(PrefabSpawner), "Spawned", spawner).Length;
    }

    static string Alive(string name)
    {
        GameObject found = GameObject.Find(name);
        if (found == null)
            return "gone";
        PeasantMover mover = found.GetComponent<PeasantMover>();
        return mover != null && mover.enabled ? "kept" : "being destroyed";
    }

    void LogPeasants(string label)
    {
        foreach (string name in new[] { "Row 5 Peasant", "Row 4 Peasant", "Ahead Peasant", "Cellless Peasant" })
            Probe.Log(label + ": " + name, Alive(name));
    }

    void Place(string name, int row)
    {
        GameObject.Find(name).GetComponent<PeasantMover>().Place(grid.GetCell(3, row), 0);
    }

    void LateUpdate()
    {
        ++frame;
        switch (frame)
        {
        case 1:
            Place("Row 5 Peasant", 5);
            Place("Row 4 Peasant", 4);
            Place("Ahead Peasant", 30);
            Place("Spare Peasant", 25);
            Probe.Log("listeners before the spawn", Listeners());
            spawner.Spawn();
            giant = spawner.Instance.GetComponent<GiantMover>();
            Probe.Log("every culler took the spawned giant",
                      Array.TrueForAll(FindObjectsOfType(typeof(LeftBehindCuller)),
                                       culler => ((LeftBehindCuller)culler).giantMover == giant));
            break;
        case 2:
            LogPeasants("the giant without a cell");
            giant.CurrentCell = grid.GetCell(0, 20);
            break;
        case 3:
            LogPeasants("the giant on row 20");
            giant.CurrentCell = grid.GetCell(0, 21);
            break;
        case 4:
            LogPeasants("the giant on row 21");
            Probe.Log("listeners after two culled", Listeners());
            GameObject made = new GameObject("Late Peasant");
            PeasantMover mover = made.AddComponent<PeasantMover>();
            mover.moving = false;
            mover.Place(grid.GetCell(3, 22), 0);
            late = made.AddComponent<LeftBehindCuller>();
            late.mover = mover;
            break;
        case 5:
            Probe.Log("a culler made after the spawn has the giant", late.giantMover == giant);
            Probe.Log("listeners after it started", Listeners());
            Destroy(GameObject.Find("Spare Peasant").GetComponent<LeftBehindCuller>());
            break;
        case 6:
            Probe.Log("listeners after a culler is destroyed", Listeners());
            Probe.Log("culler cases done", true);
            break;
        }
    }
}
