using OvanaEngine;

// The second static library of the foundation: the geometry and number
// operations of GeometryUtil under the same names (forwarded, so there is one
// implementation), a shared generator with random and weighted picks
// (CommonUtilRandom.cs), and generic sequence operations
// (CommonUtilSequences.cs, CommonUtilLazy.cs).
public static partial class CommonUtil
{
    // 1 when x > 0, otherwise -1: zero counts as negative.
    public static int Sign(float x) { return x > 0f ? 1 : -1; }

    // The direction mirrored in the plane; the plane's offset does not apply to directions.
    public static Vector3 ReflectDirection(Plane plane, Vector3 v)
    {
        return GeometryUtil.ReflectionMatrix(plane).MultiplyVector(v);
    }

    public static Vector3 IntersectLinesXZ(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4) { return GeometryUtil.IntersectLinesXZ(p1, p2, p3, p4); }
    public static float LineIntersectionT(Vector2 a, Vector2 b, Vector2 c, Vector2 d) { return GeometryUtil.LineIntersectionT(a, b, c, d); }
    public static Vector2 ToXZ(Vector3 v) { return GeometryUtil.ToXZ(v); }
    public static Vector2 XZ(Vector3 v) { return GeometryUtil.XZ(v); }
    public static int Wrap(int a, int n) { return GeometryUtil.Wrap(a, n); }
    public static Vector2 InverseLerp(Vector2 point, Vector2 origin, Vector2 size) { return GeometryUtil.InverseLerp(point, origin, size); }
    public static Vector2 Lerp(Vector2 n, Vector2 origin, Vector2 size) { return GeometryUtil.Lerp(n, origin, size); }
    public static Rect NormalizeRect(Rect r, Rect frame) { return GeometryUtil.NormalizeRect(r, frame); }
    public static int DigitAt(int v, int position) { return GeometryUtil.DigitAt(v, position); }
    public static bool HasDigitAt(int v, int position) { return GeometryUtil.HasDigitAt(v, position); }
    public static float Angle360(Vector3 from, Vector3 to, Vector3 axis) { return GeometryUtil.Angle360(from, to, axis); }
    public static float Angle360Up(Vector3 from, Vector3 to) { return GeometryUtil.Angle360Up(from, to); }
    public static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) { return GeometryUtil.SignedAngle(from, to, axis); }
    public static float SignedAngleUp(Vector3 from, Vector3 to) { return GeometryUtil.SignedAngleUp(from, to); }
    public static float SquareWave(float x) { return GeometryUtil.SquareWave(x); }
    public static float SquareWave01(float x) { return GeometryUtil.SquareWave01(x); }
    public static Rect InsetRect(Rect r, float margin) { return GeometryUtil.InsetRect(r, margin); }
    public static Vector3 RotateAround(Vector3 point, Vector3 pivot, Quaternion rotation) { return GeometryUtil.RotateAround(point, pivot, rotation); }
    public static Vector2 CenterOfRect(Rect r) { return GeometryUtil.CenterOfRect(r); }
    public static Rect GrowRect(Rect r, Vector2 amount) { return GeometryUtil.GrowRect(r, amount); }
    public static Vector3 FlattenX(Vector3 v) { return GeometryUtil.FlattenX(v); }
    public static Vector3 FlattenY(Vector3 v) { return GeometryUtil.FlattenY(v); }
    public static Vector3 FlattenZ(Vector3 v) { return GeometryUtil.FlattenZ(v); }
    public static Vector3 Midpoint(Vector3 a, Vector3 b) { return GeometryUtil.Midpoint(a, b); }
    public static Vector3 Centroid(Vector3[] points) { return GeometryUtil.Centroid(points); }
    public static Rect UnionRect(Rect a, Rect b) { return GeometryUtil.UnionRect(a, b); }
    public static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return GeometryUtil.LerpUnclamped(a, b, t); }
    public static Rect LerpRect(Rect a, Rect b, float t) { return GeometryUtil.LerpRect(a, b, t); }
    public static Vector3 ClampMagnitude(Vector3 v, float max) { return GeometryUtil.ClampMagnitude(v, max); }
    public static Vector2 ClampMagnitude(Vector2 v, float max) { return GeometryUtil.ClampMagnitude(v, max); }
    public static Bounds EmptyBounds() { return GeometryUtil.EmptyBounds(); }
    public static bool IsValidDirection(Vector3 v) { return GeometryUtil.IsValidDirection(v); }
    public static Vector3 SafeNormalize(Vector3 v) { return GeometryUtil.SafeNormalize(v); }
    public static Vector3 SafeNormalize(Vector3 v, Vector3 fallback) { return GeometryUtil.SafeNormalize(v, fallback); }
    public static void PlaneBasis(Vector3 n, out Vector3 first, out Vector3 second) { GeometryUtil.PlaneBasis(n, out first, out second); }
    public static Vector3 ProjectOnPlane(Plane plane, Vector3 v) { return GeometryUtil.ProjectOnPlane(plane, v); }
    public static Vector3 ClosestPointOnPlane(Plane plane, Vector3 p) { return GeometryUtil.ClosestPointOnPlane(plane, p); }
    public static Vector2 PlaneCoordinates(Vector3 n, Vector3 p) { return GeometryUtil.PlaneCoordinates(n, p); }
    public static float WrapRange(float v, float min, float max) { return GeometryUtil.WrapRange(v, min, max); }
    public static int WrapRange(int v, int min, int max) { return GeometryUtil.WrapRange(v, min, max); }
    public static Vector3 TransformDirectionUnscaled(Transform transform, Vector3 v) { return GeometryUtil.TransformDirectionUnscaled(transform, v); }
    public static Vector3 CombineAxes(Vector3 k, Vector3 a, Vector3 b, Vector3 c) { return GeometryUtil.CombineAxes(k, a, b, c); }
    public static Matrix4x4 ReflectionMatrix(Plane plane) { return GeometryUtil.ReflectionMatrix(plane); }
    public static Vector3 ReflectPoint(Plane plane, Vector3 p) { return GeometryUtil.ReflectPoint(plane, p); }
    public static bool Approximately(float a, float b, float tolerance) { return GeometryUtil.Approximately(a, b, tolerance); }
    public static bool Approximately(Vector3 a, Vector3 b, float tolerance) { return GeometryUtil.Approximately(a, b, tolerance); }
    public static bool Approximately(Vector3 a, Vector3 b) { return GeometryUtil.Approximately(a, b); }
    public static bool Approximately(Vector4 a, Vector4 b, float tolerance) { return GeometryUtil.Approximately(a, b, tolerance); }
    public static bool Approximately(Vector4 a, Vector4 b) { return GeometryUtil.Approximately(a, b); }
}
