using System;
using System.Collections.Generic;
using System.Reflection;
using OvanaEngine;

// The link choices of the eight peasant behaviours on the scene's 7 x 8
// grid, on scripted draws: each case says what the generator answers (its
// lowest value once the script runs out) and may read how many draws it
// was asked for and over what range. Every case starts with every link
// enabled. The turn-limit cases arrive at (3, 3) from (3, 2), travelling North.
public class PeasantChoiceCases : MonoBehaviour
{
    static readonly GridDirection[] All = {
        GridDirection.North, GridDirection.NorthEast, GridDirection.East, GridDirection.SouthEast,
        GridDirection.South, GridDirection.SouthWest, GridDirection.West, GridDirection.NorthWest,
    };

    SpawnPointGrid grid;
    readonly Queue<int> script = new Queue<int>();
    int draws;
    string lastRange;

    void Start()
    {
        grid = GameObject.FindWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        PeasantMover.Grid = grid;
        GameRandom.range = (min, max) =>
        {
            ++draws;
            lastRange = "[" + min + ", " + max + ")";
            return script.Count > 0 ? script.Dequeue() : min;
        };
        try
        {
            TurnLimitCases();
            CandidateCases();
            BandCases();
            BehaviourCases();
            PeasantBehaviourCases();
        }
        finally
        {
            GameRandom.Restore();
        }
        EngineDrawCases();
    }

    // ---- Helpers ---------------------------------------------------------------------------
    GridCell Cell(int column, int row)
    {
        return grid.GetCell(column, row);
    }

    void Script(params int[] values)
    {
        script.Clear();
        foreach (int value in values)
            script.Enqueue(value);
        draws = 0;
        lastRange = "none";
    }

    void EnableAll()
    {
        foreach (GridCell cell in grid.cells)
            foreach (GridLink link in cell.links)
                link.enabled = true;
    }

    static void OnlyEnabled(GridCell cell, params GridDirection[] directions)
    {
        foreach (GridLink link in cell.links)
            link.enabled = Array.IndexOf(directions, link.direction) >= 0;
    }

    static string Name(GridLink link)
    {
        return link == null ? "null" : link.direction.ToString();
    }

    // A behaviour on an object of its own, with a disabled mover beside it
    // (the crossing reads its side); the width fixed unless unset is asked.
    T Make<T>(int bandWidth) where T : PeasantBehaviourBase
    {
        GameObject holder = new GameObject(typeof(T).Name + " Case");
        PeasantMover mover = holder.AddComponent<PeasantMover>();
        mover.enabled = false;
        T behaviour = holder.AddComponent<T>();
        behaviour.mover = mover;
        mover.behaviour = behaviour;
        behaviour.bandWidth = bandWidth;
        return behaviour;
    }

    static void SendStart(MonoBehaviour behaviour)
    {
        behaviour.GetType().GetMethod("Start", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(behaviour, null);
    }

    // ---- The turn limit ---------------------------------------------------------------------
    void TurnLimitCases()
    {
        WanderBehaviour wander = Make<WanderBehaviour>(3);
        GridCell cell = Cell(3, 3), previous = Cell(3, 2);
        Probe.Row("only a sharp turn enabled: PickAhead among all", () =>
        {
            EnableAll();
            OnlyEnabled(cell, GridDirection.East);
            Script();
            return Name(wander.PickAhead(cell, previous, All));
        });
        Probe.Row("only a sharp turn enabled: PickAheadPreferring East among all", () =>
        {
            Script();
            return Name(wander.PickAheadPreferring(cell, previous, GridDirection.East, All));
        });
        Probe.Row("only a sharp turn enabled: Wander within the turn limit", () =>
        {
            Script();
            wander.ignoreTurnLimit = false;
            return Name(wander.ChooseNext(cell, previous));
        });
        Probe.Row("only a sharp turn enabled: Wander with ignoreTurnLimit", () =>
        {
            Script();
            wander.ignoreTurnLimit = true;
            return Name(wander.ChooseNext(cell, previous));
        });
        Probe.Row("only a sharp turn enabled: PickAny among all", () =>
        {
            Script();
            return Name(wander.PickAny(cell, All));
        });
        Probe.Row("only a sharp turn enabled, just placed: PickAhead among all", () =>
        {
            Script();
            return Name(wander.PickAhead(cell, cell, All));
        });
        Probe.Row("only one step of turn enabled: PickAhead among all", () =>
        {
            EnableAll();
            OnlyEnabled(cell, GridDirection.NorthWest);
            Script();
            return Name(wander.PickAhead(cell, previous, All));
        });
        Probe.Row("only a U-turn enabled: PickAhead among all", () =>
        {
            EnableAll();
            OnlyEnabled(cell, GridDirection.South);
            Script();
            return Name(wander.PickAhead(cell, previous, All));
        });
    }

    // ---- Preferred, listed twice, disabled --------------------------------------------------
    void CandidateCases()
    {
        WanderBehaviour picker = Make<WanderBehaviour>(3);
        GridCell cell = Cell(3, 3), previous = Cell(3, 2);
        GridDirection[] northOnly = { GridDirection.North };
        Probe.Row("PickPreferring West among {North}", () =>
        {
            EnableAll();
            Script(0);
            return Name(picker.PickPreferring(cell, GridDirection.West, northOnly)) + ", " + draws + " draws";
        });
        Probe.Row("PickAheadPreferring NorthWest among {East}", () =>
        {
            Script(0);
            return Name(picker.PickAheadPreferring(cell, previous, GridDirection.NorthWest,
                                                   new[] { GridDirection.East })) + ", " + draws + " draws";
        });
        Probe.Row("PickPreferring West among {North} with West disabled", () =>
        {
            EnableAll();
            OnlyEnabled(cell, GridDirection.North, GridDirection.East);
            Script(0);
            return Name(picker.PickPreferring(cell, GridDirection.West, northOnly)) + ", " + draws + " draws";
        });
        GridDirection[] northTwice = { GridDirection.North, GridDirection.North, GridDirection.East };
        Probe.Row("PickAny among {North, North, East} on draws 0, 1, 2", () =>
        {
            EnableAll();
            List<string> picks = new List<string>();
            for (int r = 0; r < 3; ++r)
            {
                Script(r);
                picks.Add(Name(picker.PickAny(cell, northTwice)));
            }
            return string.Join(" ", picks.ToArray()) + " over " + lastRange;
        });
        Probe.Row("PickAny among {North, East} with North disabled", () =>
        {
            EnableAll();
            OnlyEnabled(cell, GridDirection.East, GridDirection.South, GridDirection.West);
            Script(0);
            return Name(picker.PickAny(cell, new[] { GridDirection.North, GridDirection.East })) + " over " + lastRange;
        });
        Probe.Row("PickPreferring North among {East} with North disabled", () =>
        {
            Script(0);
            return Name(picker.PickPreferring(cell, GridDirection.North, new[] { GridDirection.East }));
        });
        Probe.Row("every link disabled, arriving from an unlinked cell: PickAhead among all", () =>
        {
            EnableAll();
            OnlyEnabled(cell);
            Script();
            return Name(picker.PickAhead(cell, Cell(0, 7), All)) + ", " + draws + " draws";
        });
        Probe.Row("the candidates are emptied at every choice", () =>
        {
            EnableAll();
            Script();
            picker.PickAny(cell, All);
            int full = picker.candidates.Count;
            OnlyEnabled(cell, GridDirection.South);
            Script();
            picker.PickAny(cell, All);
            return full + " then " + picker.candidates.Count;
        });
        Probe.Row("TravelDirection from a cell with no link to the other", () =>
        {
            EnableAll();
            try
            {
                return picker.TravelDirection(Cell(0, 0), Cell(5, 5)).ToString();
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        });
        Probe.Row("TravelDirection over a disabled link", () =>
        {
            OnlyEnabled(Cell(3, 2));
            return picker.TravelDirection(Cell(3, 2), cell).ToString();
        });
    }

    // ---- Bands ------------------------------------------------------------------------------
    void BandCases()
    {
        WanderBehaviour banded = Make<WanderBehaviour>(2);
        NorthCentreBehaviour lane = Make<NorthCentreBehaviour>(UnsetWidthOf());
        Probe.Row("CentreColumn of 7 columns", () => banded.CentreColumn);
        Probe.Row("ColumnOffset of column 6", () => banded.ColumnOffset(Cell(6, 0)));
        Probe.Row("IsEastOfCentre of column 6", () => banded.IsEastOfCentre(Cell(6, 0)));
        Probe.Row("IsEastOfCentre of column 3", () => banded.IsEastOfCentre(Cell(3, 0)));
        Probe.Row("ColumnOffset of column 3", () => banded.ColumnOffset(Cell(3, 0)));
        Probe.Row("NorthCentreBehaviour LaneOffset of column 3", () => lane.LaneOffset(Cell(3, 0)));
        Probe.Row("NorthCentreBehaviour LaneOffset of column 4", () => lane.LaneOffset(Cell(4, 0)));
        Probe.Row("IsInBand of columns 0 to 6 at width 2", () =>
        {
            List<string> inBand = new List<string>();
            for (int c = 0; c < 7; ++c)
                inBand.Add(banded.IsInBand(Cell(c, 0)) ? "in" : "out");
            return string.Join(" ", inBand.ToArray());
        });
        // The width each behaviour's start asks for, and the first-use ones.
        Probe.Row("NorthBandBehaviour start asks", () => StartRange(Make<NorthBandBehaviour>(-1)));
        Probe.Row("SouthBandBehaviour start asks", () => StartRange(Make<SouthBandBehaviour>(-1)));
        Probe.Row("SouthApproachBehaviour start asks", () => StartRange(Make<SouthApproachBehaviour>(-1)));
        Probe.Row("NorthOrSouthBehaviour heading South start asks", () => HeadingRange(0.05f));
        Probe.Row("NorthOrSouthBehaviour heading North start asks", () => HeadingRange(0.5f));
        Probe.Row("NorthOrSouthBehaviour at exactly southChance", () => HeadingRange(0.1f));
        Probe.Row("PeasantBehaviour BandWidth when unset asks", () =>
        {
            PeasantBehaviour unset = Make<PeasantBehaviour>(-1);
            Script(4);
            int width = unset.BandWidth;
            int again = unset.BandWidth;
            return lastRange + " gives " + width + ", then " + again + " with " + draws + " draws";
        });
        Probe.Row("NorthCentreBehaviour LaneHalfWidth on first use asks", () =>
        {
            Script(2);
            int width = lane.LaneHalfWidth;
            string asked = lastRange;
            Script();
            int again = lane.LaneHalfWidth;
            return asked + " gives " + width + ", then " + again + " with " + draws + " draws";
        });
    }

    static int UnsetWidthOf()
    {
        return PeasantBehaviourBase.UnsetWidth;
    }

    string StartRange(PeasantBehaviourBase behaviour)
    {
        Script();
        SendStart(behaviour);
        return lastRange + ", " + draws + " draw";
    }

    string HeadingRange(float value)
    {
        NorthOrSouthBehaviour behaviour = Make<NorthOrSouthBehaviour>(-1);
        GameRandom.value = () => value;
        try
        {
            Script(0);
            SendStart(behaviour);
        }
        finally
        {
            GameRandom.value = () => OvanaEngine.Random.value;
        }
        return (behaviour.headSouth ? "South " : "North ") + lastRange;
    }

    // ---- The behaviours' choices -----------------------------------------------------------
    void BehaviourCases()
    {
        NorthCentreBehaviour centre = Make<NorthCentreBehaviour>(-1);
        centre.laneHalfWidth = 1;
        Probe.Row("NorthCentre in its lane, arriving North", () =>
        {
            EnableAll();
            Script();
            return Name(centre.ChooseNext(Cell(3, 3), Cell(3, 2)));
        });
        Probe.Row("NorthCentre just placed at column 3", () => Name(centre.ChooseNext(Cell(3, 3), Cell(3, 3))));
        Probe.Row("NorthCentre at column 6, out of its lane", () => Name(centre.ChooseNext(Cell(6, 3), Cell(6, 2))));
        Probe.Row("NorthCentre at column 0, out of its lane", () => Name(centre.ChooseNext(Cell(0, 3), Cell(0, 2))));

        NorthOrSouthBehaviour northOrSouth = Make<NorthOrSouthBehaviour>(1);
        Probe.Row("NorthOrSouth heading North in its band", () =>
            Name(northOrSouth.ChooseNext(Cell(3, 3), Cell(3, 2))));
        Probe.Row("NorthOrSouth heading North east of its band", () =>
            Name(northOrSouth.ChooseNext(Cell(6, 3), Cell(6, 2))));
        Probe.Row("NorthOrSouth heading North west of its band", () =>
            Name(northOrSouth.ChooseNext(Cell(0, 3), Cell(0, 2))));
        Probe.Row("NorthOrSouth heading South in its band", () =>
        {
            northOrSouth.headSouth = true;
            return Name(northOrSouth.ChooseNext(Cell(3, 3), Cell(3, 4)));
        });

        NorthBandBehaviour northBand = Make<NorthBandBehaviour>(2);
        Probe.Row("NorthBand in its band, arriving North", () => Name(northBand.ChooseNext(Cell(3, 3), Cell(3, 2))));
        Probe.Row("NorthBand with only East and West enabled, arriving North", () =>
        {
            OnlyEnabled(Cell(3, 3), GridDirection.East, GridDirection.West);
            Script(1);
            return Name(northBand.ChooseNext(Cell(3, 3), Cell(3, 2))) + " over " + lastRange;
        });
        Probe.Row("NorthBand east of its band, arriving North", () =>
        {
            EnableAll();
            Script();
            return Name(northBand.ChooseNext(Cell(6, 3), Cell(6, 2)));
        });

        SouthBandBehaviour southBand = Make<SouthBandBehaviour>(2);
        Probe.Row("SouthBand in its band, arriving South", () => Name(southBand.ChooseNext(Cell(3, 3), Cell(3, 4))));
        Probe.Row("SouthBand with only East and West enabled, arriving South", () =>
        {
            OnlyEnabled(Cell(3, 3), GridDirection.East, GridDirection.West);
            Script(0);
            return Name(southBand.ChooseNext(Cell(3, 3), Cell(3, 4))) + " over " + lastRange;
        });

        SouthApproachBehaviour approach = Make<SouthApproachBehaviour>(3);
        Probe.Row("SouthApproach just placed", () =>
        {
            EnableAll();
            Script();
            return Name(approach.ChooseNext(Cell(3, 5), Cell(3, 5)));
        });
        Probe.Row("SouthApproach after its first step South", () => Name(approach.ChooseNext(Cell(3, 4), Cell(3, 5))));
        Probe.Row("SouthApproach asked again on that cell", () => Name(approach.ChooseNext(Cell(3, 4), Cell(3, 5))));
        Probe.Row("SouthApproach after a step SouthWest", () => Name(approach.ChooseNext(Cell(3, 4), Cell(4, 5))));
        Probe.Row("SouthApproach out of its band, arriving South", () =>
        {
            approach.bandWidth = 1;
            Script();
            return Name(approach.ChooseNext(Cell(0, 4), Cell(0, 5)));
        });

        CrossingBehaviour crossing = Make<CrossingBehaviour>(3);
        foreach (int side in new[] { 0, 1, 2 })
        {
            int s = side;
            Probe.Row("Crossing from side " + s + " just placed, draws 0, 1, 2", () =>
            {
                crossing.mover.Side = s;
                List<string> picks = new List<string>();
                for (int r = 0; r < 3; ++r)
                {
                    Script(r);
                    picks.Add(Name(crossing.ChooseNext(Cell(3, 3), Cell(3, 3))));
                }
                return string.Join(" ", picks.ToArray());
            });
        }
        Probe.Row("Crossing from side 0 arriving West", () =>
        {
            crossing.mover.Side = 0;
            Script(1);
            return Name(crossing.ChooseNext(Cell(3, 3), Cell(4, 3))) + " over " + lastRange;
        });

        WanderBehaviour wander = Make<WanderBehaviour>(3);
        Probe.Row("Wander arriving North, draws 0 and 2 of 3", () =>
        {
            Script(0);
            string first = Name(wander.ChooseNext(Cell(3, 3), Cell(3, 2)));
            Script(2);
            return first + " " + Name(wander.ChooseNext(Cell(3, 3), Cell(3, 2))) + " over " + lastRange;
        });
    }

    // ---- PeasantBehaviour's types -----------------------------------------------------------
    PeasantBehaviour Typed(PeasantBehaviour.PeasantBehaviourType type, int width)
    {
        PeasantBehaviour behaviour = Make<PeasantBehaviour>(width);
        behaviour.randomizeType = false;
        behaviour.behaviourType = type;
        return behaviour;
    }

    string TypeAndChoice(PeasantBehaviour behaviour, GridCell cell, GridCell previous)
    {
        Script();
        GridLink link = behaviour.ChooseNext(cell, previous);
        return behaviour.behaviourType + " " + Name(link);
    }

    void PeasantBehaviourCases()
    {
        EnableAll();
        PeasantBehaviour keepNorth = Typed(PeasantBehaviour.PeasantBehaviourType.KeepNorth, 3);
        Probe.Row("KeepNorth just placed in its band", () => TypeAndChoice(keepNorth, Cell(3, 3), Cell(3, 3)));
        Probe.Row("KeepNorth once fallen back, arriving South", () => TypeAndChoice(keepNorth, Cell(3, 3), Cell(3, 4)));
        Probe.Row("KeepNorth arriving NorthEast", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.KeepNorth, 3), Cell(3, 3), Cell(2, 2)));
        Probe.Row("KeepNorth arriving East", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.KeepNorth, 3), Cell(3, 3), Cell(2, 3)));
        Probe.Row("HeadSouth arriving South", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.HeadSouth, 3), Cell(3, 3), Cell(3, 4)));
        Probe.Row("HeadNorth arriving North", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.HeadNorth, 3), Cell(3, 3), Cell(3, 2)));
        Probe.Row("HeadNorth on the last row, arriving North", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.HeadNorth, 3), Cell(3, 7), Cell(3, 6)));
        Probe.Row("HeadNorth out of its band, arriving North", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.HeadNorth, 1), Cell(6, 3), Cell(6, 2)));
        Probe.Row("Cross just placed east of centre", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.Cross, 3), Cell(5, 3), Cell(5, 3)));
        Probe.Row("Cross just placed at the centre", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.Cross, 3), Cell(3, 3), Cell(3, 3)));
        Probe.Row("RoamInBand arriving North", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.RoamInBand, 3), Cell(3, 3), Cell(3, 2)));
        Probe.Row("Wander just placed", () =>
            TypeAndChoice(Typed(PeasantBehaviour.PeasantBehaviourType.Wander, 3), Cell(3, 3), Cell(3, 3)));
        Probe.Row("Wander with every link disabled", () =>
        {
            OnlyEnabled(Cell(3, 3));
            PeasantBehaviour wandering = Typed(PeasantBehaviour.PeasantBehaviourType.Wander, 3);
            string result = TypeAndChoice(wandering, Cell(3, 3), Cell(3, 2));
            EnableAll();
            return result;
        });
        Probe.Row("a type outside the table", () =>
            TypeAndChoice(Typed((PeasantBehaviour.PeasantBehaviourType)9, 3), Cell(3, 3), Cell(3, 3)));
        Probe.Row("SwitchType to the type it has", () =>
        {
            PeasantBehaviour wandering = Typed(PeasantBehaviour.PeasantBehaviourType.Wander, 3);
            return Name(wandering.SwitchType(PeasantBehaviour.PeasantBehaviourType.Wander, Cell(3, 3), Cell(3, 2)));
        });
        Probe.Row("SwitchType to Cross arriving North chooses as just placed", () =>
        {
            PeasantBehaviour heading = Typed(PeasantBehaviour.PeasantBehaviourType.HeadNorth, 3);
            Script();
            GridLink link = heading.SwitchType(PeasantBehaviour.PeasantBehaviourType.Cross, Cell(1, 3), Cell(1, 2));
            return heading.behaviourType + " " + Name(link);
        });
    }

    // ---- On the engine's own draws ----------------------------------------------------------
    void EngineDrawCases()
    {
        WanderBehaviour picker = Make<WanderBehaviour>(3);
        GridDirection[] northTwice = { GridDirection.North, GridDirection.North, GridDirection.East };
        EnableAll();
        Probe.Row("North per East among {North, North, East} in 6000 engine draws is about 2", () =>
        {
            int north = 0, east = 0;
            for (int i = 0; i < 6000; ++i)
            {
                if (picker.PickAny(Cell(3, 3), northTwice).direction == GridDirection.North)
                    ++north;
                else
                    ++east;
            }
            float ratio = (float)north / east;
            return ratio > 1.8f && ratio < 2.2f;
        });
        Probe.Row("SetBandWidth(3, 5) in 300 engine draws", () =>
        {
            SortedDictionary<int, int> seen = new SortedDictionary<int, int>();
            for (int i = 0; i < 300; ++i)
            {
                picker.SetBandWidth(3, 5);
                seen[picker.bandWidth] = 1;
            }
            return string.Join(" ", new List<string>(ToStrings(seen.Keys)).ToArray());
        });
        Probe.Row("the random type in 1600 engine draws never KeepNorth", () =>
        {
            PeasantBehaviour typed = Make<PeasantBehaviour>(3);
            for (int i = 0; i < 1600; ++i)
                if (typed.ChooseRandomType() == PeasantBehaviour.PeasantBehaviourType.KeepNorth)
                    return false;
            return true;
        });
    }

    static IEnumerable<string> ToStrings(IEnumerable<int> values)
    {
        foreach (int value in values)
            yield return value.ToString();
    }
}
