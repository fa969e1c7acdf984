// Circular arithmetic on grid directions, in 45-degree steps.
public static class DirectionUtil
{
    // The number of 45-degree steps between the two directions, 0 to 4.
    public static int Distance(GridDirection a, GridDirection b)
    {
        int d = (int)a - (int)b;
        if (d < 0)
            d = -d;
        return d > 4 ? 8 - d : d;
    }

    public static bool IsFartherThan(GridDirection a, GridDirection b, int limit)
    {
        return Distance(a, b) > limit;
    }

    // Turning from a to b takes more than one 45-degree step.
    public static bool IsSharpTurn(GridDirection a, GridDirection b)
    {
        return Distance(a, b) > 1;
    }
}
