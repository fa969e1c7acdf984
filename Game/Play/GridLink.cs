using System;

// A directed link from a grid cell to a neighbour. Walking peasants clear
// and set enabled to reserve the link they are on.
[Serializable]
public class GridLink
{
    // Index in the grid's cells of the cell the link leads to.
    public int targetIndex;
    public bool enabled;
    // From the owning cell to the target cell.
    public GridDirection direction;

    public GridLink(int targetIndex, GridDirection direction)
    {
        this.targetIndex = targetIndex;
        this.direction = direction;
        enabled = true;
    }
}
