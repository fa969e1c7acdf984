using OvanaEngine;

// Small geometric and numeric operations on the engine's value types. Every
// operation is pure and allocates nothing; none checks its arguments, so
// float operations follow the float rules (a zero divisor gives an infinity
// or NaN) and integer ones raise the division-by-zero error for a zero
// modulus or range.
//
// Sections: vectors and the ground plane; lines on the ground plane; angles;
// rectangles and bounds; planes and reflection; numbers; tolerant comparison.
public static class GeometryUtil
{
    // The tolerance of the comparisons that take none.
    const float DefaultTolerance = 0.01f;

    // Normals this close to the y axis take the z axis as their plane basis's reference.
    const float VerticalNormalLimit = 0.01f;

    // ---- Vectors and the ground plane (XZ, y up) -------------------------------------------
    public static Vector3 FlattenY(Vector3 v) { return new Vector3(v.x, 0f, v.z); }

    public static Vector3 FlattenX(Vector3 v) { return new Vector3(0f, v.y, v.z); }

    public static Vector3 FlattenZ(Vector3 v) { return new Vector3(v.x, v.y, 0f); }

    public static Vector2 ToXZ(Vector3 v) { return new Vector2(v.x, v.z); }

    public static Vector2 XZ(Vector3 v) { return new Vector2(v.x, v.z); }

    public static Vector3 Midpoint(Vector3 a, Vector3 b)
    {
        return new Vector3((a.x + b.x) / 2f, (a.y + b.y) / 2f, (a.z + b.z) / 2f);
    }

    // An empty array gives NaN in every component (0 / 0).
    public static Vector3 Centroid(Vector3[] points)
    {
        Vector3 sum = Vector3.zero;
        for (int i = 0; i < points.Length; ++i)
            sum += points[i];
        float count = points.Length;
        return new Vector3(sum.x / count, sum.y / count, sum.z / count);
    }

    public static Vector3 RotateAround(Vector3 point, Vector3 pivot, Quaternion rotation)
    {
        return rotation * (point - pivot) + pivot;
    }

    public static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t)
    {
        return new Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }

    // A vector as long as max or shorter is returned as it is.
    public static Vector3 ClampMagnitude(Vector3 v, float max)
    {
        float length = v.magnitude;
        if (max < length)
            return v / length * max;
        return v;
    }

    public static Vector2 ClampMagnitude(Vector2 v, float max)
    {
        float length = v.magnitude;
        if (max < length)
            return v / length * max;
        return v;
    }

    // Infinite components count as valid; NaN and the zero vector do not.
    public static bool IsValidDirection(Vector3 v)
    {
        if (float.IsNaN(v.x) || float.IsNaN(v.y) || float.IsNaN(v.z))
            return false;
        return v.x != 0f || v.y != 0f || v.z != 0f;
    }

    public static Vector3 SafeNormalize(Vector3 v, Vector3 fallback)
    {
        return IsValidDirection(v) ? v.normalized : fallback;
    }

    public static Vector3 SafeNormalize(Vector3 v)
    {
        return SafeNormalize(v, Vector3.zero);
    }

    // The direction turned by the transform's rotation only: its scale is left out.
    public static Vector3 TransformDirectionUnscaled(Transform transform, Vector3 v)
    {
        return CombineAxes(v, transform.right, transform.up, transform.forward);
    }

    public static Vector3 CombineAxes(Vector3 k, Vector3 a, Vector3 b, Vector3 c)
    {
        return a * k.x + b * k.y + c * k.z;
    }

    // ---- Lines on the ground plane ----------------------------------------------------------
    // The parameter along a→b of the intersection of the lines a→b and c→d;
    // parallel lines divide by zero.
    public static float LineIntersectionT(Vector2 a, Vector2 b, Vector2 c, Vector2 d)
    {
        float numerator = (d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x);
        return numerator / IntersectionDenominator(a, b, c, d);
    }

    // The parameter along c→d of the same intersection.
    public static float LineIntersectionU(Vector2 a, Vector2 b, Vector2 c, Vector2 d)
    {
        float numerator = (b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x);
        return numerator / IntersectionDenominator(a, b, c, d);
    }

    static float IntersectionDenominator(Vector2 a, Vector2 b, Vector2 c, Vector2 d)
    {
        return (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    }

    // The intersection of the lines' ground projections, at the first line's height.
    public static Vector3 IntersectLinesXZ(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4)
    {
        float t = LineIntersectionT(ToXZ(p1), ToXZ(p2), ToXZ(p3), ToXZ(p4));
        return p1 + (p2 - p1) * t;
    }

    // ---- Angles (degrees) --------------------------------------------------------------------
    // The angle from one direction to another about the axis, in [0, 360).
    public static float Angle360(Vector3 from, Vector3 to, Vector3 axis)
    {
        Vector3 f = from.normalized;
        Vector3 g = to.normalized;
        float angle = Vector3.Angle(f, g);
        if (Vector3.Dot(g, Vector3.Cross(f, axis)) > 0f)
            return 360f - angle;
        return angle;
    }

    public static float Angle360Up(Vector3 from, Vector3 to)
    {
        return Angle360(from, to, Vector3.up);
    }

    // In (-180, 180]: opposite directions give 180, never -180.
    public static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
    {
        float angle = Angle360(from, to, axis);
        return angle > 180f ? angle - 360f : angle;
    }

    public static float SignedAngleUp(Vector3 from, Vector3 to)
    {
        return SignedAngle(from, to, Vector3.up);
    }

    // ---- Rectangles and bounds ---------------------------------------------------------------
    // The point in coordinates normalised to the rectangle at origin with size.
    public static Vector2 InverseLerp(Vector2 point, Vector2 origin, Vector2 size)
    {
        return new Vector2((point.x - origin.x) / size.x, (point.y - origin.y) / size.y);
    }

    public static Vector2 InverseLerp(Vector2 point, Rect frame)
    {
        return InverseLerp(point, new Vector2(frame.x, frame.y), new Vector2(frame.width, frame.height));
    }

    // The inverse of InverseLerp.
    public static Vector2 Lerp(Vector2 n, Vector2 origin, Vector2 size)
    {
        return new Vector2(origin.x + n.x * size.x, origin.y + n.y * size.y);
    }

    public static Rect NormalizeRect(Rect r, Rect frame)
    {
        Vector2 min = InverseLerp(new Vector2(r.x, r.y), frame);
        Vector2 max = InverseLerp(new Vector2(r.x + r.width, r.y + r.height), frame);
        return Rect.MinMaxRect(min.x, min.y, max.x, max.y);
    }

    public static Vector2 CenterOfRect(Rect r)
    {
        return new Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }

    public static Rect InsetRect(Rect r, float margin)
    {
        return new Rect(r.x + margin, r.y + margin, r.width - 2f * margin, r.height - 2f * margin);
    }

    // Grown around its centre by amount in total.
    public static Rect GrowRect(Rect r, Vector2 amount)
    {
        return new Rect(r.x - amount.x / 2f, r.y - amount.y / 2f, r.width + amount.x, r.height + amount.y);
    }

    public static Rect UnionRect(Rect a, Rect b)
    {
        float xMin = Mathf.Min(a.x, b.x);
        float yMin = Mathf.Min(a.y, b.y);
        float xMax = Mathf.Max(a.x + a.width, b.x + b.width);
        float yMax = Mathf.Max(a.y + a.height, b.y + b.height);
        return new Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    }

    public static Rect LerpRect(Rect a, Rect b, float t)
    {
        float s = Mathf.Clamp(t, 0f, 1f);
        return new Rect(a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.width + (b.width - a.width) * s,
                        a.height + (b.height - a.height) * s);
    }

    public static Vector3 NormalizedInBounds(Vector3 p, Bounds bounds)
    {
        Vector3 min = bounds.min;
        Vector3 size = bounds.size;
        return new Vector3((p.x - min.x) / size.x, (p.y - min.y) / size.y, (p.z - min.z) / size.z);
    }

    // The neutral start for encapsulating points: minimum +infinity, maximum
    // -infinity. Its centre is NaN, and the box's Min and Max answer the
    // point wherever one side is NaN, so the first point encapsulated becomes
    // both its minimum and its maximum.
    public static Bounds EmptyBounds()
    {
        Bounds bounds = new Bounds();
        float inf = float.PositiveInfinity;
        bounds.SetMinMax(new Vector3(inf, inf, inf), new Vector3(-inf, -inf, -inf));
        return bounds;
    }

    // ---- Planes and reflection (the points x with normal · x + distance = 0) ----------------
    // A direction projected onto the plane: the distance is not used.
    public static Vector3 ProjectOnPlane(Plane plane, Vector3 v)
    {
        return v - Vector3.Project(v, plane.normal);
    }

    public static Vector3 ClosestPointOnPlane(Plane plane, Vector3 p)
    {
        Vector3 n = plane.normal;
        float t = -(Vector3.Dot(n, p) + plane.distance) / Vector3.Dot(n, n);
        return p + n * t;
    }

    // Two axes across the normal, neither normalised.
    public static void PlaneBasis(Vector3 n, out Vector3 first, out Vector3 second)
    {
        Vector3 reference = new Vector3(0f, -1f, 0f);
        if (Mathf.Abs(n.x) < VerticalNormalLimit && Mathf.Abs(n.z) < VerticalNormalLimit)
            reference = new Vector3(0f, 0f, -1f);
        second = Vector3.Cross(n, reference);
        first = Vector3.Cross(n, second);
    }

    // The point's signed lengths along the second and the first axis of the plane basis.
    public static Vector2 PlaneCoordinates(Vector3 n, Vector3 p)
    {
        Vector3 first, second;
        PlaneBasis(n, out first, out second);
        Vector3 alongSecond = Vector3.Project(p, second);
        Vector3 alongFirst = Vector3.Project(p, first);
        return new Vector2(alongSecond.magnitude * Mathf.Sign(Vector3.Dot(alongSecond, second)),
                           alongFirst.magnitude * Mathf.Sign(Vector3.Dot(alongFirst, first)));
    }

    // The mirror in the plane, from its normalised normal and its distance as stored.
    public static Matrix4x4 ReflectionMatrix(Plane plane)
    {
        Vector3 n = plane.normal.normalized;
        float a = n.x, b = n.y, c = n.z;
        float w = -plane.distance;
        Matrix4x4 m = Matrix4x4.identity;
        m.SetRow(0, new Vector4(1f - 2f * a * a, -2f * a * b, -2f * a * c, 2f * a * w));
        m.SetRow(1, new Vector4(-2f * a * b, 1f - 2f * b * b, -2f * b * c, 2f * b * w));
        m.SetRow(2, new Vector4(-2f * a * c, -2f * b * c, 1f - 2f * c * c, 2f * c * w));
        return m;
    }

    public static Vector3 ReflectPoint(Plane plane, Vector3 p)
    {
        return ReflectionMatrix(plane).MultiplyPoint(p);
    }

    // ---- Numbers -------------------------------------------------------------------------------
    // a mod n made non-negative.
    public static int Wrap(int a, int n)
    {
        int r = a % n;
        return r < 0 ? r + n : r;
    }

    public static int WrapOffset(int a, int offset, int n)
    {
        return Wrap(a + offset, n);
    }

    public static float WrapOffset(float a, float offset, float n)
    {
        float r = (a + offset) % n;
        return r < 0f ? r + n : r;
    }

    // A value outside [min, max] folded back in from the other end; both ends are in the range.
    public static int WrapRange(int v, int min, int max)
    {
        if (v < min)
            return max - ((min - v) % (max - min));
        if (v > max)
            return min + ((v - max) % (max - min));
        return v;
    }

    public static float WrapRange(float v, float min, float max)
    {
        float range = max - min;
        if (v < min)
        {
            float over = min - v;
            return max - (over - Mathf.FloorToInt(over / range) * range);
        }
        if (v > max)
        {
            float over = v - max;
            return min + (over - Mathf.FloorToInt(over / range) * range);
        }
        return v;
    }

    // The decimal digit at the position (0 the units); negative values give negative digits.
    public static int DigitAt(int v, int position)
    {
        int below = (int)Mathf.Pow(10f, position);
        int above = (int)Mathf.Pow(10f, position + 1);
        return (v % above) / below;
    }

    // Whether the value has a digit at the position: 0 has one at the units only.
    public static bool HasDigitAt(int v, int position)
    {
        if (v == 0 && position == 0)
            return true;
        return v / (int)Mathf.Pow(10f, position) > 0;
    }

    // -1 in the first half of each unit, 1 in the second; negative inputs give -1.
    public static float SquareWave(float x)
    {
        return x % 1f < 0.5f ? -1f : 1f;
    }

    public static float SquareWave01(float x)
    {
        return x % 1f < 0.5f ? 1f : 0f;
    }

    // ---- Tolerant comparison (a difference equal to the tolerance fails) ----------------------
    public static bool Approximately(float a, float b, float tolerance)
    {
        return Mathf.Abs(a - b) < tolerance;
    }

    public static bool Approximately(Vector3 a, Vector3 b, float tolerance)
    {
        return Approximately(a.x, b.x, tolerance) && Approximately(a.y, b.y, tolerance) &&
               Approximately(a.z, b.z, tolerance);
    }

    public static bool Approximately(Vector3 a, Vector3 b)
    {
        return Approximately(a, b, DefaultTolerance);
    }

    public static bool Approximately(Vector4 a, Vector4 b, float tolerance)
    {
        return FourApproximately(a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w, tolerance);
    }

    public static bool Approximately(Vector4 a, Vector4 b)
    {
        return Approximately(a, b, DefaultTolerance);
    }

    public static bool Approximately(Quaternion a, Quaternion b, float tolerance)
    {
        return FourApproximately(a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w, tolerance);
    }

    public static bool Approximately(Quaternion a, Quaternion b)
    {
        return Approximately(a, b, DefaultTolerance);
    }

    static bool FourApproximately(float ax, float ay, float az, float aw, float bx, float by, float bz, float bw,
                                  float tolerance)
    {
        return Approximately(ax, bx, tolerance) && Approximately(ay, by, tolerance) &&
               Approximately(az, bz, tolerance) && Approximately(aw, bw, tolerance);
    }
}
