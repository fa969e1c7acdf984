using System.Collections.Generic;

// The common peasant: a type drawn at start with fixed weights (mostly
// North, some across, a few South or roaming), which falls back to
// wandering, for good, whenever the type finds no way on.
public class PeasantBehaviour : PeasantBehaviourBase
{
    public enum PeasantBehaviourType
    {
        // Runs South within the band.
        HeadSouth = 0,
        // Runs North within the band.
        HeadNorth = 1,
        // Crosses the grid sideways.
        Cross = 2,
        // Keeps running North while already running North.
        KeepNorth = 3,
        // Any direction within the band.
        RoamInBand = 4,
        // Any direction anywhere; every other type's fallback, never drawn.
        Wander = 5,
    }

    static readonly GridDirection[] SouthDiagonals = { GridDirection.SouthWest, GridDirection.SouthEast };
    static readonly GridDirection[] NorthDiagonals = { GridDirection.NorthWest, GridDirection.NorthEast };
    static readonly GridDirection[] Sideways = { GridDirection.East, GridDirection.West };
    static readonly GridDirection[] SouthOnly = { GridDirection.South };
    static readonly GridDirection[] NorthOnly = { GridDirection.North };
    static readonly GridDirection[] WestFromPlacing = {
        GridDirection.West, GridDirection.NorthWest, GridDirection.SouthWest,
    };
    static readonly GridDirection[] EastFromPlacing = {
        GridDirection.East, GridDirection.NorthEast, GridDirection.SouthEast,
    };
    static readonly GridDirection[] Across = {
        GridDirection.East, GridDirection.NorthEast, GridDirection.West, GridDirection.NorthWest,
    };
    static readonly GridDirection[] NorthAhead = {
        GridDirection.North, GridDirection.NorthEast, GridDirection.NorthWest,
    };

    public bool randomizeType = true;
    public PeasantBehaviourType behaviourType;

    void Start()
    {
        if (randomizeType)
            behaviourType = ChooseRandomType();
    }

    // Of 16 draws: HeadSouth 1, HeadNorth 10, Cross 4, RoamInBand 1, KeepNorth never.
    public PeasantBehaviourType ChooseRandomType()
    {
        Dictionary<PeasantBehaviourType, int> weights = new Dictionary<PeasantBehaviourType, int>();
        weights.Add(PeasantBehaviourType.HeadSouth, 1);
        weights.Add(PeasantBehaviourType.HeadNorth, 10);
        weights.Add(PeasantBehaviourType.Cross, 4);
        weights.Add(PeasantBehaviourType.KeepNorth, 0);
        weights.Add(PeasantBehaviourType.RoamInBand, 1);
        return WeightedChoice(weights);
    }

    public override GridLink ChooseNext(GridCell cell, GridCell previous)
    {
        return ChooseByType(cell, previous) ?? SwitchType(PeasantBehaviourType.Wander, cell, previous);
    }

    // The new type chooses as if the peasant had just been placed, free of
    // the turn limit; null when it already is that type.
    public GridLink SwitchType(PeasantBehaviourType type, GridCell cell, GridCell previous)
    {
        if (behaviourType == type)
            return null;
        behaviourType = type;
        return ChooseNext(cell, cell);
    }

    GridLink ChooseByType(GridCell cell, GridCell previous)
    {
        switch (behaviourType)
        {
        case PeasantBehaviourType.HeadSouth:
            return HeadAlong(cell, previous, GridDirection.South, SouthDiagonals, SouthOnly);
        case PeasantBehaviourType.HeadNorth:
            return HeadAlong(cell, previous, GridDirection.North, NorthDiagonals, NorthOnly);
        case PeasantBehaviourType.Cross:
            if (previous == cell)
                return PickAny(cell, IsEastOfCentre(cell) ? WestFromPlacing : EastFromPlacing);
            return PickAhead(cell, previous, Across);
        case PeasantBehaviourType.KeepNorth:
            if (!IsInBand(cell))
                return SteerToCentre(cell, previous);
            if (previous != cell && IsNorthward(TravelDirection(previous, cell)))
                return PickAhead(cell, previous, NorthAhead);
            return null;
        case PeasantBehaviourType.RoamInBand:
            if (!IsInBand(cell))
                return SteerToCentre(cell, previous);
            return PickAhead(cell, previous, All);
        case PeasantBehaviourType.Wander:
            if (previous == cell)
                return PickAny(cell, All);
            return PickAhead(cell, previous, All);
        default:
            return null;
        }
    }

    // Inside the band: ahead preferring the heading, then sideways ahead,
    // then straight on whatever the turn.
    GridLink HeadAlong(GridCell cell, GridCell previous, GridDirection heading, GridDirection[] diagonals,
                       GridDirection[] straight)
    {
        if (!IsInBand(cell))
            return SteerToCentre(cell, previous);
        return PickAheadPreferring(cell, previous, heading, diagonals) ?? PickAhead(cell, previous, Sideways) ??
               PickAny(cell, straight);
    }

    static bool IsNorthward(GridDirection direction)
    {
        return direction == GridDirection.North || direction == GridDirection.NorthEast ||
               direction == GridDirection.NorthWest;
    }
}
