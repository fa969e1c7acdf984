using System.Collections.Generic;
using OvanaEngine;

// The peasant spawner's cases on a standing giant (its mover off; the
// probe puts it on the chain), read after the frame's routines
// (LateUpdate). The grid has 41 rows over 1000 units, the chain lines of
// 60, 200 and 740; segment A's entry is "Spawner Man", B's "Spawner
// Woman", both lead 75 and interval 1. The side draw is scripted: below
// 0.5 side 0, above side 1; every draw is counted.
//   1. Spawning starts with the giant 30 along (on A): its first pass
//      spawns in the call, on row round(40 × 0.105) = 4.
//   2. The giant is put 100 along (40 into B): the entry's next spawn comes
//      1.5 s later, on row 7, with no draw in between.
//   3. Spawn (0.175) on side 0 directly.
//   4. Segment B's entries start with its edge cell on row 7 blocked: a
//      draw a frame and no spawn, then a spawn the frame after the unblock;
//      segment A's entry, stopped, spawns no more.
public class PeasantSpawnerProbe : MonoBehaviour
{
    PeasantSpawner spawner;
    SpawnPointGrid grid;
    GiantMover giant;
    float draw;
    int draws;
    int frame;
    int step;
    float waitStart;
    float segmentStart;
    int drawsBefore;
    int blockedFrames;
    int unblockFrame;
    readonly List<string> blockedDraws = new List<string>();

    void Start()
    {
        spawner = GameObject.Find("Peasant Spawner").GetComponent<PeasantSpawner>();
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        GameRandom.value = () =>
        {
            ++draws;
            return draw;
        };
    }

    void OnDestroy()
    {
        GameRandom.Restore();
    }

    // The one copy of the kind spawned last, logged: its cell, side, parent, place and tally.
    void LogCopy(string label, string kind, int count)
    {
        List<SpawnTally> copies = SpawnTally.Copies(kind);
        Probe.Log(label + ": copies of " + kind, copies.Count);
        if (copies.Count != count)
            return;
        SpawnTally copy = copies[count - 1];
        PeasantMover mover = copy.GetComponent<PeasantMover>();
        GridCell cell = mover.CurrentCell;
        Probe.Log(label + ": cell", "(" + cell.gridPosition.x + ", " + cell.gridPosition.y + ")");
        Probe.Log(label + ": side", mover.Side);
        Probe.Log(label + ": the grid's own cell, stood on", ReferenceEquals(cell, grid.GetCell((int)cell.gridPosition.x, (int)cell.gridPosition.y)) + " " + (copy.transform.position == cell.position));
        Probe.Log(label + ": a child of the grid", copy.transform.parent == grid.transform);
        Probe.Log(label + ": told it spawned", copy.told);
    }

    void LateUpdate()
    {
        ++frame;
        switch (step)
        {
        case 0:
            PrefabSpawner giantSpawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
            giantSpawner.Spawn();
            giant = giantSpawner.Instance.GetComponent<GiantMover>();
            giant.pathFraction = 0.5f;
            draw = 0.3f;
            spawner.StartSpawning();
            Probe.Log("curves", spawner.pathCurves.Count);
            Probe.Log("first pass: draws in the call", draws);
            LogCopy("30 along", "Spawner Man", 1);
            // 100 along: all of the first line and 40 of the second.
            giant.currentSegment = spawner.firstSegment.next;
            giant.pathFraction = 40f / giant.currentSegment.path.Path.Length;
            Probe.Log("100 along with lead 75: t",
                      PeasantSpawner.RowFraction(spawner.pathCurves, giant.CurrentPathData.Path, giant.pathFraction,
                                                 grid.totalLength, 75f).ToString("F4"));
            draw = 0.7f;
            waitStart = Time.time;
            drawsBefore = draws;
            step = 1;
            break;
        case 1:
            if (SpawnTally.Copies("Spawner Man").Count < 2)
                return;
            Probe.Log("the next spawn after", (Time.time - waitStart).ToString("F2"));
            Probe.Log("draws while it waited", draws - drawsBefore - 1);
            LogCopy("100 along", "Spawner Man", 2);
            draw = 0.3f;
            Probe.Log("Spawn (0.175) on side 0", spawner.Spawn(0.175f, spawner.firstSegment.next.spawnEntries[0].prefab));
            LogCopy("Spawn (0.175)", "Spawner Woman", 1);
            // Segment B's entry: the edge cell it draws is blocked.
            grid.GetEdgeCell(0, 0.175f).blocked = true;
            drawsBefore = draws;
            spawner.StartSegment(spawner.firstSegment.next);
            segmentStart = Time.time;
            Probe.Log("blocked: draws in the call", draws - drawsBefore);
            drawsBefore = draws;
            step = 2;
            break;
        case 2:
            blockedDraws.Add((draws - drawsBefore).ToString());
            drawsBefore = draws;
            Probe.Log("blocked: copies of Spawner Woman in frame " + blockedDraws.Count,
                      SpawnTally.Copies("Spawner Woman").Count);
            if (++blockedFrames < 5)
                return;
            Probe.Log("blocked: draws in the next frames", string.Join(" ", blockedDraws.ToArray()));
            grid.GetEdgeCell(0, 0.175f).blocked = false;
            unblockFrame = frame;
            step = 3;
            break;
        case 3:
            if (SpawnTally.Copies("Spawner Woman").Count < 2)
            {
                if (frame > unblockFrame + 5)
                {
                    Probe.Log("unblocked: spawned", false);
                    step = 4;
                }
                return;
            }
            Probe.Log("unblocked: spawned frames after the unblock", frame - unblockFrame);
            LogCopy("unblocked", "Spawner Woman", 2);
            step = 4;
            break;
        case 4:
            // Past the stopped entry's next spawn time.
            if (Time.time - segmentStart < 2f)
                return;
            Probe.Log("2 s after StartSegment: copies of Spawner Man", SpawnTally.Copies("Spawner Man").Count);
            Probe.Log("spawner cases done", true);
            step = 5;
            break;
        }
    }
}
