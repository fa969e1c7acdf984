using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

// Products computed in double, rounded at each store (see Vector2.cs); the
// rotation constructions, interpolation, inversion and the radian Euler
// conversions are the engine's.
namespace OvanaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Quaternion
    {
        public float x;
        public float y;
        public float z;
        public float w;

        const float kDegreesToRadians = 0.017453292f;

        public Quaternion(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public static Quaternion identity { get { return new Quaternion(0f, 0f, 0f, 1f); } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis);

        public static Quaternion AngleAxis(float angle, Vector3 axis)
        {
            return INTERNAL_CALL_AngleAxis(angle, ref axis);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_FromToRotation(ref Vector3 fromDirection, ref Vector3 toDirection);

        public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            return INTERNAL_CALL_FromToRotation(ref fromDirection, ref toDirection);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 upwards);

        public static Quaternion LookRotation(Vector3 forward, Vector3 upwards)
        {
            return INTERNAL_CALL_LookRotation(ref forward, ref upwards);
        }

        public static Quaternion LookRotation(Vector3 forward)
        {
            Vector3 upwards = Vector3.up;
            return INTERNAL_CALL_LookRotation(ref forward, ref upwards);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Lerp(ref Quaternion from, ref Quaternion to, float t);

        // t is clamped by the engine.
        public static Quaternion Lerp(Quaternion from, Quaternion to, float t)
        {
            return INTERNAL_CALL_Lerp(ref from, ref to, t);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Inverse(ref Quaternion rotation);

        public static Quaternion Inverse(Quaternion rotation)
        {
            return INTERNAL_CALL_Inverse(ref rotation);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion rotation);

        static Vector3 Internal_ToEulerRad(Quaternion rotation)
        {
            return INTERNAL_CALL_Internal_ToEulerRad(ref rotation);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler);

        static Quaternion Internal_FromEulerRad(Vector3 euler)
        {
            return INTERNAL_CALL_Internal_FromEulerRad(ref euler);
        }

        public Vector3 eulerAngles
        {
            get { return Internal_ToEulerRad(this) * Vector3.kRadiansToDegrees; }
        }

        public static Quaternion Euler(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z) * kDegreesToRadians);
        }

        public static Quaternion Euler(Vector3 euler)
        {
            return Internal_FromEulerRad(euler * kDegreesToRadians);
        }

        public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
        {
            return new Quaternion(
                (float)((double)lhs.w * (double)rhs.x + (double)lhs.x * (double)rhs.w + (double)lhs.y * (double)rhs.z -
                        (double)lhs.z * (double)rhs.y),
                (float)((double)lhs.w * (double)rhs.y + (double)lhs.y * (double)rhs.w + (double)lhs.z * (double)rhs.x -
                        (double)lhs.x * (double)rhs.z),
                (float)((double)lhs.w * (double)rhs.z + (double)lhs.z * (double)rhs.w + (double)lhs.x * (double)rhs.y -
                        (double)lhs.y * (double)rhs.x),
                (float)((double)lhs.w * (double)rhs.w - (double)lhs.x * (double)rhs.x - (double)lhs.y * (double)rhs.y -
                        (double)lhs.z * (double)rhs.z));
        }

        // Assumes a unit quaternion; nothing normalises it.
        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float a = (float)((double)rotation.x * 2.0);
            float b = (float)((double)rotation.y * 2.0);
            float c = (float)((double)rotation.z * 2.0);
            float xx = (float)((double)rotation.x * (double)a);
            float yy = (float)((double)rotation.y * (double)b);
            float zz = (float)((double)rotation.z * (double)c);
            float xy = (float)((double)rotation.x * (double)b);
            float xz = (float)((double)rotation.x * (double)c);
            float yz = (float)((double)rotation.y * (double)c);
            float wx = (float)((double)rotation.w * (double)a);
            float wy = (float)((double)rotation.w * (double)b);
            float wz = (float)((double)rotation.w * (double)c);
            Vector3 result;
            result.x = (float)((1.0 - ((double)yy + (double)zz)) * (double)point.x + ((double)xy - (double)wz) * (double)point.y +
                               ((double)xz + (double)wy) * (double)point.z);
            result.y = (float)(((double)xy + (double)wz) * (double)point.x + (1.0 - ((double)xx + (double)zz)) * (double)point.y +
                               ((double)yz - (double)wx) * (double)point.z);
            result.z = (float)(((double)xz - (double)wy) * (double)point.x + ((double)yz + (double)wx) * (double)point.y +
                               (1.0 - ((double)xx + (double)yy)) * (double)point.z);
            return result;
        }

        public override string ToString()
        {
            return string.Format(Vector4.kFourComponentFormat, new object[] { x, y, z, w });
        }

        public override int GetHashCode()
        {
            return Vector4.HashOf(x, y, z, w);
        }

        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion q = (Quaternion)other;
            return x.Equals(q.x) && y.Equals(q.y) && z.Equals(q.z) && w.Equals(q.w);
        }
    }
}
