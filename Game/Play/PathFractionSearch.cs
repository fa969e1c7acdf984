// The arc-length fraction of a curve parameter: the u whose
// GetParameterAtFraction (u, steps) is the parameter. The conversion rises
// with u, so halving the interval 0..1 finds it; a parameter outside the
// curve's range answers the nearer end.
public static class PathFractionSearch
{
    // Halvings of 0..1: past 24 a float interval stops shrinking.
    const int Halvings = 24;

    public static float FractionAtParameter(IPathCurve curve, float t, int steps)
    {
        float low = 0f;
        float high = 1f;
        for (int i = 0; i < Halvings; ++i)
        {
            float middle = (low + high) * 0.5f;
            if (curve.GetParameterAtFraction(middle, steps) < t)
                low = middle;
            else
                high = middle;
        }
        return (low + high) * 0.5f;
    }
}
