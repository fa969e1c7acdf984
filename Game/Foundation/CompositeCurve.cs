using System.Collections.Generic;
using OvanaEngine;

// Curves joined end to end as one path curve. Its parameter T addresses the
// path by distance at segment granularity: T · total length picks the
// segment, and inside it T runs linearly with the segment curve's own
// parameter, so for a Bezier segment T is not the arc-length fraction
// (GetParameterAtFraction converts). Operations that address a segment need
// at least one; a path of total length 0 answers the fraction 0.
//
// Sections: building; segments; the path curve operations.
public class CompositeCurve : IPathCurve
{
    internal readonly List<PathSegment> segments = new List<PathSegment>();
    internal float totalLength;

    // ---- Building --------------------------------------------------------------------------
    public CompositeCurve()
    {
    }

    public CompositeCurve(IList<IPathCurve> curves)
    {
        for (int i = 0; i < curves.Count; ++i)
            Add(curves[i]);
    }

    public void Add(IPathCurve curve)
    {
        segments.Add(new PathSegment(curve, totalLength));
        totalLength += curve.Length;
    }

    // Bezier segments whose handles and chord are parallel within the
    // tolerance become lines from P0 to P3 with no offset. The start
    // distances and the total keep the Bezier lengths.
    public void ReplaceStraightSegments(float tolerance)
    {
        float limit = 1f - tolerance;
        for (int i = 0; i < segments.Count; ++i)
        {
            BezierCurve bezier = segments[i].curve as BezierCurve;
            if (bezier == null)
                continue;
            Vector3 d1 = (bezier.control1 - bezier.start).normalized;
            Vector3 d2 = (bezier.end - bezier.control2).normalized;
            Vector3 d3 = (bezier.end - bezier.start).normalized;
            if (Vector3.Dot(d1, d2) > limit && Vector3.Dot(d1, d3) > limit && Vector3.Dot(d2, d3) > limit)
                segments[i].curve = new LineCurve(bezier.start, bezier.end);
        }
    }

    // ---- Segments --------------------------------------------------------------------------
    // Below 0 the first, on a boundary the later of the two, from the last
    // segment's start on (beyond the total too) the last.
    public PathSegment FindSegment(float d)
    {
        int last = segments.Count - 1;
        for (int i = 0; i < last; ++i)
            if ((i == 0 || d >= segments[i].startDistance) && d < segments[i + 1].startDistance)
                return segments[i];
        return segments[last];
    }

    public IPathCurve GetCurveAt(float d)
    {
        return FindSegment(d).curve;
    }

    float CompositeParameter(PathSegment segment, float t)
    {
        return PathFraction.Of(segment.GetDistanceAt(t), totalLength);
    }

    // ---- The path curve operations ---------------------------------------------------------
    public float Length { get { return totalLength; } }

    public void SetOffset(Vector3 offset)
    {
        for (int i = 0; i < segments.Count; ++i)
            segments[i].curve.SetOffset(offset);
    }

    // T is clamped to 0..1.
    public Vector3 GetPoint(float t)
    {
        float d = Mathf.Clamp01(t) * totalLength;
        PathSegment segment = FindSegment(d);
        return segment.curve.GetPoint(segment.GetLocalFraction(d));
    }

    // The segment curve's derivative with respect to its own parameter, not rescaled to T.
    public Vector3 GetTangent(float t)
    {
        float d = Mathf.Clamp01(t) * totalLength;
        PathSegment segment = FindSegment(d);
        return segment.curve.GetTangent(segment.GetLocalFraction(d));
    }

    // The segment's own conversion, so movement is uniform in distance inside each segment.
    public float GetParameterAtFraction(float u, int steps)
    {
        float d = Mathf.Clamp01(u) * totalLength;
        PathSegment segment = FindSegment(d);
        float t = segment.curve.GetParameterAtFraction(segment.GetLocalFraction(d), steps);
        return CompositeParameter(segment, t);
    }

    // Not clamped: beyond the end the last segment is evaluated past its
    // end. The caller's distance is left as it is.
    public Vector3 AdvanceByDistance(float u, ref float distance, int steps, out float t)
    {
        float d = u * totalLength + distance;
        PathSegment segment = FindSegment(d);
        float local = segment.curve.GetParameterAtFraction(segment.GetLocalFraction(d), steps);
        t = CompositeParameter(segment, local);
        return segment.curve.GetPoint(local);
    }

    public Vector3 GetClosestPointSampled(Vector3 point, int samples, out float t)
    {
        return Closest(point, samples, true, out t);
    }

    public Vector3 GetClosestPoint(Vector3 point, int iterations, out float t)
    {
        return Closest(point, iterations, false, out t);
    }

    // Every segment is searched; of equally near points the earlier segment wins.
    Vector3 Closest(Vector3 point, int count, bool sampled, out float t)
    {
        float best = float.PositiveInfinity;
        Vector3 result = Vector3.zero;
        t = 0f;
        for (int i = 0; i < segments.Count; ++i)
        {
            PathSegment segment = segments[i];
            float local;
            Vector3 p = sampled ? segment.curve.GetClosestPointSampled(point, count, out local)
                                : segment.curve.GetClosestPoint(point, count, out local);
            float e = (point - p).sqrMagnitude;
            if (e < best)
            {
                best = e;
                result = p;
                t = CompositeParameter(segment, local);
            }
        }
        return result;
    }

    public Bounds GetBounds(int samples)
    {
        Bounds bounds = GeometryUtil.EmptyBounds();
        for (int i = 0; i < segments.Count; ++i)
            bounds.Encapsulate(segments[i].curve.GetBounds(samples));
        return bounds;
    }

    public IPathCurve GetReversed()
    {
        CompositeCurve reversed = new CompositeCurve();
        for (int i = segments.Count - 1; i >= 0; --i)
            reversed.Add(segments[i].curve.GetReversed());
        return reversed;
    }

    public Vector3 GetStartPoint()
    {
        return segments[0].curve.GetStartPoint();
    }

    public Vector3 GetEndPoint()
    {
        return segments[segments.Count - 1].curve.GetEndPoint();
    }

    public void DrawGizmos(int segmentLines)
    {
        for (int i = 0; i < segments.Count; ++i)
            segments[i].curve.DrawGizmos(segmentLines);
    }
}
