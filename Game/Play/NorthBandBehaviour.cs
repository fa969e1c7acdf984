// Runs North within a band of 2 to 4 columns either side of the centre:
// ahead if it can, else North or sideways whatever the turn.
public class NorthBandBehaviour : PeasantBehaviourBase
{
    static readonly GridDirection[] Ahead = {
        GridDirection.NorthEast, GridDirection.NorthWest, GridDirection.East, GridDirection.West,
    };
    static readonly GridDirection[] Anyhow = {
        GridDirection.NorthEast, GridDirection.East, GridDirection.NorthWest, GridDirection.West,
    };

    void Start()
    {
        SetBandWidth(2, 4);
    }

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        if (!IsInBand(cell))
            return SteerToCentre(cell, previous);
        return PickAheadPreferring(cell, previous, GridDirection.North, Ahead) ??
               PickPreferring(cell, GridDirection.North, Anyhow);
    }
}
