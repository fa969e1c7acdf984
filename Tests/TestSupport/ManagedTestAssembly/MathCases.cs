using System;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// Named cases of the math value types, each "<name>=<result>": floats in
// round-trip form, vectors as "(x, y, z)", exceptions as their type name.
namespace OvanaTests
{
    public static class MathCases
    {
        static string F(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }
        static string F(Vector2 v) { return "(" + F(v.x) + ", " + F(v.y) + ")"; }
        static string F(Vector3 v) { return "(" + F(v.x) + ", " + F(v.y) + ", " + F(v.z) + ")"; }
        static string F(Quaternion q) { return "(" + F(q.x) + ", " + F(q.y) + ", " + F(q.z) + ", " + F(q.w) + ")"; }
        static string F(Color c) { return "(" + F(c.r) + ", " + F(c.g) + ", " + F(c.b) + ", " + F(c.a) + ")"; }
        static string F(Rect r) { return "(" + F(r.x) + ", " + F(r.y) + ", " + F(r.width) + ", " + F(r.height) + ")"; }
        static string F(Color32 c) { return "(" + c.r + ", " + c.g + ", " + c.b + ", " + c.a + ")"; }

        delegate string Case();

        static void Row(List<string> rows, string name, Case c)
        {
            string result;
            try { result = c(); }
            catch (Exception e) { result = e.GetType().FullName; }
            rows.Add(name + "=" + result);
        }

        // A boxed copy with one private field set: the record has no setters.
        static object WithField(object boxed, string field, object value)
        {
            boxed.GetType().GetField(field, System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance)
                .SetValue(boxed, value);
            return boxed;
        }

        static Bounds UnitBounds()
        {
            Bounds b = new Bounds();
            b.extents = Vector3.one;
            return b;
        }

        public static string Run()
        {
            float nan = float.NaN;
            List<string> rows = new List<string>();
            // Vectors
            Row(rows, "Normalize(1e-6,0,0)", () => F(Vector3.Normalize(new Vector3(1e-6f, 0f, 0f))));
            Row(rows, "Normalize(2e-5,0,0)", () => F(Vector3.Normalize(new Vector3(2e-5f, 0f, 0f))));
            Row(rows, "normalized in place", () => { Vector3 v = new Vector3(0f, 3f, 4f); v.Normalize(); return F(v); });
            Row(rows, "Angle(zero,up)", () => F(Vector3.Angle(Vector3.zero, Vector3.up)));
            Row(rows, "Angle(up,down)", () => F(Vector3.Angle(Vector3.up, Vector3.down)));
            Row(rows, "Angle(x,x)", () => F(Vector3.Angle(new Vector3(0.1f, 0.7f, 0.3f), new Vector3(0.1f, 0.7f, 0.3f))));
            Row(rows, "Vector2==(7e-6)", () => (Vector2.zero == new Vector2(7e-6f, 7e-6f)).ToString());
            Row(rows, "Vector2==(1e-5)", () => (Vector2.zero == new Vector2(1e-5f, 1e-5f)).ToString());
            Row(rows, "Vector2==(NaN)", () => (new Vector2(nan, 0f) == new Vector2(nan, 0f)).ToString());
            Row(rows, "Vector3!=(NaN)", () => (new Vector3(nan, 0f, 0f) != new Vector3(nan, 0f, 0f)).ToString());
            Row(rows, "Vector3!=(1,0,0)", () => (Vector3.zero != Vector3.right).ToString());
            Row(rows, "Vector3.Lerp(t=2)", () => F(Vector3.Lerp(Vector3.zero, new Vector3(1f, 2f, 3f), 2f)));
            Row(rows, "Vector3.Lerp(t=-1)", () => F(Vector3.Lerp(Vector3.one, new Vector3(1f, 2f, 3f), -1f)));
            Row(rows, "Project(onto zero)", () => F(Vector3.Project(Vector3.one, Vector3.zero)));
            Row(rows, "Vector2 from Vector3", () => F((Vector2)new Vector3(1f, 2f, 3f)));
            Row(rows, "Vector3 from Vector2", () => F((Vector3)new Vector2(1f, 2f)));
            Row(rows, "Vector3.Equals(NaN)", () => new Vector3(nan, nan, nan).Equals(new Vector3(nan, nan, nan)).ToString());
            Row(rows, "Vector3.Equals(-0)", () => new Vector3(-0f, 0f, 0f).Equals(Vector3.zero).ToString());
            Row(rows, "Vector3.Equals(Vector2)", () => new Vector3(1f, 2f, 0f).Equals(new Vector2(1f, 2f)).ToString());
            Row(rows, "Vector3.Equals(null)", () => Vector3.zero.Equals(null).ToString());
            Row(rows, "Vector4.Equals(Quaternion)", () => new Vector4(0f, 0f, 0f, 1f).Equals(Quaternion.identity).ToString());
            Row(rows, "Quaternion.Equals(NaN)", () => new Quaternion(nan, nan, nan, nan).Equals(new Quaternion(nan, nan, nan, nan)).ToString());
            Row(rows, "Quaternion.Equals(Vector4)", () => Quaternion.identity.Equals(new Vector4(0f, 0f, 0f, 1f)).ToString());
            Row(rows, "Vector3.hash(1,2,3)", () => new Vector3(1f, 2f, 3f).GetHashCode().ToString());
            Row(rows, "Vector2.hash(1,2)", () => new Vector2(1f, 2f).GetHashCode().ToString());
            Row(rows, "Vector4.hash(-0,1,2,-3)", () => new Vector4(-0f, 1f, 2f, -3f).GetHashCode().ToString());
            // Mathf
            Row(rows, "Round(2.5)", () => F(Mathf.Round(2.5f)));
            Row(rows, "Round(-2.5)", () => F(Mathf.Round(-2.5f)));
            Row(rows, "RoundToInt(3.5)", () => Mathf.RoundToInt(3.5f).ToString());
            Row(rows, "Sign(0)", () => F(Mathf.Sign(0f)));
            Row(rows, "Sign(-0)", () => F(Mathf.Sign(-0f)));
            Row(rows, "Sign(NaN)", () => F(Mathf.Sign(nan)));
            Row(rows, "Min(NaN,1)", () => F(Mathf.Min(nan, 1f)));
            Row(rows, "Min(1,NaN)", () => F(Mathf.Min(1f, nan)));
            Row(rows, "Max(NaN,1)", () => F(Mathf.Max(nan, 1f)));
            Row(rows, "Clamp01(NaN)", () => F(Mathf.Clamp01(nan)));
            Row(rows, "Lerp(t=NaN)", () => F(Mathf.Lerp(0f, 1f, nan)));
            Row(rows, "Abs(-0)", () => F(1f / Mathf.Abs(-0f)));
            Row(rows, "Abs(int.MinValue)", () => Mathf.Abs(int.MinValue).ToString());
            Row(rows, "InverseLerp(10,0,2.5)", () => F(Mathf.InverseLerp(10f, 0f, 2.5f)));
            Row(rows, "InverseLerp(5,5,5)", () => F(Mathf.InverseLerp(5f, 5f, 5f)));
            Row(rows, "MoveTowards(0,10,3)", () => F(Mathf.MoveTowards(0f, 10f, 3f)));
            Row(rows, "MoveTowards(0,2,3)", () => F(Mathf.MoveTowards(0f, 2f, 3f)));
            Row(rows, "MoveTowards(0,10,-3)", () => F(Mathf.MoveTowards(0f, 10f, -3f)));
            Row(rows, "Approximately(1,1.0000001)", () => Mathf.Approximately(1f, 1.0000001f).ToString());
            Row(rows, "Approximately(0,1e-37)", () => Mathf.Approximately(0f, 1e-37f).ToString());
            Row(rows, "Approximately(0,5e-38)", () => Mathf.Approximately(0f, 5e-38f).ToString());
            Row(rows, "FloorToInt(NaN)", () => Mathf.FloorToInt(nan).ToString());
            Row(rows, "FloorToInt(3e9)", () => Mathf.FloorToInt(3e9f).ToString());
            Row(rows, "CeilToInt(-3e9)", () => Mathf.CeilToInt(-3e9f).ToString());
            Row(rows, "RoundToInt(inf)", () => Mathf.RoundToInt(float.PositiveInfinity).ToString());
            Row(rows, "CeilToInt(-2147483648)", () => Mathf.CeilToInt(-2147483648f).ToString());
            Row(rows, "Repeat(7,3)", () => F(Mathf.Repeat(7f, 3f)));
            Row(rows, "PingPong(4,3)", () => F(Mathf.PingPong(4f, 3f)));
            // Matrix4x4
            Row(rows, "Matrix4x4[16]", () => F(Matrix4x4.identity[16]));
            Row(rows, "Matrix4x4[-1]", () => F(Matrix4x4.identity[-1]));
            Row(rows, "Matrix4x4[-1] set", () => { Matrix4x4 m = Matrix4x4.identity; m[-1] = 2f; return "written"; });
            Row(rows, "Matrix4x4[1,2]", () => { Matrix4x4 m = new Matrix4x4(); m[1, 2] = 5f; return F(m.m12) + " " + F(m[9]); });
            Row(rows, "identity.MultiplyPoint", () => F(Matrix4x4.identity.MultiplyPoint(new Vector3(1.5f, -2.25f, 1e-30f))));
            Row(rows, "SetRow(1)", () =>
            {
                Matrix4x4 m = new Matrix4x4();
                m.SetRow(1, new Vector4(1f, 2f, 3f, 4f));
                return F(m.m10) + " " + F(m.m11) + " " + F(m.m12) + " " + F(m.m13);
            });
            Row(rows, "TRS translation", () =>
            {
                Matrix4x4 m = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.identity, new Vector3(2f, 2f, 2f));
                return F(m.m03) + " " + F(m.m13) + " " + F(m.m23) + " " + F(m.m00) + " " + F(m.m33);
            });
            Row(rows, "Matrix4x4.Equals", () => Matrix4x4.identity.Equals(Matrix4x4.identity).ToString());
            // Quaternion
            Row(rows, "identity*p", () => F(Quaternion.identity * new Vector3(1.1f, -2.2f, 3.3e-7f)));
            Row(rows, "identity*q", () => F(Quaternion.identity * new Quaternion(0.1f, 0.2f, 0.3f, 0.9f)));
            Row(rows, "q*identity", () => F(new Quaternion(0.1f, 0.2f, 0.3f, 0.9f) * Quaternion.identity));
            Row(rows, "AngleAxis(90,(0,0,2))", () => F(Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 2f))));
            Row(rows, "AngleAxis(90,zero)", () => F(Quaternion.AngleAxis(90f, Vector3.zero)));
            Row(rows, "LookRotation(zero)", () => F(Quaternion.LookRotation(Vector3.zero)));
            Row(rows, "LookRotation(up,up)*forward==up", () => (Quaternion.LookRotation(Vector3.up, Vector3.up) * Vector3.forward == Vector3.up).ToString());
            Row(rows, "Lerp(q,-q,0.5)", () =>
            {
                // Of exactly unit length, so the final division leaves it alone.
                Quaternion q = new Quaternion(0.6f, 0f, 0f, 0.8f);
                Quaternion minus = new Quaternion(-q.x, -q.y, -q.z, -q.w);
                return (Quaternion.Lerp(q, minus, 0.5f).Equals(q)).ToString();
            });
            Row(rows, "Slerp(t=2)==Slerp(t=1)", () =>
                Vector3.Slerp(Vector3.right, Vector3.up * 2f, 2f).Equals(Vector3.Slerp(Vector3.right, Vector3.up * 2f, 1f)).ToString());
            Row(rows, "Inverse(length 2)", () => F(Quaternion.Inverse(new Quaternion(0f, 0f, 0f, 2f))));
            Row(rows, "identity.eulerAngles", () => F(Quaternion.identity.eulerAngles));
            Row(rows, "Euler(0,90,0)*forward==right", () => (Quaternion.Euler(0f, 90f, 0f) * Vector3.forward == Vector3.right).ToString());
            // Colours
            Row(rows, "Color32(1,0.5,0.999,0)", () => F((Color32)new Color(1f, 0.5f, 0.999f, 0f)));
            Row(rows, "Color32(2,-1,NaN,1)", () => F((Color32)new Color(2f, -1f, nan, 1f)));
            Row(rows, "white+white", () => F(Color.white + Color.white));
            Row(rows, "Lerp(black,white,0.5)", () => F(Color.Lerp(Color.black, Color.white, 0.5f)));
            Row(rows, "Lerp(black,white,3)", () => F(Color.Lerp(Color.black, Color.white, 3f)));
            Row(rows, "Color.Equals(NaN)", () => new Color(nan, nan, nan, nan).Equals(new Color(nan, nan, nan, nan)).ToString());
            Row(rows, "Color.Equals(Vector4)", () => Color.red.Equals(new Vector4(1f, 0f, 0f, 1f)).ToString());
            Row(rows, "Color.hash==Vector4.hash", () => (Color.red.GetHashCode() == new Vector4(1f, 0f, 0f, 1f).GetHashCode()).ToString());
            Row(rows, "Color(r,g,b).a", () => F(new Color(0.1f, 0.2f, 0.3f).a));
            // Rect
            Row(rows, "xMin=4", () => { Rect r = new Rect(2f, 0f, 8f, 1f); r.xMin = 4f; return F(r); });
            Row(rows, "xMax=4", () => { Rect r = new Rect(2f, 0f, 8f, 1f); r.xMax = 4f; return F(r); });
            Row(rows, "yMin=0.5", () => { Rect r = new Rect(2f, 0f, 8f, 1f); r.yMin = 0.5f; return F(r); });
            Row(rows, "center=(0,0)", () => { Rect r = new Rect(0f, 0f, 10f, 4f); r.center = Vector2.zero; return F(r); });
            Row(rows, "Contains", () =>
            {
                Rect r = new Rect(0f, 0f, 10f, 10f);
                return r.Contains(new Vector2(0f, 0f)) + " " + r.Contains(new Vector2(9.999f, 5f)) + " " +
                       r.Contains(new Vector2(10f, 5f)) + " " + r.Contains(new Vector2(5f, 10f)) + " " +
                       r.Contains(new Vector3(5f, 5f, 99f)) + " " + r.Contains(new Vector2(nan, 5f));
            });
            Row(rows, "width -5 Contains", () => new Rect(0f, 0f, -5f, 10f).Contains(new Vector2(-1f, 1f)).ToString());
            Row(rows, "MinMaxRect(10,0,0,10)", () => F(Rect.MinMaxRect(10f, 0f, 0f, 10f)));
            // Bounds, Ray, Plane
            Row(rows, "Encapsulate(3,0,0)", () =>
            {
                Bounds b = UnitBounds();
                b.Encapsulate(new Vector3(3f, 0f, 0f));
                return F(b.center) + " " + F(b.extents);
            });
            Row(rows, "Encapsulate(bounds)", () =>
            {
                Bounds b = UnitBounds();
                Bounds other = new Bounds();
                other.center = new Vector3(0f, 4f, 0f);
                other.extents = Vector3.one;
                b.Encapsulate(other);
                return F(b.center) + " " + F(b.extents) + " " + F(b.size) + " " + F(b.min) + " " + F(b.max);
            });
            Row(rows, "Bounds.Equals", () => UnitBounds().Equals(UnitBounds()).ToString());
            Row(rows, "Ray((0,0,5))", () => F(new Ray(Vector3.zero, new Vector3(0f, 0f, 5f)).direction));
            Row(rows, "Ray((0,0,1e-6))", () => F(new Ray(Vector3.zero, new Vector3(0f, 0f, 1e-6f)).direction));
            Row(rows, "Plane((0,2,0),(0,3,0))", () =>
            {
                Plane p = new Plane(new Vector3(0f, 2f, 0f), new Vector3(0f, 3f, 0f));
                return F(p.normal) + " " + F(p.distance);
            });
            Row(rows, "Plane.Raycast down", () =>
            {
                float enter;
                bool hit = new Plane(Vector3.up, Vector3.zero).Raycast(new Ray(new Vector3(0f, 5f, 0f), Vector3.down), out enter);
                return hit + " " + F(enter);
            });
            Row(rows, "Plane.Raycast parallel", () =>
            {
                float enter;
                bool hit = new Plane(Vector3.up, Vector3.zero).Raycast(new Ray(new Vector3(0f, 5f, 0f), Vector3.right), out enter);
                return hit + " " + F(enter);
            });
            Row(rows, "RaycastHit.collider", () => (new RaycastHit().collider == null).ToString());
            // BoneWeight
            Row(rows, "BoneWeight.Equals", () => new BoneWeight().Equals(new BoneWeight()).ToString());
            Row(rows, "BoneWeight.Equals(boneIndex3)", () =>
                new BoneWeight().Equals(WithField(new BoneWeight(), "m_BoneIndex3", 1)).ToString());
            Row(rows, "BoneWeight.Equals(NaN weights)", () =>
                WithField(new BoneWeight(), "m_Weight2", float.NaN).Equals(WithField(new BoneWeight(), "m_Weight2", float.NaN)).ToString());
            Row(rows, "BoneWeight.hash", () => ((BoneWeight)WithField(WithField(new BoneWeight(), "m_BoneIndex1", 3), "m_Weight0", 1f)).GetHashCode().ToString());
            // Gizmos
            Row(rows, "Gizmos.color", () =>
            {
                Gizmos.color = Color.red;
                Gizmos.matrix = Matrix4x4.identity;
                Gizmos.DrawLine(Vector3.zero, Vector3.one);
                Gizmos.DrawSphere(Vector3.zero, 1f);
                Gizmos.DrawCube(Vector3.zero, Vector3.one);
                return F(Gizmos.color);
            });
            // Random
            Row(rows, "Random.Range(5,5)", () => OvanaEngine.Random.Range(5, 5).ToString());
            return string.Join("\n", rows.ToArray());
        }
    }
}
