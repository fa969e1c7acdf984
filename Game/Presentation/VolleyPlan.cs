// The volley of the barrage: one launcher near the middle stays silent and
// the others spread their shots from -27.5 to +27.5 across the target.
public static class VolleyPlan
{
    public const float Span = 55f;
    public const float HalfSpan = 27.5f;

    // Launcher j of n fires at 55 / (n - 1) j - 27.5. A single launcher has
    // no spread to share (55 / 0): it fires at the middle, 0.
    public static float SideOffset(int index, int count)
    {
        if (count <= 1)
            return 0f;
        return Span / (count - 1) * index - HalfSpan;
    }

    // The silent launcher: a random index in [floor (n / 2) - 1, floor (n / 2) + 1].
    public static int ExcludedIndex(int count)
    {
        int half = count / 2;
        return GameRandom.range(half - 1, half + 2);
    }
}
