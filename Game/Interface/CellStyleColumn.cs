using System;
using OvanaEngine;

// The built styles of one column of a layout grid, one per row.
[Serializable]
public class CellStyleColumn
{
    public GUIStyle[] styles;

    // The form the scene's reader makes before it fills the slots.
    public CellStyleColumn()
    {
        styles = new GUIStyle[0];
    }

    // Count empty slots.
    public CellStyleColumn(int count)
    {
        styles = new GUIStyle[count];
    }

    public GUIStyle this[int row]
    {
        get { return styles[row]; }
        set { styles[row] = value; }
    }

    public int Count
    {
        get { return styles.Length; }
    }
}
