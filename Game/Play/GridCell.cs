using System;
using OvanaEngine;

// A point of the spawn grid where a peasant stands, with the links that leave it.
[Serializable]
public class GridCell
{
    public GridLink[] links;
    // Keeps the peasant spawner from placing a peasant on this edge cell;
    // links into it are walked like any other.
    public bool blocked;
    // World position.
    public Vector3 position;
    // (column, row), whole numbers held as floats.
    public Vector2 gridPosition;

    public GridCell(Vector3 position, Vector2 gridPosition)
    {
        this.position = position;
        this.gridPosition = gridPosition;
    }
}
