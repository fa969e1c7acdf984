using System.Runtime.InteropServices;

// Every member widens its single operands to double, computes in double and
// rounds once to single where a value is stored, passed or returned. The
// casts are written out: left alone, the JIT computes floats in single
// precision and the results would differ in the last bit.
namespace OvanaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector2
    {
        public float x;
        public float y;

        // One unit in the last place below the single nearest to 1e-10.
        internal const float kApproximateSqrDistance = 9.99999944e-11f;

        public Vector2(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public static Vector2 zero { get { return new Vector2(0f, 0f); } }

        public static Vector2 Lerp(Vector2 a, Vector2 b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector2((float)((double)a.x + ((double)b.x - (double)a.x) * (double)t),
                               (float)((double)a.y + ((double)b.y - (double)a.y) * (double)t));
        }

        public static float Dot(Vector2 lhs, Vector2 rhs)
        {
            return (float)((double)lhs.x * (double)rhs.x + (double)lhs.y * (double)rhs.y);
        }

        public float magnitude
        {
            get { return Mathf.Sqrt((float)((double)x * (double)x + (double)y * (double)y)); }
        }

        public float sqrMagnitude
        {
            get { return (float)((double)x * (double)x + (double)y * (double)y); }
        }

        public static float SqrMagnitude(Vector2 a)
        {
            return (float)((double)a.x * (double)a.x + (double)a.y * (double)a.y);
        }

        public static Vector2 operator +(Vector2 a, Vector2 b)
        {
            return new Vector2((float)((double)a.x + (double)b.x), (float)((double)a.y + (double)b.y));
        }

        public static Vector2 operator -(Vector2 a, Vector2 b)
        {
            return new Vector2((float)((double)a.x - (double)b.x), (float)((double)a.y - (double)b.y));
        }

        public static Vector2 operator -(Vector2 a)
        {
            return new Vector2(-a.x, -a.y);
        }

        public static Vector2 operator *(Vector2 a, float d)
        {
            return new Vector2((float)((double)a.x * (double)d), (float)((double)a.y * (double)d));
        }

        public static Vector2 operator /(Vector2 a, float d)
        {
            return new Vector2((float)((double)a.x / (double)d), (float)((double)a.y / (double)d));
        }

        // Closer than about 1e-5. Both comparisons are false for a vector
        // holding NaN.
        public static bool operator ==(Vector2 lhs, Vector2 rhs)
        {
            return (double)SqrMagnitude(lhs - rhs) < (double)kApproximateSqrDistance;
        }

        public static bool operator !=(Vector2 lhs, Vector2 rhs)
        {
            return (double)SqrMagnitude(lhs - rhs) >= (double)kApproximateSqrDistance;
        }

        public static implicit operator Vector2(Vector3 v)
        {
            return new Vector2(v.x, v.y);
        }

        public static implicit operator Vector3(Vector2 v)
        {
            return new Vector3(v.x, v.y, 0f);
        }

        public override string ToString()
        {
            return string.Format("({0:F1}, {1:F1})", x, y);
        }

        public override int GetHashCode()
        {
            return FloatBits.Hash(x) ^ (FloatBits.Hash(y) << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return x.Equals(v.x) && y.Equals(v.y);
        }
    }
}
