using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Sends peasants into the level ahead of the giant. While the giant walks a
// segment, every spawn entry of that segment runs a routine that keeps
// placing a copy of its prefab at an edge of the spawn grid, the entry's
// lead distance ahead of the giant: the giant's distance along the chain,
// measured on the same curves it walks, and the lead are taken as a
// fraction of the grid's rows (0 the level's start, 1 its end). After each
// finished segment the routines of the next one take over. The level's
// start calls StartSpawning once the giant has been spawned.
//
// Sections: fields; starting; the routines; spawning one; the chain.
public class PeasantSpawner : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    // After a spawn an entry waits its interval times this, in seconds of game time.
    internal const float IntervalFactor = 1.5f;

    public LevelSegment firstSegment;
    // The spawner that made the giant; its last spawned object is the giant.
    public PrefabSpawner giantSpawner;
    // Found by its tag when spawning starts.
    public SpawnPointGrid grid;
    // The curve of every segment of the chain, in chain order.
    internal readonly List<IPathCurve> pathCurves = new List<IPathCurve>();
    // Taken from the giant when spawning starts.
    public GiantMover giantMover;
    // The segment whose entries start after the updates of the frame it became current in.
    LevelSegment pendingSegment;

    // ---- Starting --------------------------------------------------------------------------
    public void StartSpawning()
    {
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        giantMover = giantSpawner.Instance.GetComponent<GiantMover>();
        StartSegment(firstSegment);
        giantMover.SegmentCompleted += OnSegmentCompleted;
        BuildCurveList();
    }

    // The mover raises it only when a following segment takes over, so the
    // finished segment always has a next. It raises it inside its update
    // with the finished segment still current and its fraction already
    // carried into the next, so a routine started here would measure the
    // giant a whole segment short and spawn behind it: the finished
    // segment's entries stop now, the next one's start after this frame's
    // updates, from where the giant then is.
    public void OnSegmentCompleted(LevelSegment finished)
    {
        StopAllCoroutines();
        pendingSegment = finished.next;
    }

    void LateUpdate()
    {
        if ((object)pendingSegment == null)
            return;
        LevelSegment segment = pendingSegment;
        pendingSegment = null;
        StartSegment(segment);
    }

    // Exactly the given segment's entries spawn from now on.
    public void StartSegment(LevelSegment segment)
    {
        StopAllCoroutines();
        foreach (SpawnEntry entry in segment.spawnEntries)
            StartCoroutine(SpawnRoutine(entry));
    }

    public void BuildCurveList()
    {
        for (LevelSegment segment = firstSegment; segment != null; segment = segment.next)
            pathCurves.Add(segment.path.Path);
    }

    // ---- The routines ----------------------------------------------------------------------
    // Never ends by itself; StartSegment stops it. Once the chain has ended
    // the mover has no current path, and the routine waits a frame at a time.
    // A failed spawn (past the last row, or a blocked edge cell) is tried
    // again the next frame; a wait of 0 seconds still ends the pass, so an
    // entry spawns at most one peasant a frame.
    public IEnumerator SpawnRoutine(SpawnEntry entry)
    {
        while (true)
        {
            WaypointPath current = giantMover.CurrentPathData;
            if (current == null)
            {
                yield return null;
                continue;
            }
            float t = RowFraction(pathCurves, current.Path, giantMover.pathFraction, grid.totalLength,
                                  entry.leadDistance);
            if (Spawn(t, entry.prefab))
                yield return new WaitForSeconds(entry.interval * IntervalFactor);
            else
                yield return null;
        }
    }

    // The giant's progress along the chain and the lead, as fractions of the
    // grid's length: the lengths of the curves before the current one (by
    // identity; all of them when it is not listed), plus the current one's
    // length times the mover's fraction of it.
    public static float RowFraction(List<IPathCurve> curves, IPathCurve current, float pathFraction,
                                    float totalLength, float leadDistance)
    {
        float distance = 0f;
        for (int i = 0; i < curves.Count && curves[i] != current; ++i)
            distance += curves[i].Length;
        distance += current.Length * pathFraction;
        return distance / totalLength + leadDistance / totalLength;
    }

    // ---- Spawning one ----------------------------------------------------------------------
    // On the last column (side 0) or the first (side 1), at random, on the
    // row nearest the fraction; false past the grid's rows or on a blocked cell.
    public bool Spawn(float t, GameObject prefab)
    {
        int side = Mathf.RoundToInt(GameRandom.value());
        GridCell cell = grid.GetEdgeCell(side, t);
        if (cell == null || cell.blocked)
            return false;
        GameObject spawned = (GameObject)Object.Instantiate(prefab, cell.position, Quaternion.identity);
        spawned.transform.parent = grid.transform;
        spawned.GetComponent<PeasantMover>().Place(cell, side);
        spawned.SendMessage(GameConstants.Messages.Spawned, SendMessageOptions.DontRequireReceiver);
        return true;
    }

    // ---- The chain -------------------------------------------------------------------------
    // Moves a fraction of a segment on by delta, into the following segments
    // while it passes their end (each counted as one whole segment).
    public static void AdvanceSegment(ref LevelSegment segment, ref float fraction, float delta)
    {
        fraction += delta;
        while (fraction > 1f)
        {
            fraction -= 1f;
            segment = segment.next;
        }
    }
}
