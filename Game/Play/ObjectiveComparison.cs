// How an objective's value meets its threshold; any value but AtLeast
// compares as AtMost.
public enum ObjectiveComparison
{
    AtLeast = 0,
    AtMost = 1,
}
