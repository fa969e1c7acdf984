// The point a distance behind the giant along its chain of paths: on the
// current path while the distance fits behind the giant, otherwise the rest
// of it back from the end of the previous path. The answer is an arc-length
// fraction of the curve it names, held to [0, 1]: a path of length 0 gives
// its start rather than a division by 0, a previous path shorter than the
// rest gives its start, and with no previous path (the first path of the
// chain) the point is the current path's start.
public static class PathLookBack
{
    public static float Find(IPathCurve current, float fraction, IPathCurve previous, float distance,
                             out IPathCurve curve)
    {
        float length = current.Length;
        float behind = fraction * length;
        if (distance < behind)
        {
            curve = current;
            return FractionOf(fraction - distance / length, length);
        }
        if (previous == null)
        {
            curve = current;
            return 0f;
        }
        curve = previous;
        float previousLength = previous.Length;
        return FractionOf(1f - (distance - behind) / previousLength, previousLength);
    }

    static float FractionOf(float u, float length)
    {
        if (length == 0f || float.IsNaN(u))
            return 0f;
        return u < 0f ? 0f : (u > 1f ? 1f : u);
    }
}
