// Any direction anywhere: ahead within the turn limit, or, with
// ignoreTurnLimit, any enabled link at all.
public class WanderBehaviour : PeasantBehaviourBase
{
    public bool ignoreTurnLimit;

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        if (ignoreTurnLimit)
            return PickAny(cell, All);
        return PickAhead(cell, previous, All);
    }
}
