using System;
using OvanaEngine;

// One cubic Bezier segment: start P0, controls P1 and P2, end P3. The points
// and the arc length never change after construction (a curve with other
// points is a new object); only the offset does. The point and tangent
// formulas read precomputed coefficient vectors, written out per component
// so that the length integral's 10000 tangents a curve cost little.
//
// Sections: construction; point and tangent; arc length and fractions;
// nearest points; bounds, reversal and drawing.
public class BezierCurve : IPathCurve
{
    public const float DefaultIntegrationSteps = 10000f;

    public readonly float integrationSteps;
    public readonly Vector3 start;
    public readonly Vector3 end;
    public readonly Vector3 control1;
    public readonly Vector3 control2;
    public readonly float length;
    Vector3 offset;
    // 3 P1, 3 P2: the point formula's middle coefficients.
    readonly Vector3 control1Times3;
    readonly Vector3 control2Times3;
    // 3 (P1 - P0), 6 (P2 - P1), 3 (P3 - P2): the tangent formula's.
    readonly Vector3 startLeg;
    readonly Vector3 middleLeg;
    readonly Vector3 endLeg;

    static readonly Color CurveColor = new Color(0f, 0f, 1f, 1f);
    // Red scaled by 0.4 in all four components.
    static readonly Color HandleColor = new Color(0.4f, 0f, 0f, 0.4f);

    // ---- Construction ----------------------------------------------------------------------
    public BezierCurve(Vector3 start, Vector3 control1, Vector3 control2, Vector3 end)
        : this(start, control1, control2, end, DefaultIntegrationSteps)
    {
    }

    public BezierCurve(Vector3 start, Vector3 control1, Vector3 control2, Vector3 end, float integrationSteps)
    {
        this.integrationSteps = integrationSteps;
        this.start = start;
        this.end = end;
        this.control1 = control1;
        this.control2 = control2;
        control1Times3 = control1 * 3f;
        control2Times3 = control2 * 3f;
        startLeg = (control1 - start) * 3f;
        middleLeg = (control2 - control1) * 6f;
        endLeg = (end - control2) * 3f;
        length = IntegrateLength(0f, 1f, integrationSteps);
    }

    public float Length { get { return length; } }

    public void SetOffset(Vector3 offset) { this.offset = offset; }

    public Vector3 GetStartPoint() { return start; }

    public Vector3 GetEndPoint() { return end; }

    // ---- Point and tangent -----------------------------------------------------------------
    // t is not clamped: outside 0..1 the cubic extrapolates.
    public Vector3 GetPoint(float t)
    {
        float s = 1f - t;
        float a = s * s * s;
        float b = t * s * s;
        float c = t * t * s;
        float d = t * t * t;
        return new Vector3(offset.x + a * start.x + b * control1Times3.x + c * control2Times3.x + d * end.x,
                           offset.y + a * start.y + b * control1Times3.y + c * control2Times3.y + d * end.y,
                           offset.z + a * start.z + b * control1Times3.z + c * control2Times3.z + d * end.z);
    }

    public Vector3 GetTangent(float t)
    {
        float s = 1f - t;
        float a = s * s;
        float b = t * s;
        float c = t * t;
        return new Vector3(a * startLeg.x + b * middleLeg.x + c * endLeg.x,
                           a * startLeg.y + b * middleLeg.y + c * endLeg.y,
                           a * startLeg.z + b * middleLeg.z + c * endLeg.z);
    }

    float Speed(float t)
    {
        float s = 1f - t;
        float a = s * s;
        float b = t * s;
        float c = t * t;
        float x = a * startLeg.x + b * middleLeg.x + c * endLeg.x;
        float y = a * startLeg.y + b * middleLeg.y + c * endLeg.y;
        float z = a * startLeg.z + b * middleLeg.z + c * endLeg.z;
        return (float)Math.Sqrt((double)x * x + (double)y * y + (double)z * z);
    }

    // ---- Arc length and fractions ----------------------------------------------------------
    // A Riemann sum of the speed whose loop ends on the comparison, with t
    // accumulated in single precision, not after a counted number of steps.
    // The speed is written out over local copies of the coefficients: the
    // runtime's compiler keeps neither the call nor the field loads out of
    // the loop by itself, and every curve a path builds runs it 10000 times.
    public float IntegrateLength(float from, float to, float steps)
    {
        float ax = startLeg.x, ay = startLeg.y, az = startLeg.z;
        float bx = middleLeg.x, by = middleLeg.y, bz = middleLeg.z;
        float cx = endLeg.x, cy = endLeg.y, cz = endLeg.z;
        float dt = (to - from) / steps;
        float sum = 0f;
        for (float t = from; t < to; t += dt)
        {
            float s = 1f - t;
            float a = s * s, b = t * s, c = t * t;
            float x = a * ax + b * bx + c * cx;
            float y = a * ay + b * by + c * cy;
            float z = a * az + b * bz + c * cz;
            sum += (float)Math.Sqrt((double)x * x + (double)y * y + (double)z * z) * dt;
        }
        return sum;
    }

    // dt/ds = 1 / speed integrated over the arc length with the classical
    // fourth-order Runge-Kutta method; neither u nor the result is clamped.
    // A stage where the tangent vanishes (a handle of length 0, coincident
    // points) takes the curve's mean speed instead of dividing by zero, and
    // a curve of length 0 answers u.
    public float GetParameterAtFraction(float u, int steps)
    {
        if (length == 0f)
            return u;
        float h = u * length / steps;
        float t = 0f;
        for (int i = 0; i < steps; ++i)
        {
            float k1 = h / StageSpeed(t);
            float k2 = h / StageSpeed(t + k1 / 2f);
            float k3 = h / StageSpeed(t + k2 / 2f);
            float k4 = h / StageSpeed(t + k3);
            t += (k1 + 2f * k2 + 2f * k3 + k4) / 6f;
        }
        return t;
    }

    float StageSpeed(float t)
    {
        float speed = Speed(t);
        return speed != 0f ? speed : length;
    }

    public Vector3 AdvanceByDistance(float u, ref float distance, int steps, out float t)
    {
        float q = u + PathFraction.Of(distance, length);
        float v = Mathf.Clamp01(q);
        distance -= (q - v) * length;
        t = GetParameterAtFraction(v, steps);
        return GetPoint(t);
    }

    // ---- Nearest points --------------------------------------------------------------------
    // Of equally near samples the first (smallest parameter) wins.
    public Vector3 GetClosestPointSampled(Vector3 point, int samples, out float t)
    {
        float best = float.PositiveInfinity;
        Vector3 result = Vector3.zero;
        t = 0f;
        float step = 1f / samples;
        float s = 0f;
        for (int i = 0; i <= samples; ++i)
        {
            Vector3 p = GetPoint(s);
            float d = (point - p).sqrMagnitude;
            if (d < best)
            {
                best = d;
                result = p;
                t = s;
            }
            s += step;
        }
        return result;
    }

    // One sample of the refinement: a parameter, its point and the squared
    // distance of that point to the query point.
    public struct ClosestSample
    {
        public float t;
        public Vector3 point;
        public float sqrDistance;
    }

    // A window of three samples over 0..1 that halves its spacing while the
    // middle is nearest and shifts half a spacing toward a nearer outer
    // sample, never leaving 0..1.
    public Vector3 GetClosestPoint(Vector3 point, int iterations, out float t)
    {
        return RefineClosestPoint(point, iterations, Sample(point, 0f), Sample(point, 0.5f), Sample(point, 1f), out t);
    }

    ClosestSample Sample(Vector3 query, float t)
    {
        ClosestSample sample;
        sample.t = t;
        sample.point = GetPoint(t);
        sample.sqrDistance = (query - sample.point).sqrMagnitude;
        return sample;
    }

    // s1, s2, s3 in increasing parameter order. Ties go to the middle sample.
    // A count below 0 ends the search as 0 does, rather than recursing without end.
    public Vector3 RefineClosestPoint(Vector3 point, int iterations, ClosestSample s1, ClosestSample s2,
                                      ClosestSample s3, out float t)
    {
        bool firstNearest = s1.sqrDistance < s3.sqrDistance && s1.sqrDistance < s2.sqrDistance;
        bool lastNearest = !firstNearest && s3.sqrDistance < s1.sqrDistance && s3.sqrDistance < s2.sqrDistance;
        if (iterations <= 0)
        {
            ClosestSample chosen = firstNearest ? s1 : lastNearest ? s3 : s2;
            t = chosen.t;
            return chosen.point;
        }
        ClosestSample n1, n2, n3;
        if (firstNearest)
        {
            float e = s1.t - (s2.t - s1.t) / 2f;
            if (e < 0f)
            {
                n1 = s1;
                n2 = Sample(point, (s1.t + s2.t) / 2f);
                n3 = s2;
            }
            else
            {
                n1 = Sample(point, e);
                n2 = s1;
                n3 = Sample(point, (s1.t + s2.t) / 2f);
            }
        }
        else if (lastNearest)
        {
            float e = s3.t + (s3.t - s2.t) / 2f;
            if (e > 1f)
            {
                n1 = s2;
                n2 = Sample(point, (s2.t + s3.t) / 2f);
                n3 = s3;
            }
            else
            {
                n1 = Sample(point, (s2.t + s3.t) / 2f);
                n2 = s3;
                n3 = Sample(point, e);
            }
        }
        else
        {
            n1 = Sample(point, (s1.t + s2.t) / 2f);
            n2 = s2;
            n3 = Sample(point, (s2.t + s3.t) / 2f);
        }
        return RefineClosestPoint(point, iterations - 1, n1, n2, n3, out t);
    }

    // ---- Bounds, reversal and drawing ------------------------------------------------------
    // Both ends and samples evenly between them: samples + 2 points.
    public Bounds GetBounds(int samples)
    {
        Bounds bounds = GeometryUtil.EmptyBounds();
        bounds.Encapsulate(GetPoint(0f));
        bounds.Encapsulate(GetPoint(1f));
        for (int i = 1; i <= samples; ++i)
            bounds.Encapsulate(GetPoint((float)i / (samples + 1)));
        return bounds;
    }

    public IPathCurve GetReversed()
    {
        return new BezierCurve(end, control2, control1, start, DefaultIntegrationSteps);
    }

    // The curve mirrored in the plane through P3 across its arriving
    // direction: it leaves P3 the way this curve arrives and ends at P0's mirror image.
    public BezierCurve GetContinuation()
    {
        Plane mirror = new Plane((control2 - end).normalized, end);
        return new BezierCurve(end, end + (end - control2), GeometryUtil.ReflectPoint(mirror, control1),
                               GeometryUtil.ReflectPoint(mirror, start), integrationSteps);
    }

    // segments lines along the curve, then its two handles.
    public void DrawGizmos(int segments)
    {
        for (float i = 0f; i < segments; i += 1f)
            GizmoLines.draw(GetPoint(i / segments), GetPoint((i + 1f) / segments), CurveColor);
        GizmoLines.draw(offset + start, offset + control1, HandleColor);
        GizmoLines.draw(offset + end, offset + control2, HandleColor);
    }
}
