using System;
using System.Collections.Generic;
using OvanaEngine;

// Columns and rows over an element's rectangle, like a table: lines at
// normalised positions (0 the left or top edge, 1 the right or bottom), so
// the cells follow the element, and one built GUIStyle per cell from its
// column's and its row's contributions. The editor keeps the grid
// consistent (Validate) and the scene stores it so; the running game only
// reads it.
//
// Sections: settings; rectangles; styles; keeping the grid consistent.
[Serializable]
public class LayoutGrid
{
    // ---- Settings ------------------------------------------------------------------------------
    // Column c lies between lines c and c + 1. Lines are neither sorted nor
    // checked: one placed before the previous gives a negative width.
    public List<float> columnLines = new List<float> { 0f, 1f };
    public List<float> rowLines = new List<float> { 0f, 1f };
    public List<CellStyle> columnStyles = new List<CellStyle>();
    public List<CellStyle> rowStyles = new List<CellStyle>();
    // [column][row]; built by Validate.
    public CellStyleColumn[] cellStyles;
    public int columns = 1;
    public int rows = 1;
    // Taken off row and column rectangles, half on each side.
    public Vector2 bandSpacing;
    // Taken off cell rectangles, half on each side, so neighbours are this far apart.
    public Vector2 cellSpacing;
    // How an index picks from the style lists: 0 clamps, any other value
    // cycles (so two row styles alternate by default).
    public int columnStyleWrap;
    public int rowStyleWrap = 1;

    // ---- Rectangles ---------------------------------------------------------------------------------
    // Out-of-range indexes give the first or last cell. A grid with fewer
    // than two lines on a side has no cell: the lookup fails with an index error.
    public Rect GetCellRect(Rect area, int column, int row)
    {
        column = Mathf.Clamp(column, 0, columnLines.Count - 2);
        row = Mathf.Clamp(row, 0, rowLines.Count - 2);
        Vector2 p0 = PointOf(area, columnLines[column], rowLines[row]);
        Vector2 p1 = PointOf(area, columnLines[column + 1], rowLines[row + 1]);
        return Spaced(p0, p1, cellSpacing);
    }

    public Rect GetColumnRect(Rect area, int column)
    {
        column = Mathf.Clamp(column, 0, columnLines.Count - 2);
        return Spaced(PointOf(area, columnLines[column], 0f), PointOf(area, columnLines[column + 1], 1f),
                      bandSpacing);
    }

    public Rect GetRowRect(Rect area, int row)
    {
        row = Mathf.Clamp(row, 0, rowLines.Count - 2);
        return Spaced(PointOf(area, 0f, rowLines[row]), PointOf(area, 1f, rowLines[row + 1]), bandSpacing);
    }

    static Vector2 PointOf(Rect area, float u, float v)
    {
        return new Vector2(area.x + u * area.width, area.y + v * area.height);
    }

    static Rect Spaced(Vector2 p0, Vector2 p1, Vector2 spacing)
    {
        return new Rect(p0.x + spacing.x / 2f, p0.y + spacing.y / 2f, (p1.x - p0.x) - spacing.x,
                        (p1.y - p0.y) - spacing.y);
    }

    // ---- Styles ------------------------------------------------------------------------------------
    // Outside the table, or before Validate built it, an index or missing-object error.
    public GUIStyle GetStyle(int column, int row)
    {
        return cellStyles[column][row];
    }

    public static int WrapIndex(int index, int count, int mode)
    {
        if (mode == 0)
            return Mathf.Clamp(index, 0, count - 1);
        return Mathf.Max(0, index) % count;
    }

    // Rewrites the cell's existing style in place.
    public void BuildCellStyle(int column, int row)
    {
        CellStyle a = Contribution(columnStyles, column, columnStyleWrap);
        CellStyle b = Contribution(rowStyles, row, rowStyleWrap);
        CellStyleMerge.Of(a, b).ApplyTo(cellStyles[column][row]);
    }

    static CellStyle Contribution(List<CellStyle> styles, int index, int wrap)
    {
        return styles.Count == 0 ? CellStyle.Default : styles[WrapIndex(index, styles.Count, wrap)];
    }

    // ---- Keeping the grid consistent -------------------------------------------------------------------
    // Lines whose count already matches keep their positions, so lines moved
    // by hand survive until the count changes.
    public void Validate()
    {
        int columnLineCount = Mathf.Max(0, columns + 1);
        int rowLineCount = Mathf.Max(0, rows + 1);
        if (columnLines.Count != columnLineCount)
            columnLines = MakeUniformLines(columnLineCount);
        if (rowLines.Count != rowLineCount)
            rowLines = MakeUniformLines(rowLineCount);
        if (columnLineCount > 1 && rowLineCount > 1)
            EnsureCellStyles(columnLineCount - 1, rowLineCount - 1);
    }

    // n lines from 0 to 1 at equal steps, the steps summed in double precision.
    public static List<float> MakeUniformLines(int n)
    {
        List<float> lines = new List<float>(Mathf.Max(2, n));
        double t = 0.0;
        for (int i = 0; i < n; ++i)
        {
            lines.Add((float)t);
            t += 1.0 / (n - 1);
        }
        return lines;
    }

    // A table of the wrong shape is made anew with new empty styles; then
    // every cell's style is built.
    public void EnsureCellStyles(int columnCount, int rowCount)
    {
        bool wrongShape = cellStyles == null || cellStyles.Length != columnCount ||
                          (cellStyles.Length > 0 && cellStyles[0].Count != rowCount);
        if (wrongShape)
        {
            cellStyles = new CellStyleColumn[Mathf.Max(1, columnCount)];
            for (int c = 0; c < columnCount; ++c)
            {
                cellStyles[c] = new CellStyleColumn(Mathf.Max(1, rowCount));
                for (int r = 0; r < cellStyles[c].Count; ++r)
                    cellStyles[c][r] = new GUIStyle();
            }
        }
        for (int c = 0; c < columnCount; ++c)
            for (int r = 0; r < rowCount; ++r)
                BuildCellStyle(c, r);
    }
}
