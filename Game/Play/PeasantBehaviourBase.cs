using System;
using System.Collections.Generic;
using OvanaEngine;

// A peasant's character: which link of the spawn grid it takes next each
// time its mover arrives on a cell. The base gives the link choice (allowed
// directions in order, a preferred direction taken at once, a limit on
// turning, a random pick among the candidates) and the band: the columns
// within bandWidth of the grid's centre column, toward which a behaviour
// steers a peasant that has left it. A choice of null keeps the peasant on
// its cell; the mover asks again next frame.
//
// Sections: fields; the grid and the band; the link choice; steering to
// the centre; weighted choice.
public abstract class PeasantBehaviourBase : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    public const int UnsetWidth = -1;

    // The eight directions in compass order, for choices among all.
    protected static readonly GridDirection[] All = {
        GridDirection.North, GridDirection.NorthEast, GridDirection.East, GridDirection.SouthEast,
        GridDirection.South, GridDirection.SouthWest, GridDirection.West, GridDirection.NorthWest,
    };
    static readonly GridDirection[] AheadEastOfCentre = {
        GridDirection.NorthWest, GridDirection.West, GridDirection.SouthWest, GridDirection.North, GridDirection.South,
    };
    static readonly GridDirection[] AheadWestOfCentre = {
        GridDirection.NorthEast, GridDirection.East, GridDirection.SouthEast, GridDirection.North, GridDirection.South,
    };
    static readonly GridDirection[] SouthOrNorth = { GridDirection.South, GridDirection.North };

    // Set on the peasant's prefab.
    public PeasantMover mover;
    // Reused by every choice, so arriving allocates nothing: room for a
    // cell's eight links from the start, so not even the first choices grow it.
    internal readonly List<GridLink> candidates = new List<GridLink>(8);
    // Half width of the band in columns; chosen once.
    public int bandWidth = UnsetWidth;

    // The link to take from cell, or null to stay. previous is the cell the
    // peasant came from, the cell itself right after it was placed.
    public abstract GridLink ChooseNext(GridCell cell, GridCell previous);

    // ---- The grid and the band --------------------------------------------------------------
    public int ColumnCount { get { return PeasantMover.Grid.columnCount; } }

    public int CentreColumn { get { return ColumnCount / 2; } }

    public int ColumnOffset(GridCell cell)
    {
        return Mathf.FloorToInt(cell.gridPosition.x) - CentreColumn;
    }

    public bool IsEastOfCentre(GridCell cell)
    {
        return ColumnOffset(cell) > 0;
    }

    public bool IsInBand(GridCell cell)
    {
        int offset = ColumnOffset(cell);
        int width = BandWidth;
        return -width <= offset && offset <= width;
    }

    // The behaviours without a width of their own take 3 to 5 on first use.
    public int BandWidth
    {
        get
        {
            if (bandWidth == UnsetWidth)
                SetBandWidth(3, 5);
            return bandWidth;
        }
    }

    // Both bounds included.
    public void SetBandWidth(int min, int max)
    {
        bandWidth = GameRandom.range(min, max + 1);
    }

    // The direction of from's first link to to, enabled or not. Without one
    // the peasant was moved past the grid, which no choice can follow.
    public GridDirection TravelDirection(GridCell from, GridCell to)
    {
        int target = PeasantMover.Grid.IndexOfCell(to);
        foreach (GridLink link in from.links)
            if (link.targetIndex == target)
                return link.direction;
        throw new Exception(GameConstants.Logs.NoTravelLink + gameObject.name);
    }

    // ---- The link choice --------------------------------------------------------------------
    // Disabled links are never taken. With the turn limit, a link more than
    // one 45-degree step from the arrival direction is skipped (not right
    // after placing). A link in the preferred direction is taken at once,
    // listed or not; the others join the candidates once for each time
    // their direction is listed, and one candidate is drawn.
    public GridLink PickLink(GridCell cell, GridCell previous, bool turnLimit, bool usePreferred,
                             GridDirection preferred, GridDirection[] allowed)
    {
        candidates.Clear();
        bool limited = turnLimit && previous != cell;
        bool arrivalKnown = false;
        GridDirection arrival = GridDirection.North;
        foreach (GridLink link in cell.links)
        {
            if (!link.enabled)
                continue;
            if (limited)
            {
                // Asked only once a link is enabled, as the walk reaches it.
                if (!arrivalKnown)
                {
                    arrival = TravelDirection(previous, cell);
                    arrivalKnown = true;
                }
                if (DirectionUtil.IsSharpTurn(arrival, link.direction))
                    continue;
            }
            if (usePreferred && link.direction == preferred)
                return link;
            for (int i = 0; i < allowed.Length; ++i)
                if (allowed[i] == link.direction)
                    candidates.Add(link);
        }
        if (candidates.Count == 0)
            return null;
        return candidates[GameRandom.range(0, candidates.Count)];
    }

    public GridLink PickAny(GridCell cell, GridDirection[] allowed)
    {
        return PickLink(cell, cell, false, false, GridDirection.North, allowed);
    }

    public GridLink PickPreferring(GridCell cell, GridDirection preferred, GridDirection[] allowed)
    {
        return PickLink(cell, cell, false, true, preferred, allowed);
    }

    public GridLink PickAhead(GridCell cell, GridCell previous, GridDirection[] allowed)
    {
        return PickLink(cell, previous, true, false, GridDirection.North, allowed);
    }

    public GridLink PickAheadPreferring(GridCell cell, GridCell previous, GridDirection preferred,
                                        GridDirection[] allowed)
    {
        return PickLink(cell, previous, true, true, preferred, allowed);
    }

    // ---- Steering to the centre -------------------------------------------------------------
    // Ahead toward the centre with the preferred direction of its side; when
    // the turn limit leaves nothing, straight across (West or East, whatever
    // the preferences) or along the column.
    public GridLink SteerToCentreVia(GridCell cell, GridCell previous, GridDirection preferredEast,
                                     GridDirection preferredWest)
    {
        if (IsEastOfCentre(cell))
        {
            GridLink ahead = PickAheadPreferring(cell, previous, preferredEast, AheadEastOfCentre);
            return ahead ?? PickPreferring(cell, GridDirection.West, SouthOrNorth);
        }
        GridLink westward = PickAheadPreferring(cell, previous, preferredWest, AheadWestOfCentre);
        return westward ?? PickPreferring(cell, GridDirection.East, SouthOrNorth);
    }

    public GridLink SteerToCentre(GridCell cell, GridCell previous)
    {
        return SteerToCentreVia(cell, previous, GridDirection.West, GridDirection.East);
    }

    // ---- Weighted choice --------------------------------------------------------------------
    // One key, each as likely as its share of the weights, visited in the
    // dictionary's order (its insertion order). Weights that sum to 0 leave
    // nothing to choose.
    public static K WeightedChoice<K>(Dictionary<K, int> weights)
    {
        int total = 0;
        foreach (KeyValuePair<K, int> entry in weights)
            total += entry.Value;
        int r = GameRandom.range(0, total);
        foreach (KeyValuePair<K, int> entry in weights)
        {
            if (r < entry.Value)
                return entry.Key;
            r -= entry.Value;
        }
        throw new Exception(GameConstants.Logs.NoWeightedChoice);
    }
}
