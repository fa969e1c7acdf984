using System;
using OvanaEngine;

// One column's or one row's contribution to the styles of its cells
// (LayoutGrid.BuildCellStyle): what is unset (no texture, no font, size 0,
// a colour of alpha 0) leaves the other side's or the cell's own.
[Serializable]
public class CellStyle
{
    public Texture2D background;
    public Font font;
    // The text colour's contribution; its alpha is its weight.
    public Color color = new Color(1f, 1f, 1f, 0f);
    public int fontSize;
    // The GUI's text anchor: 3 is middle left.
    public int alignment = 3;
    public Vector2 contentOffset;

    // Stands in where a grid has no column or row style.
    public static readonly CellStyle Default = new CellStyle();
}
