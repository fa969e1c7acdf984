using System.Runtime.InteropServices;

// Computed in double, rounded at each store: see Vector2.cs.
namespace OvanaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector4
    {
        public float x;
        public float y;
        public float z;
        public float w;

        // Shared with Quaternion.
        internal const string kFourComponentFormat = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";

        public Vector4(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public static Vector4 operator *(Vector4 a, float d)
        {
            return new Vector4((float)((double)a.x * (double)d), (float)((double)a.y * (double)d),
                               (float)((double)a.z * (double)d), (float)((double)a.w * (double)d));
        }

        public override string ToString()
        {
            return string.Format(kFourComponentFormat, new object[] { x, y, z, w });
        }

        internal static int HashOf(float x, float y, float z, float w)
        {
            return FloatBits.Hash(x) ^ (FloatBits.Hash(y) << 2) ^ (FloatBits.Hash(z) >> 2) ^ (FloatBits.Hash(w) >> 1);
        }

        public override int GetHashCode()
        {
            return HashOf(x, y, z, w);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector4))
                return false;
            Vector4 v = (Vector4)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z) && w.Equals(v.w);
        }
    }
}
