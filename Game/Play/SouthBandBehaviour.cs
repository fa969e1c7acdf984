// Runs South within a band of 2 to 4 columns either side of the centre:
// ahead if it can, else South or sideways whatever the turn.
public class SouthBandBehaviour : PeasantBehaviourBase
{
    static readonly GridDirection[] Ahead = {
        GridDirection.SouthEast, GridDirection.SouthWest, GridDirection.East, GridDirection.West,
    };
    static readonly GridDirection[] Anyhow = {
        GridDirection.SouthEast, GridDirection.East, GridDirection.SouthWest, GridDirection.West,
    };

    void Start()
    {
        SetBandWidth(2, 4);
    }

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        if (!IsInBand(cell))
            return SteerToCentre(cell, previous);
        return PickAheadPreferring(cell, previous, GridDirection.South, Ahead) ??
               PickPreferring(cell, GridDirection.South, Anyhow);
    }
}
