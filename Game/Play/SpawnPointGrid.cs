using System.Collections.Generic;
using OvanaEngine;

// The level's grid of points that peasants walk from cell to cell along
// directed links; a row stands for a stretch of the level. Scene data,
// prepared when the level is built: only the links' enabled flags change at
// run time. Behaviours find it by GameConstants.Tags.SpawnGrid.
public class SpawnPointGrid : MonoBehaviour
{
    // Row by row: column c of row r is at r × columnCount + c.
    public List<GridCell> cells = new List<GridCell>();
    // Link lines are drawn in the editor view only above 0.
    public float gizmoAlpha = -1f;
    // The length along the giant's path that the rows cover.
    public float totalLength;
    public int columnCount;
    public int rowCount;

    // ---- Cells by index ----------------------------------------------------------------------
    public GridCell GetCellAt(int index)
    {
        if (index < 0 || index >= rowCount * columnCount)
            return null;
        return cells[index];
    }

    public int IndexOf(float column, float row)
    {
        return Mathf.RoundToInt(row * columnCount + column);
    }

    public int IndexOfColumnRow(int column, int row)
    {
        return IndexOf(column, row);
    }

    public int IndexOfCell(GridCell cell)
    {
        return IndexOf(cell.gridPosition.x, cell.gridPosition.y);
    }

    public GridCell GetCellAtPosition(Vector2 columnRow)
    {
        return GetCellAt(IndexOf(columnRow.x, columnRow.y));
    }

    // Only the flat index is bounded: a column at or past columnCount on a
    // row inside the grid answers a cell of a following row.
    public GridCell GetCell(int column, int row)
    {
        return GetCellAtPosition(new Vector2(column, row));
    }

    // ---- Edge cells ----------------------------------------------------------------------------
    // Side 0 is the last column, any other side column 0; the row is the
    // fraction of the rows, to the nearest (even on a half).
    public GridCell GetEdgeCell(int side, float rowFraction)
    {
        int column = side == 0 ? columnCount - 1 : 0;
        int row = Mathf.RoundToInt((rowCount - 1) * rowFraction);
        if (row < 0 || row > rowCount - 1)
            return null;
        return GetCell(column, row);
    }

    public GridCell GetRandomEdgeCell(float rowFraction)
    {
        return GetEdgeCell(Mathf.RoundToInt(GameRandom.value()), rowFraction);
    }

    // ---- Editor view ---------------------------------------------------------------------------
    void OnDrawGizmos()
    {
        if (gizmoAlpha <= 0f)
            return;
        Color enabledColor = new Color(1f, 1f, 1f, gizmoAlpha);
        Color disabledColor = new Color(1f, 0f, 0f, 1f);
        for (int i = 0; i < cells.Count; ++i)
        {
            GridCell cell = cells[i];
            if (cell.blocked || cell.links == null)
                continue;
            foreach (GridLink link in cell.links)
            {
                // A link out of the grid is a level-data error: it leads nowhere.
                GridCell target = GetCellAt(link.targetIndex);
                if (target != null)
                    GizmoLines.draw(cell.position, target.position, link.enabled ? enabledColor : disabledColor);
            }
        }
    }
}
