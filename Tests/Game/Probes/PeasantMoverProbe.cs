using System.Collections.Generic;
using System.Text;
using OvanaEngine;

// Peasant movers on the scene's 7 x 8 grid (cells 4 apart, row r at z 4r),
// at --frame-time 0.1, read after every update (LateUpdate): the snap onto
// a cell within reach, the scene peasant that chooses in its first frame,
// two neighbours heading for each other over one link, a walking and a
// freshly placed peasant disabled, the speeds Place draws, the turn rate, a
// mover without a cell, a link out of the grid and a peasant moved past the
// grid. The peasants other than the scene's are made here, before any
// Start, so all of them first update in frame 1; those whose walk is timed
// are set going after frame 2, the clock's first two frames after a level
// load being 0.02 s.
public class PeasantMoverProbe : MonoBehaviour
{
    const float Frame = 0.1f;

    SpawnPointGrid grid;
    PeasantMover snap, shortOfReach, placed, east, west, walking, fresh, turning, lost, stray, broken;
    Vector3 turningForward;
    readonly List<string> turns = new List<string>();
    bool swapped;
    int frame;

    GridCell Cell(int column, int row)
    {
        return grid.GetCell(column, row);
    }

    // A mover on an object of its own standing at the point, placed on the cell.
    PeasantMover Make(string name, Vector3 at, GridCell cell, PeasantBehaviourBase behaviourOf = null)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = at;
        PeasantMover mover = holder.AddComponent<PeasantMover>();
        if (cell != null)
        {
            mover.Place(cell, 0);
            mover.speed = 8f;
        }
        return mover;
    }

    PeasantMover MakeHeading(string name, GridCell cell, GridDirection direction)
    {
        PeasantMover mover = Make(name, cell.position, cell);
        FixedDirectionBehaviour heading = mover.gameObject.AddComponent<FixedDirectionBehaviour>();
        heading.Direction = direction;
        heading.mover = mover;
        mover.behaviour = heading;
        return mover;
    }

    void Awake()
    {
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        PeasantMover.Grid = grid;
        snap = Make("Snap Peasant", Vector3.zero, null);
        shortOfReach = Make("Short Peasant", Vector3.zero, null);
        placed = GameObject.Find("Start Peasant").GetComponent<PeasantMover>();
        east = MakeHeading("East Peasant", Cell(1, 5), GridDirection.East);
        west = MakeHeading("West Peasant", Cell(2, 5), GridDirection.West);
        walking = MakeHeading("Walking Peasant", Cell(5, 1), GridDirection.North);
        fresh = MakeHeading("Fresh Peasant", Cell(5, 6), GridDirection.North);
        fresh.moving = false;
        turning = Make("Turning Peasant", Vector3.zero, null);
        lost = Make("Lost Peasant", Vector3.zero, null);
        stray = MakeHeading("Stray Peasant", Cell(0, 2), GridDirection.North);
        foreach (GridLink link in Cell(0, 2).links)
            if (link.direction == GridDirection.North)
                link.targetIndex = 999;
        broken = Make("Broken Peasant", Cell(4, 4).position, Cell(4, 4));
        WanderBehaviour wander = broken.gameObject.AddComponent<WanderBehaviour>();
        wander.mover = broken;
        broken.behaviour = wander;
        broken.PreviousCell = Cell(0, 0);

        // The speeds Place draws on the engine's generator.
        PeasantMover drawn = Make("Speed Peasant", Vector3.zero, null);
        drawn.enabled = false;
        float lowest = float.MaxValue, highest = float.MinValue;
        for (int i = 0; i < 2000; ++i)
        {
            drawn.Place(Cell(0, 0), 1);
            lowest = Mathf.Min(lowest, drawn.speed);
            highest = Mathf.Max(highest, drawn.speed);
        }
        Probe.Log("2000 speeds within [6, 10] reaching both ends", lowest >= 6f && highest <= 10f && lowest < 6.05f &&
                                                                       highest > 9.95f);
        Probe.Log("Place: side and both cells", drawn.Side + " " + (drawn.CurrentCell == Cell(0, 0)) + " " +
                                                 (drawn.PreviousCell == Cell(0, 0)));
    }

    static bool Walks(PeasantMover mover, GridCell from, GridCell to)
    {
        return mover.PreviousCell == from && mover.CurrentCell == to;
    }

    bool LinkEnabled(GridCell from, GridCell to)
    {
        int target = grid.IndexOfCell(to);
        foreach (GridLink link in from.links)
            if (link.targetIndex == target)
                return link.enabled;
        return false;
    }

    string LinkStates()
    {
        StringBuilder states = new StringBuilder();
        foreach (GridCell cell in grid.cells)
            foreach (GridLink link in cell.links)
                states.Append(link.enabled ? '1' : '0');
        return states.ToString();
    }

    static string Exact(Vector3 a, Vector3 b)
    {
        return a == b && a.x == b.x && a.y == b.y && a.z == b.z ? "exactly" : Probe.Format(a - b);
    }

    // 0.5 and 0.9 from their cells at speed 8; facing 150 degrees away from
    // its cell 40 ahead, too slow to reach it.
    void SetGoing()
    {
        snap.transform.position = Cell(1, 1).position + new Vector3(0.5f, 0f, 0f);
        snap.Place(Cell(1, 1), 0);
        snap.speed = 8f;
        shortOfReach.transform.position = Cell(1, 3).position + new Vector3(0.9f, 0f, 0f);
        shortOfReach.Place(Cell(1, 3), 0);
        shortOfReach.speed = 8f;
        turning.transform.position = Cell(3, 0).position - new Vector3(0f, 0f, 40f);
        turning.transform.rotation = Quaternion.Euler(0f, 150f, 0f);
        turning.Place(Cell(3, 0), 0);
        turning.speed = 1f;
        turningForward = turning.transform.forward;
    }

    void LateUpdate()
    {
        ++frame;
        bool eastWalks = Walks(east, Cell(1, 5), Cell(2, 5)), westWalks = Walks(west, Cell(2, 5), Cell(1, 5));
        swapped |= eastWalks && westWalks;
        if (frame > 2)
        {
            Vector3 forward = turning.transform.forward;
            turns.Add((Mathf.Round(Vector3.Angle(turningForward, forward) * 100f) / 100f).ToString());
            turningForward = forward;
        }
        if (frame == 1)
            FirstFrame(eastWalks, westWalks);
        else if (frame == 2)
            SetGoing();
        else if (frame == 3)
            ThirdFrame();
        else if (frame == 10)
        {
            lost.Place(Cell(0, 7), 0);
            lost.moving = false;
        }
        else if (frame == 12)
            lost.CurrentCell = null;
        else if (frame == 40)
        {
            Probe.Log("the pair swapped over their link in some frame", swapped);
            Probe.Log("the pair by frame 40", east.CurrentCell.gridPosition + " " + west.CurrentCell.gridPosition);
            Probe.Log("turn in degrees per frame", string.Join(" ", turns.GetRange(0, 10).ToArray()));
            Probe.Log("stray peasant after 40 frames", (stray.CurrentCell == null ? "no cell" : "a cell") + ", at " +
                                                       Exact(stray.transform.position, Cell(0, 2).position) +
                                                       ", came from (0, 2) " + (stray.PreviousCell == Cell(0, 2)));
            Probe.Log("stray peasant's cell keeps its links enabled", LinkEnabled(Cell(0, 2), Cell(1, 3)) &&
                                                                       LinkEnabled(Cell(0, 2), Cell(1, 2)));
            Probe.Log("broken peasant after 40 frames", Exact(broken.transform.position, Cell(4, 4).position));
        }
    }

    void FirstFrame(bool eastWalks, bool westWalks)
    {
        Probe.Log("the scene peasant after its first frame",
                  "placed on (3, 3) " + (placed.PreviousCell == Cell(3, 3)) + ", chose a neighbour " +
                      (placed.CurrentCell != null && placed.CurrentCell != Cell(3, 3)) + ", stands on it " +
                      Exact(placed.transform.position, Cell(3, 3).position) + ", speed in [6, 10] " +
                      (placed.speed >= 6f && placed.speed <= 10f));
        placed.moving = false;

        Probe.Log("the pair after frame 1: walking",
                  (eastWalks ? "East Peasant" : "") + (westWalks ? "West Peasant" : ""));
        Probe.Log("the pair after frame 1: both directions of their link enabled",
                  LinkEnabled(Cell(1, 5), Cell(2, 5)) + " " + LinkEnabled(Cell(2, 5), Cell(1, 5)));

        Probe.Log("a walking peasant holds its link both ways",
                  Walks(walking, Cell(5, 1), Cell(5, 2)) + " " + LinkEnabled(Cell(5, 1), Cell(5, 2)) + " " +
                      LinkEnabled(Cell(5, 2), Cell(5, 1)));
        walking.enabled = false;
        Probe.Log("disabled while walking, its link both ways",
                  LinkEnabled(Cell(5, 1), Cell(5, 2)) + " " + LinkEnabled(Cell(5, 2), Cell(5, 1)));
        string before = LinkStates();
        fresh.enabled = false;
        Probe.Log("disabling a freshly placed peasant changes no link", LinkStates() == before);
    }

    void ThirdFrame()
    {
        Probe.Log("frame time", Time.deltaTime);
        Probe.Log("0.5 away at speed 8 after one frame of 0.1 s", Exact(snap.transform.position, Cell(1, 1).position));
        Probe.Log("0.9 away at speed 8 after one frame: distance left",
                  Mathf.Round((shortOfReach.transform.position - Cell(1, 3).position).magnitude * 1000f) / 1000f);
    }
}
