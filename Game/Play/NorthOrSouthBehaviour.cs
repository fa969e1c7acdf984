// Runs North within its band, or, for the few drawn to head South at
// start, South within a narrower one; outside its band it steers back
// toward the centre (heading North, preferring the diagonals forward).
public class NorthOrSouthBehaviour : PeasantBehaviourBase
{
    static readonly GridDirection[] NorthAhead = {
        GridDirection.NorthEast, GridDirection.NorthWest, GridDirection.East, GridDirection.West,
    };
    static readonly GridDirection[] SouthAhead = { GridDirection.SouthEast, GridDirection.SouthWest };

    // 1 or 2, chosen on first read; the choice itself never reads it.
    public int laneHalfWidth = UnsetWidth;
    public bool headSouth;
    public float southChance = 0.1f;

    public int LaneHalfWidth
    {
        get
        {
            if (laneHalfWidth == UnsetWidth)
                laneHalfWidth = GameRandom.range(1, 3);
            return laneHalfWidth;
        }
    }

    void Start()
    {
        headSouth = GameRandom.value() < southChance;
        if (headSouth)
            SetBandWidth(0, 2);
        else
            SetBandWidth(1, 4);
    }

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        if (!headSouth)
        {
            if (!IsInBand(cell))
                return SteerToCentreVia(cell, previous, GridDirection.NorthWest, GridDirection.NorthEast);
            return PickAheadPreferring(cell, previous, GridDirection.North, NorthAhead);
        }
        if (!IsInBand(cell))
            return SteerToCentre(cell, previous);
        return PickAheadPreferring(cell, previous, GridDirection.South, SouthAhead);
    }
}
