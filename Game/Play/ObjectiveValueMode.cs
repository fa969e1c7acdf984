// An objective's value: the sum itself, or the sum over the number of units
// of its types in the level.
public enum ObjectiveValueMode
{
    Absolute = 0,
    Ratio = 1,
}
