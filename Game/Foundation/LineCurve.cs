using OvanaEngine;

// A straight segment from start to end: what a path's nearly straight Bezier
// segment becomes. Its parameter is its arc-length fraction.
public class LineCurve : IPathCurve
{
    public readonly Vector3 start;
    public readonly Vector3 end;
    public readonly float length;
    Vector3 offset;

    static readonly Color LineColor = new Color(0f, 0.7f, 0f, 1f);

    public LineCurve(Vector3 start, Vector3 end)
    {
        this.start = start;
        this.end = end;
        length = (end - start).magnitude;
    }

    public float Length { get { return length; } }

    public void SetOffset(Vector3 offset) { this.offset = offset; }

    public Vector3 GetStartPoint() { return start; }

    public Vector3 GetEndPoint() { return end; }

    // t is not clamped.
    public Vector3 GetPoint(float t)
    {
        return offset + start + (end - start) * t;
    }

    public Vector3 GetTangent(float t)
    {
        return end - start;
    }

    public float GetParameterAtFraction(float u, int steps)
    {
        return u;
    }

    public Vector3 AdvanceByDistance(float u, ref float distance, int steps, out float t)
    {
        float q = u + PathFraction.Of(distance, length);
        float v = Mathf.Clamp01(q);
        distance -= (q - v) * length;
        t = v;
        return GetPoint(t);
    }

    // Both searches are the exact projection: the parameter of the
    // perpendicular foot, unclamped (below 0 before the start, above 1 past
    // the end), with the point clamped onto the segment.
    public Vector3 GetClosestPointSampled(Vector3 point, int samples, out float t)
    {
        return GetClosestPoint(point, samples, out t);
    }

    public Vector3 GetClosestPoint(Vector3 point, int iterations, out float t)
    {
        Vector3 s = offset + start;
        Vector3 e = offset + end;
        t = PathFraction.Of(-Vector3.Dot(s - point, e - s), length * length);
        return s + (e - s) * Mathf.Clamp01(t);
    }

    // The same projection onto a bare segment from a to b.
    public static Vector3 ClosestPointOnSegment(Vector3 point, Vector3 a, Vector3 b, out float t)
    {
        t = PathFraction.Of(-Vector3.Dot(a - point, b - a), (b - a).sqrMagnitude);
        return a + (b - a) * Mathf.Clamp01(t);
    }

    public Bounds GetBounds(int samples)
    {
        Bounds bounds = GeometryUtil.EmptyBounds();
        bounds.Encapsulate(offset + start);
        bounds.Encapsulate(offset + end);
        return bounds;
    }

    public IPathCurve GetReversed()
    {
        return new LineCurve(end, start);
    }

    public void DrawGizmos(int segments)
    {
        GizmoLines.draw(offset + start, offset + end, LineColor);
    }
}
