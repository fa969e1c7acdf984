// A test peasant's behaviour: the enabled link of one direction, whatever
// the turn, or nothing.
public class FixedDirectionBehaviour : PeasantBehaviourBase
{
    GridDirection[] allowed = { GridDirection.North };

    public GridDirection Direction
    {
        get { return allowed[0]; }
        set { allowed = new[] { value }; }
    }

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        return PickAny(cell, allowed);
    }
}
