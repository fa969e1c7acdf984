using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using OvanaEngine;

// The math value types from script code: the named cases the tests expect,
// and a table of members evaluated over packed inputs for the bit-for-bit
// comparison with the engine's math.
namespace OvanaTests
{
    public static class MathChecks
    {
        [StructLayout(LayoutKind.Explicit)]
        struct Bits
        {
            [FieldOffset(0)] public float value;
            [FieldOffset(0)] public int bits;
        }

        static float FromInt(int i)
        {
            Bits b = new Bits();
            b.bits = i;
            return b.value;
        }

        static float FromBool(bool b) { return FromInt(b ? 1 : 0); }

        // ---- Members over packed inputs ----
        // Reads its inputs at in[i..], writes its outputs at out[o..].
        delegate void Member(float[] a, int i, float[] r, int o);

        struct Entry
        {
            public int inputs;
            public int outputs;
            public Member member;
        }

        static readonly Dictionary<string, Entry> members = new Dictionary<string, Entry>();

        static void Add(string name, int inputs, int outputs, Member member)
        {
            Entry e;
            e.inputs = inputs;
            e.outputs = outputs;
            e.member = member;
            members[name] = e;
        }

        static Vector2 V2(float[] a, int i) { return new Vector2(a[i], a[i + 1]); }
        static Vector3 V3(float[] a, int i) { return new Vector3(a[i], a[i + 1], a[i + 2]); }
        static Quaternion Q(float[] a, int i) { return new Quaternion(a[i], a[i + 1], a[i + 2], a[i + 3]); }
        static Color C(float[] a, int i) { return new Color(a[i], a[i + 1], a[i + 2], a[i + 3]); }
        static Rect R(float[] a, int i) { return new Rect(a[i], a[i + 1], a[i + 2], a[i + 3]); }

        static Matrix4x4 M(float[] a, int i)
        {
            Matrix4x4 m = new Matrix4x4();
            for (int k = 0; k < 16; ++k)
                m[k] = a[i + k];
            return m;
        }

        static void Put(float[] r, int o, Vector2 v) { r[o] = v.x; r[o + 1] = v.y; }
        static void Put(float[] r, int o, Vector3 v) { r[o] = v.x; r[o + 1] = v.y; r[o + 2] = v.z; }
        static void Put(float[] r, int o, Quaternion q) { r[o] = q.x; r[o + 1] = q.y; r[o + 2] = q.z; r[o + 3] = q.w; }
        static void Put(float[] r, int o, Color c) { r[o] = c.r; r[o + 1] = c.g; r[o + 2] = c.b; r[o + 3] = c.a; }
        static void Put(float[] r, int o, Rect x) { r[o] = x.x; r[o + 1] = x.y; r[o + 2] = x.width; r[o + 3] = x.height; }

        static void Put(float[] r, int o, Matrix4x4 m)
        {
            for (int k = 0; k < 16; ++k)
                r[o + k] = m[k];
        }

        static MathChecks()
        {
            // Vectors
            Add("Vector2.+", 4, 2, (a, i, r, o) => Put(r, o, V2(a, i) + V2(a, i + 2)));
            Add("Vector2.Dot", 4, 1, (a, i, r, o) => r[o] = Vector2.Dot(V2(a, i), V2(a, i + 2)));
            Add("Vector2.magnitude", 2, 1, (a, i, r, o) => r[o] = V2(a, i).magnitude);
            Add("Vector2.Lerp", 5, 2, (a, i, r, o) => Put(r, o, Vector2.Lerp(V2(a, i), V2(a, i + 2), a[i + 4])));
            Add("Vector2.==", 4, 1, (a, i, r, o) => r[o] = FromBool(V2(a, i) == V2(a, i + 2)));
            Add("Vector2.hash", 2, 1, (a, i, r, o) => r[o] = FromInt(V2(a, i).GetHashCode()));
            Add("Vector3.+", 6, 3, (a, i, r, o) => Put(r, o, V3(a, i) + V3(a, i + 3)));
            Add("Vector3.-", 6, 3, (a, i, r, o) => Put(r, o, V3(a, i) - V3(a, i + 3)));
            Add("Vector3.*", 4, 3, (a, i, r, o) => Put(r, o, V3(a, i) * a[i + 3]));
            Add("Vector3./", 4, 3, (a, i, r, o) => Put(r, o, V3(a, i) / a[i + 3]));
            Add("Vector3.Scale", 6, 3, (a, i, r, o) => Put(r, o, Vector3.Scale(V3(a, i), V3(a, i + 3))));
            Add("Vector3.Min", 6, 3, (a, i, r, o) => Put(r, o, Vector3.Min(V3(a, i), V3(a, i + 3))));
            Add("Vector3.Max", 6, 3, (a, i, r, o) => Put(r, o, Vector3.Max(V3(a, i), V3(a, i + 3))));
            Add("Vector3.Dot", 6, 1, (a, i, r, o) => r[o] = Vector3.Dot(V3(a, i), V3(a, i + 3)));
            Add("Vector3.Cross", 6, 3, (a, i, r, o) => Put(r, o, Vector3.Cross(V3(a, i), V3(a, i + 3))));
            Add("Vector3.magnitude", 3, 1, (a, i, r, o) => r[o] = V3(a, i).magnitude);
            Add("Vector3.sqrMagnitude", 3, 1, (a, i, r, o) => r[o] = V3(a, i).sqrMagnitude);
            Add("Vector3.Normalize", 3, 3, (a, i, r, o) => Put(r, o, Vector3.Normalize(V3(a, i))));
            Add("Vector3.Lerp", 7, 3, (a, i, r, o) => Put(r, o, Vector3.Lerp(V3(a, i), V3(a, i + 3), a[i + 6])));
            Add("Vector3.Project", 6, 3, (a, i, r, o) => Put(r, o, Vector3.Project(V3(a, i), V3(a, i + 3))));
            Add("Vector3.Angle", 6, 1, (a, i, r, o) => r[o] = Vector3.Angle(V3(a, i), V3(a, i + 3)));
            Add("Vector3.!=", 6, 1, (a, i, r, o) => r[o] = FromBool(V3(a, i) != V3(a, i + 3)));
            Add("Vector3.hash", 3, 1, (a, i, r, o) => r[o] = FromInt(V3(a, i).GetHashCode()));
            Add("Vector3.Slerp", 7, 3, (a, i, r, o) => Put(r, o, Vector3.Slerp(V3(a, i), V3(a, i + 3), a[i + 6])));
            Add("Vector3.RotateTowards", 8, 3,
                (a, i, r, o) => Put(r, o, Vector3.RotateTowards(V3(a, i), V3(a, i + 3), a[i + 6], a[i + 7])));
            Add("Vector4.hash", 4, 1, (a, i, r, o) => r[o] = FromInt(new Vector4(a[i], a[i + 1], a[i + 2], a[i + 3]).GetHashCode()));
            // Quaternion
            Add("Quaternion.*", 8, 4, (a, i, r, o) => Put(r, o, Q(a, i) * Q(a, i + 4)));
            Add("Quaternion.*Vector3", 7, 3, (a, i, r, o) => Put(r, o, Q(a, i) * V3(a, i + 4)));
            Add("Quaternion.Inverse", 4, 4, (a, i, r, o) => Put(r, o, Quaternion.Inverse(Q(a, i))));
            Add("Quaternion.Lerp", 9, 4, (a, i, r, o) => Put(r, o, Quaternion.Lerp(Q(a, i), Q(a, i + 4), a[i + 8])));
            Add("Quaternion.AngleAxis", 4, 4, (a, i, r, o) => Put(r, o, Quaternion.AngleAxis(a[i], V3(a, i + 1))));
            Add("Quaternion.FromToRotation", 6, 4, (a, i, r, o) => Put(r, o, Quaternion.FromToRotation(V3(a, i), V3(a, i + 3))));
            Add("Quaternion.LookRotation", 6, 4, (a, i, r, o) => Put(r, o, Quaternion.LookRotation(V3(a, i), V3(a, i + 3))));
            Add("Quaternion.Euler", 3, 4, (a, i, r, o) => Put(r, o, Quaternion.Euler(a[i], a[i + 1], a[i + 2])));
            Add("Quaternion.eulerAngles", 4, 3, (a, i, r, o) => Put(r, o, Q(a, i).eulerAngles));
            // Mathf
            Add("Mathf.Sin", 1, 1, (a, i, r, o) => r[o] = Mathf.Sin(a[i]));
            Add("Mathf.Cos", 1, 1, (a, i, r, o) => r[o] = Mathf.Cos(a[i]));
            Add("Mathf.Acos", 1, 1, (a, i, r, o) => r[o] = Mathf.Acos(a[i]));
            Add("Mathf.Sqrt", 1, 1, (a, i, r, o) => r[o] = Mathf.Sqrt(a[i]));
            Add("Mathf.Pow", 2, 1, (a, i, r, o) => r[o] = Mathf.Pow(a[i], a[i + 1]));
            Add("Mathf.Log", 2, 1, (a, i, r, o) => r[o] = Mathf.Log(a[i], a[i + 1]));
            Add("Mathf.Abs", 1, 1, (a, i, r, o) => r[o] = Mathf.Abs(a[i]));
            Add("Mathf.Min", 2, 1, (a, i, r, o) => r[o] = Mathf.Min(a[i], a[i + 1]));
            Add("Mathf.Max", 2, 1, (a, i, r, o) => r[o] = Mathf.Max(a[i], a[i + 1]));
            Add("Mathf.Floor", 1, 1, (a, i, r, o) => r[o] = Mathf.Floor(a[i]));
            Add("Mathf.Round", 1, 1, (a, i, r, o) => r[o] = Mathf.Round(a[i]));
            Add("Mathf.CeilToInt", 1, 1, (a, i, r, o) => r[o] = FromInt(Mathf.CeilToInt(a[i])));
            Add("Mathf.FloorToInt", 1, 1, (a, i, r, o) => r[o] = FromInt(Mathf.FloorToInt(a[i])));
            Add("Mathf.RoundToInt", 1, 1, (a, i, r, o) => r[o] = FromInt(Mathf.RoundToInt(a[i])));
            Add("Mathf.Sign", 1, 1, (a, i, r, o) => r[o] = Mathf.Sign(a[i]));
            Add("Mathf.Clamp", 3, 1, (a, i, r, o) => r[o] = Mathf.Clamp(a[i], a[i + 1], a[i + 2]));
            Add("Mathf.Clamp01", 1, 1, (a, i, r, o) => r[o] = Mathf.Clamp01(a[i]));
            Add("Mathf.Lerp", 3, 1, (a, i, r, o) => r[o] = Mathf.Lerp(a[i], a[i + 1], a[i + 2]));
            Add("Mathf.MoveTowards", 3, 1, (a, i, r, o) => r[o] = Mathf.MoveTowards(a[i], a[i + 1], a[i + 2]));
            Add("Mathf.Approximately", 2, 1, (a, i, r, o) => r[o] = FromBool(Mathf.Approximately(a[i], a[i + 1])));
            Add("Mathf.Repeat", 2, 1, (a, i, r, o) => r[o] = Mathf.Repeat(a[i], a[i + 1]));
            Add("Mathf.PingPong", 2, 1, (a, i, r, o) => r[o] = Mathf.PingPong(a[i], a[i + 1]));
            Add("Mathf.InverseLerp", 3, 1, (a, i, r, o) => r[o] = Mathf.InverseLerp(a[i], a[i + 1], a[i + 2]));
            // Matrix4x4
            Add("Matrix4x4.*", 32, 16, (a, i, r, o) => Put(r, o, M(a, i) * M(a, i + 16)));
            Add("Matrix4x4.MultiplyPoint", 19, 3, (a, i, r, o) => Put(r, o, M(a, i).MultiplyPoint(V3(a, i + 16))));
            Add("Matrix4x4.MultiplyVector", 19, 3, (a, i, r, o) => Put(r, o, M(a, i).MultiplyVector(V3(a, i + 16))));
            Add("Matrix4x4.TRS", 10, 16, (a, i, r, o) => Put(r, o, Matrix4x4.TRS(V3(a, i), Q(a, i + 3), V3(a, i + 7))));
            Add("Matrix4x4.hash", 16, 1, (a, i, r, o) => r[o] = FromInt(M(a, i).GetHashCode()));
            // Colours
            Add("Color.+", 8, 4, (a, i, r, o) => Put(r, o, C(a, i) + C(a, i + 4)));
            Add("Color.*", 5, 4, (a, i, r, o) => Put(r, o, C(a, i) * a[i + 4]));
            Add("Color.Lerp", 9, 4, (a, i, r, o) => Put(r, o, Color.Lerp(C(a, i), C(a, i + 4), a[i + 8])));
            Add("Color32", 4, 1, (a, i, r, o) =>
            {
                Color32 c = C(a, i);
                r[o] = FromInt(c.r | (c.g << 8) | (c.b << 16) | (c.a << 24));
            });
            // Rect, Bounds, Plane
            Add("Rect.Contains", 6, 1, (a, i, r, o) => r[o] = FromBool(R(a, i).Contains(V2(a, i + 4))));
            Add("Rect.xMin=", 5, 4, (a, i, r, o) =>
            {
                Rect x = R(a, i);
                x.xMin = a[i + 4];
                Put(r, o, x);
            });
            Add("Rect.center", 4, 2, (a, i, r, o) => Put(r, o, R(a, i).center));
            Add("Rect.hash", 4, 1, (a, i, r, o) => r[o] = FromInt(R(a, i).GetHashCode()));
            Add("Bounds.Encapsulate", 9, 6, (a, i, r, o) =>
            {
                Bounds b = new Bounds();
                b.center = V3(a, i);
                b.extents = V3(a, i + 3);
                b.Encapsulate(V3(a, i + 6));
                Put(r, o, b.center);
                Put(r, o + 3, b.extents);
            });
            Add("Plane", 6, 4, (a, i, r, o) =>
            {
                Plane p = new Plane(V3(a, i), V3(a, i + 3));
                Put(r, o, p.normal);
                r[o + 3] = p.distance;
            });
            Add("Plane.Raycast", 12, 2, (a, i, r, o) =>
            {
                float enter;
                bool hit = new Plane(V3(a, i), V3(a, i + 3)).Raycast(new Ray(V3(a, i + 6), V3(a, i + 9)), out enter);
                r[o] = FromBool(hit);
                r[o + 1] = enter;
            });
        }

        public static int InputCount(string name) { return members[name].inputs; }
        public static int OutputCount(string name) { return members[name].outputs; }

        public static string[] Names()
        {
            List<string> names = new List<string>(members.Keys);
            return names.ToArray();
        }

        // count records of InputCount(name) floats each, in order.
        public static float[] Evaluate(string name, float[] inputs, int count)
        {
            Entry e = members[name];
            float[] outputs = new float[count * e.outputs];
            for (int k = 0; k < count; ++k)
                e.member(inputs, k * e.inputs, outputs, k * e.outputs);
            return outputs;
        }
    }
}
