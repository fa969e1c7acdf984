using OvanaEngine;

// A cubic Bezier curve in the plane as the coefficients of its coordinate
// polynomials, x(t) = ax t^3 + bx t^2 + cx t + dx and likewise y(t);
// Evaluate answers the curve's y at an abscissa x by Newton steps on x(t).
// A timing curve runs from (0, 0) to (1, 1), and its guesses are clamped to
// 0..1, so for the presets any x below 0 answers 0 and any above 1 answers 1.
// Never changes after construction; evaluating allocates nothing.
public class CubicTimingCurve
{
    public const int NewtonIterations = 5;
    // Bounds 1 / (dx/dt) in a step, so a step stays finite where x(t) is flat.
    public const float MaxInverseSlope = 1e7f;

    public float ax, bx, cx, dx;
    public float ay, by, cy, dy;

    // From (0, 0) to (1, 1) with the two control points.
    public CubicTimingCurve(float c1x, float c1y, float c2x, float c2y)
    {
        SetPoints(0f, 0f, 1f, 1f, c1x, c1y, c2x, c2y);
    }

    public CubicTimingCurve(float p0x, float p0y, float p3x, float p3y, float c1x, float c1y, float c2x, float c2y)
    {
        SetPoints(p0x, p0y, p3x, p3y, c1x, c1y, c2x, c2y);
    }

    // Note the order: start, end, then the two control points.
    public void SetPoints(float p0x, float p0y, float p3x, float p3y, float p1x, float p1y, float p2x, float p2y)
    {
        ax = p3x - 3f * p2x + 3f * p1x - p0x;
        bx = 3f * p2x - 6f * p1x + 3f * p0x;
        cx = 3f * p1x - 3f * p0x;
        dx = p0x;
        ay = p3y - 3f * p2y + 3f * p1y - p0y;
        by = 3f * p2y - 6f * p1y + 3f * p0y;
        cy = 3f * p1y - 3f * p0y;
        dy = p0y;
    }

    // The polynomials are summed in double and rounded once: summed in
    // float, a curve whose y ends at 1 can answer 1.0000001 just below x = 1.
    public float SampleX(float t) { return (float)(((ax * (double)t + bx) * t + cx) * t + dx); }

    public float SampleY(float t) { return (float)(((ay * (double)t + by) * t + cy) * t + dy); }

    public float GetInverseSlopeX(float t) { return (float)(1.0 / ((3.0 * ax * t + 2.0 * bx) * t + cx)); }

    // Five steps with no early exit: they reach the root to single precision
    // for x in 0..1 and the presets. The first guess is x clamped to 0..1
    // (x itself is not clamped): from a guess of x, a finite x far outside
    // overflows x(t) to an infinity while its inverse slope rounds to 0,
    // and their product is NaN where the end of the range is the answer.
    // Inside 0..1 the guess is x either way.
    public float Evaluate(float x)
    {
        float t = Mathf.Clamp01(x);
        for (int i = 0; i < NewtonIterations; ++i)
        {
            float s = Mathf.Clamp(GetInverseSlopeX(t), -MaxInverseSlope, MaxInverseSlope);
            t = Mathf.Clamp(t - (SampleX(t) - x) * s, 0f, 1f);
        }
        return SampleY(t);
    }
}
