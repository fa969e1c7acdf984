// A part of a length as a fraction of it. Zero-length curves and paths (a
// segment whose points coincide) would divide by 0 and spread NaN through
// every later position: a fraction of a length of 0 is 0.
internal static class PathFraction
{
    internal static float Of(float part, float whole)
    {
        return whole != 0f ? part / whole : 0f;
    }
}
