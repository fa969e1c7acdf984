using OvanaEngine;

// Runs North in a lane about the grid's middle: inside the lane ahead,
// preferring North; outside it (or right after placing) diagonally back
// toward the middle. Its lane is measured from the grid's exact middle
// (columnCount / 2 in floating point), not from the centre column.
public class NorthCentreBehaviour : PeasantBehaviourBase
{
    static readonly GridDirection[] Ahead = {
        GridDirection.NorthEast, GridDirection.NorthWest, GridDirection.East, GridDirection.West,
    };
    static readonly GridDirection[] BackFromEast = { GridDirection.West, GridDirection.SouthWest };
    static readonly GridDirection[] BackFromWest = { GridDirection.East, GridDirection.SouthEast };

    // Half width of the lane in columns; 1 or 2, chosen on first use.
    public int laneHalfWidth = UnsetWidth;

    public int LaneHalfWidth
    {
        get
        {
            if (laneHalfWidth == UnsetWidth)
                laneHalfWidth = GameRandom.range(1, 3);
            return laneHalfWidth;
        }
    }

    // Column 3 of 7 columns is -1 from the middle 3.5.
    public int LaneOffset(GridCell cell)
    {
        return Mathf.FloorToInt(cell.gridPosition.x - ColumnCount / 2f);
    }

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        int offset = LaneOffset(cell);
        if (Mathf.Abs(offset) <= LaneHalfWidth && previous != cell)
            return PickAheadPreferring(cell, previous, GridDirection.North, Ahead);
        if (offset > 0)
            return PickPreferring(cell, GridDirection.NorthWest, BackFromEast);
        return PickPreferring(cell, GridDirection.NorthEast, BackFromWest);
    }
}
