using System.Collections.Generic;
using System.Reflection;
using OvanaEngine;

// The spawn grid's lookups on the scene's 5 x 4 grid as the builder stored
// it (cell (4, 1) blocked), then a link turned stray at run time.
public class SpawnGridCases : MonoBehaviour
{
    SpawnPointGrid grid;

    static string Cell(GridCell cell)
    {
        if (cell == null)
            return "null";
        return "(" + cell.gridPosition.x + ", " + cell.gridPosition.y + ")" + (cell.blocked ? " blocked" : "");
    }

    void Start()
    {
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        Probe.Row("stored cells", () => grid.cells.Count + " of " + grid.rowCount + "x" + grid.columnCount);
        Probe.Row("IndexOfCell of every cell is its index", () =>
        {
            for (int i = 0; i < grid.cells.Count; ++i)
                if (grid.IndexOfCell(grid.cells[i]) != i)
                    return "not at " + i;
            return true;
        });
        Probe.Row("IndexOf(2.4,1)", () => grid.IndexOf(2.4f, 1f));
        Probe.Row("IndexOfColumnRow(3,2)", () => grid.IndexOfColumnRow(3, 2));
        Probe.Row("GetCell(5,1)", () => Cell(grid.GetCell(5, 1)));
        Probe.Row("GetCell(4,3)", () => Cell(grid.GetCell(4, 3)));
        Probe.Row("GetCellAt(-1)", () => Cell(grid.GetCellAt(-1)));
        Probe.Row("GetCellAt(20)", () => Cell(grid.GetCellAt(20)));
        Probe.Row("GetCellAt(19)", () => Cell(grid.GetCellAt(19)));
        Probe.Row("GetCellAtPosition(1.6,0.4)", () => Cell(grid.GetCellAtPosition(new Vector2(1.6f, 0.4f))));
        Probe.Row("GetEdgeCell(0,1)", () => Cell(grid.GetEdgeCell(0, 1f)));
        Probe.Row("GetEdgeCell(1,0)", () => Cell(grid.GetEdgeCell(1, 0f)));
        Probe.Row("GetEdgeCell(7,1)", () => Cell(grid.GetEdgeCell(7, 1f)));
        Probe.Row("GetEdgeCell(0,0.5)", () => Cell(grid.GetEdgeCell(0, 0.5f)));
        Probe.Row("GetEdgeCell(0,1.2)", () => Cell(grid.GetEdgeCell(0, 1.2f)));
        Probe.Row("GetEdgeCell(0,-0.2)", () => Cell(grid.GetEdgeCell(0, -0.2f)));
        Probe.Row("GetEdgeCell(0,1/3)", () => Cell(grid.GetEdgeCell(0, 1f / 3f)));
        Probe.Row("GetRandomEdgeCell(1/3) in 1000 draws", () =>
        {
            SortedDictionary<string, int> seen = new SortedDictionary<string, int>();
            for (int i = 0; i < 1000; ++i)
            {
                string cell = Cell(grid.GetRandomEdgeCell(1f / 3f));
                seen[cell] = seen.ContainsKey(cell) ? seen[cell] + 1 : 1;
            }
            return string.Join(" and ", new List<string>(seen.Keys).ToArray());
        });
        Probe.Row("links of cell 0", () => Links(grid.cells[0]));
        Probe.Row("links of cell 6", () => Links(grid.cells[6]));
        Probe.Row("links of cell 19", () => Links(grid.cells[19]));
        Probe.Row("gizmo lines at the default alpha", () => GizmoLineCount());

        // A link out of the grid leads to no cell, and nothing throws.
        GridLink stray = grid.cells[0].links[0];
        stray.targetIndex = 99;
        grid.cells[6].links[0].enabled = false;
        grid.gizmoAlpha = 0.5f;
        Probe.Row("GetCellAt of a stray link", () => Cell(grid.GetCellAt(stray.targetIndex)));
        Probe.Row("gizmo lines with a stray and a disabled link", () => GizmoLineCount());
    }

    static string Links(GridCell cell)
    {
        List<string> links = new List<string>();
        foreach (GridLink link in cell.links)
            links.Add(link.targetIndex + " " + link.direction + (link.enabled ? "" : " disabled"));
        return string.Join(", ", links.ToArray());
    }

    // The lines the grid's editor view draws: how many, how many red.
    string GizmoLineCount()
    {
        int lines = 0, red = 0;
        GizmoLines.draw = (from, to, color) =>
        {
            ++lines;
            if (color.r == 1f && color.g == 0f && color.b == 0f && color.a == 1f)
                ++red;
        };
        try
        {
            typeof(SpawnPointGrid).GetMethod("OnDrawGizmos", BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(grid, null);
        }
        finally
        {
            GizmoLines.Restore();
        }
        return lines + " lines, " + red + " red";
    }
}
