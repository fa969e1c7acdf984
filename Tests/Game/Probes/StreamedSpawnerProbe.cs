using System.Collections.Generic;
using OvanaEngine;

// The streamed spawners of the scene, read after the frame's updates
// (LateUpdate):
//   1. "Streamed House" (groups of counts 1, 2, 3, 0, 5, -1 over four
//      cells): the copies of each group, each on one of the cells (the
//      grid's own), side 0, told once, a child of the grid.
//   2. Its spawnEnabled off: a second Spawn makes nothing; back on while
//      the application is not playing: nothing either.
//   3. "Walking House" releases a wandering peasant: the first link it
//      walks from its spawn cell is held both ways in the grid's own links.
//   4. "Repeat House"'s RepeatSpawner (1 s, every 0.5 s) reached by name.
public class StreamedSpawnerProbe : MonoBehaviour
{
    static readonly string[] Kinds = { "Streamed One", "Streamed Two", "Streamed Three", "Streamed Zero",
                                       "Streamed Five", "Streamed Minus One" };
    SpawnPointGrid grid;
    StreamedSpawner house;
    PeasantMover walker;
    GridCell walkerStart;
    float repeatStart;
    int frame;
    int step;

    void Start()
    {
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        house = GameObject.Find("Streamed House").GetComponent<StreamedSpawner>();
    }

    static string Cell(GridCell cell)
    {
        return cell == null ? "none" : "(" + cell.gridPosition.x + ", " + cell.gridPosition.y + ")";
    }

    bool OnASpawnCell(PeasantMover mover)
    {
        foreach (GridCell cell in house.spawnCells)
            if (mover.CurrentCell != null && mover.CurrentCell.gridPosition == cell.gridPosition &&
                mover.transform.position == cell.position)
                return ReferenceEquals(mover.CurrentCell, grid.GetCellAtPosition(cell.gridPosition));
        return false;
    }

    void CheckHouseCopies()
    {
        List<string> counts = new List<string>();
        foreach (string kind in Kinds)
            counts.Add(SpawnTally.Copies(kind).Count.ToString());
        Probe.Log("copies of the groups of counts 1 2 3 0 5 -1", string.Join(" ", counts.ToArray()));
        int good = 0, all = 0, most = 0;
        Dictionary<Vector2, int> perCell = new Dictionary<Vector2, int>();
        foreach (SpawnTally copy in SpawnTally.Copies(null))
        {
            ++all;
            PeasantMover mover = copy.GetComponent<PeasantMover>();
            if (OnASpawnCell(mover) && mover.Side == 0 && copy.told == 1 && copy.transform.parent == grid.transform)
                ++good;
            Vector2 at = mover.CurrentCell != null ? mover.CurrentCell.gridPosition : new Vector2(-1f, -1f);
            int n;
            perCell.TryGetValue(at, out n);
            perCell[at] = ++n;
            most = Mathf.Max(most, n);
        }
        Probe.Log("copies on a spawn cell (the grid's own), side 0, told once, children of the grid", good + " of " + all);
        Probe.Log("most copies on one cell", most);
    }

    void LateUpdate()
    {
        ++frame;
        switch (step)
        {
        case 0:
            house.Spawn();
            CheckHouseCopies();
            step = 1;
            break;
        case 1:
            house.spawnEnabled = false;
            house.Spawn();
            Probe.Log("spawnEnabled off: copies", SpawnTally.Copies(null).Count);
            house.spawnEnabled = true;
            GameApplication.isPlaying = () => false;
            house.Spawn();
            GameApplication.Restore();
            Probe.Log("not playing: copies", SpawnTally.Copies(null).Count);
            GameObject.Find("Walking House").GetComponent<StreamedSpawner>().Spawn();
            walker = SpawnTally.Copies("Streamed Walker")[0].GetComponent<PeasantMover>();
            walkerStart = walker.CurrentCell;
            Probe.Log("walker placed on", Cell(walkerStart));
            step = 2;
            break;
        case 2:
            if (walker.CurrentCell == walkerStart)
            {
                if (frame > 200)
                {
                    Probe.Log("walker stepped", false);
                    step = 3;
                }
                return;
            }
            GridCell next = walker.CurrentCell;
            bool held = true;
            foreach (GridLink link in walkerStart.links)
                if (link.targetIndex == grid.IndexOfCell(next))
                    held &= !link.enabled;
            foreach (GridLink link in next.links)
                if (link.targetIndex == grid.IndexOfCell(walkerStart))
                    held &= !link.enabled;
            Probe.Log("walker's first link held both ways in the grid", held);
            step = 3;
            break;
        case 3:
            GameObject.Find("Repeat House").SendMessage(GameConstants.Messages.Run);
            repeatStart = Time.time;
            step = 4;
            break;
        case 4:
            if (Time.time - repeatStart < 1.5f)
                return;
            Probe.Log("repeated spawns in 1.5 s", SpawnTally.Copies("Streamed Repeated").Count);
            Probe.Log("streamed cases done", true);
            step = 5;
            break;
        }
    }
}
