// Comes one step South toward the giant within a band of 1 to 3 columns
// and stops there: once it has arrived travelling South it chooses
// nothing, until something moves it.
public class SouthApproachBehaviour : PeasantBehaviourBase
{
    static readonly GridDirection[] Ahead = {
        GridDirection.SouthEast, GridDirection.SouthWest, GridDirection.East, GridDirection.West,
    };

    void Start()
    {
        SetBandWidth(1, 3);
    }

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        if (!IsInBand(cell))
            return SteerToCentre(cell, previous);
        if (previous != cell && TravelDirection(previous, cell) == GridDirection.South)
            return null;
        return PickAheadPreferring(cell, previous, GridDirection.South, Ahead);
    }
}
