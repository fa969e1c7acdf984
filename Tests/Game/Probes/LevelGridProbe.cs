using System.Collections.Generic;
using OvanaEngine;

// Loads the playable level and reads its spawn grid against the level's
// chain of paths ("Path 1", "Path 2", ... while they exist), and its points
// table.
public class LevelGridProbe : MonoBehaviour
{
    // The mover's steps of the arc-length conversion.
    const int FractionSteps = 15;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        SpawnPointGrid grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        List<IPathCurve> chain = new List<IPathCurve>();
        for (int i = 1; GameObject.Find("Path " + i) != null; ++i)
            chain.Add(GameObject.Find("Path " + i).GetComponent<WaypointPath>().Path);
        Probe.Log("level grid paths", chain.Count);
        Probe.Log("level grid size", grid.cells.Count + " cells, " + grid.rowCount + " rows x " + grid.columnCount + " columns");
        Probe.Log("level grid holds rowCount x columnCount cells", grid.cells.Count == grid.rowCount * grid.columnCount);
        Probe.Log("level grid rows", grid.rowCount >= 2);
        bool indexes = true;
        for (int i = 0; i < grid.cells.Count; ++i)
            indexes &= grid.IndexOfCell(grid.cells[i]) == i;
        Probe.Log("level grid IndexOfCell of every cell is its index", indexes);
        float length = 0f;
        foreach (IPathCurve path in chain)
            length += path.Length;
        Probe.Log("level grid totalLength is the chain's length", grid.totalLength == length && length > 0f);

        // Column 3 of row r on the path at r / (rowCount - 1) of its length;
        // column 4 to the walker's right.
        float farthest = 0f;
        bool eastOnTheRight = true;
        for (int row = 0; row < grid.rowCount; ++row)
        {
            Vector3 tangent;
            Vector3 point = ChainPoint(chain, (float)row / (grid.rowCount - 1) * grid.totalLength, out tangent);
            GridCell centre = grid.GetCell(3, row);
            farthest = Mathf.Max(farthest, (centre.position - point).magnitude);
            Vector3 right = Vector3.Cross(Vector3.up, new Vector3(tangent.x, 0f, tangent.z));
            eastOnTheRight &= Vector3.Dot(grid.GetCell(4, row).position - centre.position, right) > 0f;
        }
        Probe.Log("level grid column 3 within 0.01 of the path", farthest <= 0.01f);
        Probe.Log("level grid East toward the walker's right", eastOnTheRight);

        // Every link leads to a neighbour in its own direction, and every neighbour has one.
        bool directions = true, everyNeighbour = true;
        for (int i = 0; i < grid.cells.Count; ++i)
        {
            GridCell cell = grid.cells[i];
            int neighbours = 0;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr)
                {
                    float c = cell.gridPosition.x + dc, r = cell.gridPosition.y + dr;
                    if ((dc != 0 || dr != 0) && c >= 0 && c < grid.columnCount && r >= 0 && r < grid.rowCount)
                        ++neighbours;
                }
            everyNeighbour &= cell.links.Length == neighbours;
            foreach (GridLink link in cell.links)
            {
                GridCell target = grid.GetCellAt(link.targetIndex);
                directions &= target != null && link.enabled &&
                              link.direction == Step(target.gridPosition - cell.gridPosition);
            }
        }
        Probe.Log("level grid every link's direction is the step to its target", directions);
        Probe.Log("level grid every cell links to each neighbour", everyNeighbour);
        scoringDue = true;
    }

    bool scoringDue;

    // The level's points table is built by its Start, after the load's message.
    void Update()
    {
        if (!scoringDue)
            return;
        scoringDue = false;
        ScoringInfo scoring = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoringInfo>();
        List<string> entries = new List<string>();
        foreach (KeyValuePair<UnitDescriptor.UnitType, ScoringInfo.ObjectScore> entry in scoring.ScoreTable)
            entries.Add(entry.Key + ":" + entry.Value.points);
        Probe.Log("level scoring table", string.Join(" ", entries.ToArray()));
        List<string> rage = new List<string>();
        foreach (KeyValuePair<UnitDescriptor.UnitType, ScoringInfo.ObjectScore> entry in scoring.ScoreTable)
            if (entry.Value.rageValue != 0f)
                rage.Add(entry.Key + ":" + entry.Value.rageValue);
        Probe.Log("level rage values", string.Join(" ", rage.ToArray()));
    }

    // North is a row up, East a column up, clockwise.
    static GridDirection Step(Vector2 step)
    {
        int column = Mathf.RoundToInt(step.x), row = Mathf.RoundToInt(step.y);
        int[,] directions = { { 5, 6, 7 }, { 4, -1, 0 }, { 3, 2, 1 } };
        return (GridDirection)directions[column + 1, row + 1];
    }

    static Vector3 ChainPoint(List<IPathCurve> chain, float distance, out Vector3 tangent)
    {
        int index = 0;
        float start = 0f;
        while (index + 1 < chain.Count && distance > start + chain[index].Length)
            start += chain[index++].Length;
        IPathCurve path = chain[index];
        float fraction = path.Length > 0f ? Mathf.Clamp01((distance - start) / path.Length) : 0f;
        float t = path.GetParameterAtFraction(fraction, FractionSteps);
        tangent = path.GetTangent(t);
        return path.GetPoint(t);
    }
}
