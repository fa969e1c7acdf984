using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

// Computed in double, rounded at each store: see Vector2.cs.
namespace OvanaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector3
    {
        public float x;
        public float y;
        public float z;

        // Shorter vectors normalise to zero (bits 0x3727C5AC).
        internal const float kNormalizeEpsilon = 1e-05f;
        internal const float kRadiansToDegrees = 57.29578f;

        public Vector3(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }

        public static Vector3 zero { get { return new Vector3(0f, 0f, 0f); } }
        public static Vector3 one { get { return new Vector3(1f, 1f, 1f); } }
        public static Vector3 forward { get { return new Vector3(0f, 0f, 1f); } }
        public static Vector3 back { get { return new Vector3(0f, 0f, -1f); } }
        public static Vector3 up { get { return new Vector3(0f, 1f, 0f); } }
        public static Vector3 down { get { return new Vector3(0f, -1f, 0f); } }
        public static Vector3 left { get { return new Vector3(-1f, 0f, 0f); } }
        public static Vector3 right { get { return new Vector3(1f, 0f, 0f); } }

        public static Vector3 Lerp(Vector3 from, Vector3 to, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector3((float)((double)from.x + ((double)to.x - (double)from.x) * (double)t),
                               (float)((double)from.y + ((double)to.y - (double)from.y) * (double)t),
                               (float)((double)from.z + ((double)to.z - (double)from.z) * (double)t));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 INTERNAL_CALL_Slerp(ref Vector3 from, ref Vector3 to, float t);

        public static Vector3 Slerp(Vector3 from, Vector3 to, float t)
        {
            return INTERNAL_CALL_Slerp(ref from, ref to, t);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 INTERNAL_CALL_RotateTowards(ref Vector3 current, ref Vector3 target, float maxRadiansDelta,
                                                          float maxMagnitudeDelta);

        public static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                            float maxMagnitudeDelta)
        {
            return INTERNAL_CALL_RotateTowards(ref current, ref target, maxRadiansDelta, maxMagnitudeDelta);
        }

        public static Vector3 Scale(Vector3 a, Vector3 b)
        {
            return new Vector3((float)((double)a.x * (double)b.x), (float)((double)a.y * (double)b.y),
                               (float)((double)a.z * (double)b.z));
        }

        public static Vector3 Cross(Vector3 lhs, Vector3 rhs)
        {
            return new Vector3((float)((double)lhs.y * (double)rhs.z - (double)lhs.z * (double)rhs.y),
                               (float)((double)lhs.z * (double)rhs.x - (double)lhs.x * (double)rhs.z),
                               (float)((double)lhs.x * (double)rhs.y - (double)lhs.y * (double)rhs.x));
        }

        public static float Dot(Vector3 lhs, Vector3 rhs)
        {
            return (float)((double)lhs.x * (double)rhs.x + (double)lhs.y * (double)rhs.y + (double)lhs.z * (double)rhs.z);
        }

        // Scaled by the dot product first, then divided: two roundings.
        public static Vector3 Project(Vector3 vector, Vector3 onNormal)
        {
            float n = Dot(onNormal, onNormal);
            if ((double)n < (double)1.17549435e-38f)
                return zero;
            return onNormal * Dot(vector, onNormal) / n;
        }

        // Degrees in [0, 180]; a zero vector on either side gives 90.
        public static float Angle(Vector3 from, Vector3 to)
        {
            return (float)((double)Mathf.Acos(Mathf.Clamp(Dot(from.normalized, to.normalized), -1f, 1f)) *
                           (double)kRadiansToDegrees);
        }

        public static float Magnitude(Vector3 a)
        {
            return Mathf.Sqrt((float)((double)a.x * (double)a.x + (double)a.y * (double)a.y + (double)a.z * (double)a.z));
        }

        public float magnitude
        {
            get { return Magnitude(this); }
        }

        public static float SqrMagnitude(Vector3 a)
        {
            return (float)((double)a.x * (double)a.x + (double)a.y * (double)a.y + (double)a.z * (double)a.z);
        }

        public float sqrMagnitude
        {
            get { return SqrMagnitude(this); }
        }

        // Zero when the length is at most 1e-5 or NaN.
        public static Vector3 Normalize(Vector3 value)
        {
            float m = Magnitude(value);
            if ((double)m > (double)kNormalizeEpsilon)
                return value / m;
            return zero;
        }

        public void Normalize()
        {
            this = Normalize(this);
        }

        public Vector3 normalized
        {
            get { return Normalize(this); }
        }

        public static Vector3 Min(Vector3 lhs, Vector3 rhs)
        {
            return new Vector3(Mathf.Min(lhs.x, rhs.x), Mathf.Min(lhs.y, rhs.y), Mathf.Min(lhs.z, rhs.z));
        }

        public static Vector3 Max(Vector3 lhs, Vector3 rhs)
        {
            return new Vector3(Mathf.Max(lhs.x, rhs.x), Mathf.Max(lhs.y, rhs.y), Mathf.Max(lhs.z, rhs.z));
        }

        public static Vector3 operator +(Vector3 a, Vector3 b)
        {
            return new Vector3((float)((double)a.x + (double)b.x), (float)((double)a.y + (double)b.y),
                               (float)((double)a.z + (double)b.z));
        }

        public static Vector3 operator -(Vector3 a, Vector3 b)
        {
            return new Vector3((float)((double)a.x - (double)b.x), (float)((double)a.y - (double)b.y),
                               (float)((double)a.z - (double)b.z));
        }

        public static Vector3 operator -(Vector3 a)
        {
            return new Vector3(-a.x, -a.y, -a.z);
        }

        public static Vector3 operator *(Vector3 a, float d)
        {
            return new Vector3((float)((double)a.x * (double)d), (float)((double)a.y * (double)d),
                               (float)((double)a.z * (double)d));
        }

        public static Vector3 operator *(float d, Vector3 a)
        {
            return new Vector3((float)((double)a.x * (double)d), (float)((double)a.y * (double)d),
                               (float)((double)a.z * (double)d));
        }

        public static Vector3 operator /(Vector3 a, float d)
        {
            return new Vector3((float)((double)a.x / (double)d), (float)((double)a.y / (double)d),
                               (float)((double)a.z / (double)d));
        }

        // Both comparisons are false for a vector holding NaN.
        public static bool operator ==(Vector3 lhs, Vector3 rhs)
        {
            return (double)SqrMagnitude(lhs - rhs) < (double)Vector2.kApproximateSqrDistance;
        }

        public static bool operator !=(Vector3 lhs, Vector3 rhs)
        {
            return (double)SqrMagnitude(lhs - rhs) >= (double)Vector2.kApproximateSqrDistance;
        }

        public override string ToString()
        {
            return string.Format("({0:F1}, {1:F1}, {2:F1})", x, y, z);
        }

        public override int GetHashCode()
        {
            return FloatBits.Hash(x) ^ (FloatBits.Hash(y) << 2) ^ (FloatBits.Hash(z) >> 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector3))
                return false;
            Vector3 v = (Vector3)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z);
        }
    }
}
