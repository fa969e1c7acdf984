// Crosses the grid sideways, away from the edge its mover entered at:
// West from the East edge (side 0), East from the West edge (side 1).
public class CrossingBehaviour : PeasantBehaviourBase
{
    static readonly GridDirection[] Westward = { GridDirection.West, GridDirection.NorthWest, GridDirection.SouthWest };
    static readonly GridDirection[] Eastward = { GridDirection.East, GridDirection.NorthEast, GridDirection.SouthEast };

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        switch (mover.Side)
        {
        case 0:
            return PickAhead(cell, previous, Westward);
        case 1:
            return PickAhead(cell, previous, Eastward);
        default:
            return null;
        }
    }
}
