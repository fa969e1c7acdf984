using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

// Computed in double, rounded at each store (see Vector2.cs); TRS is the
// engine's.
namespace OvanaEngine
{
    // Column by column: element (row r, column c) is field r + 4c.
    [StructLayout(LayoutKind.Sequential)]
    public struct Matrix4x4
    {
        public float m00;
        public float m10;
        public float m20;
        public float m30;
        public float m01;
        public float m11;
        public float m21;
        public float m31;
        public float m02;
        public float m12;
        public float m22;
        public float m32;
        public float m03;
        public float m13;
        public float m23;
        public float m33;

        const string kInvalidIndex = "Invalid matrix index!";

        public float this[int row, int column]
        {
            get { return this[row + column * 4]; }
            set { this[row + column * 4] = value; }
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return m00;
                    case 1: return m10;
                    case 2: return m20;
                    case 3: return m30;
                    case 4: return m01;
                    case 5: return m11;
                    case 6: return m21;
                    case 7: return m31;
                    case 8: return m02;
                    case 9: return m12;
                    case 10: return m22;
                    case 11: return m32;
                    case 12: return m03;
                    case 13: return m13;
                    case 14: return m23;
                    case 15: return m33;
                    default: throw new IndexOutOfRangeException(kInvalidIndex);
                }
            }
            set
            {
                switch (index)
                {
                    case 0: m00 = value; break;
                    case 1: m10 = value; break;
                    case 2: m20 = value; break;
                    case 3: m30 = value; break;
                    case 4: m01 = value; break;
                    case 5: m11 = value; break;
                    case 6: m21 = value; break;
                    case 7: m31 = value; break;
                    case 8: m02 = value; break;
                    case 9: m12 = value; break;
                    case 10: m22 = value; break;
                    case 11: m32 = value; break;
                    case 12: m03 = value; break;
                    case 13: m13 = value; break;
                    case 14: m23 = value; break;
                    case 15: m33 = value; break;
                    default: throw new IndexOutOfRangeException(kInvalidIndex);
                }
            }
        }

        public Vector4 GetColumn(int i)
        {
            return new Vector4(this[0, i], this[1, i], this[2, i], this[3, i]);
        }

        public void SetRow(int i, Vector4 v)
        {
            this[i, 0] = v.x;
            this[i, 1] = v.y;
            this[i, 2] = v.z;
            this[i, 3] = v.w;
        }

        // The full projective transform: no special case for a zero w.
        public Vector3 MultiplyPoint(Vector3 v)
        {
            Vector3 result;
            result.x = (float)((double)m00 * (double)v.x + (double)m01 * (double)v.y + (double)m02 * (double)v.z + (double)m03);
            result.y = (float)((double)m10 * (double)v.x + (double)m11 * (double)v.y + (double)m12 * (double)v.z + (double)m13);
            result.z = (float)((double)m20 * (double)v.x + (double)m21 * (double)v.y + (double)m22 * (double)v.z + (double)m23);
            float s = (float)((double)m30 * (double)v.x + (double)m31 * (double)v.y + (double)m32 * (double)v.z + (double)m33);
            float w = (float)(1.0 / (double)s);
            result.x = (float)((double)result.x * (double)w);
            result.y = (float)((double)result.y * (double)w);
            result.z = (float)((double)result.z * (double)w);
            return result;
        }

        public Vector3 MultiplyVector(Vector3 v)
        {
            Vector3 result;
            result.x = (float)((double)m00 * (double)v.x + (double)m01 * (double)v.y + (double)m02 * (double)v.z);
            result.y = (float)((double)m10 * (double)v.x + (double)m11 * (double)v.y + (double)m12 * (double)v.z);
            result.z = (float)((double)m20 * (double)v.x + (double)m21 * (double)v.y + (double)m22 * (double)v.z);
            return result;
        }

        public static Matrix4x4 identity
        {
            get
            {
                Matrix4x4 m = new Matrix4x4();
                m.m00 = 1f;
                m.m11 = 1f;
                m.m22 = 1f;
                m.m33 = 1f;
                return m;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Matrix4x4 INTERNAL_CALL_TRS(ref Vector3 pos, ref Quaternion q, ref Vector3 s);

        public static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s)
        {
            return INTERNAL_CALL_TRS(ref pos, ref q, ref s);
        }

        // One row of lhs times one column of rhs, summed in that order.
        static float RowTimesColumn(float l0, float l1, float l2, float l3, float r0, float r1, float r2, float r3)
        {
            return (float)((double)l0 * (double)r0 + (double)l1 * (double)r1 + (double)l2 * (double)r2 + (double)l3 * (double)r3);
        }

        public static Matrix4x4 operator *(Matrix4x4 lhs, Matrix4x4 rhs)
        {
            Matrix4x4 m;
            m.m00 = RowTimesColumn(lhs.m00, lhs.m01, lhs.m02, lhs.m03, rhs.m00, rhs.m10, rhs.m20, rhs.m30);
            m.m10 = RowTimesColumn(lhs.m10, lhs.m11, lhs.m12, lhs.m13, rhs.m00, rhs.m10, rhs.m20, rhs.m30);
            m.m20 = RowTimesColumn(lhs.m20, lhs.m21, lhs.m22, lhs.m23, rhs.m00, rhs.m10, rhs.m20, rhs.m30);
            m.m30 = RowTimesColumn(lhs.m30, lhs.m31, lhs.m32, lhs.m33, rhs.m00, rhs.m10, rhs.m20, rhs.m30);
            m.m01 = RowTimesColumn(lhs.m00, lhs.m01, lhs.m02, lhs.m03, rhs.m01, rhs.m11, rhs.m21, rhs.m31);
            m.m11 = RowTimesColumn(lhs.m10, lhs.m11, lhs.m12, lhs.m13, rhs.m01, rhs.m11, rhs.m21, rhs.m31);
            m.m21 = RowTimesColumn(lhs.m20, lhs.m21, lhs.m22, lhs.m23, rhs.m01, rhs.m11, rhs.m21, rhs.m31);
            m.m31 = RowTimesColumn(lhs.m30, lhs.m31, lhs.m32, lhs.m33, rhs.m01, rhs.m11, rhs.m21, rhs.m31);
            m.m02 = RowTimesColumn(lhs.m00, lhs.m01, lhs.m02, lhs.m03, rhs.m02, rhs.m12, rhs.m22, rhs.m32);
            m.m12 = RowTimesColumn(lhs.m10, lhs.m11, lhs.m12, lhs.m13, rhs.m02, rhs.m12, rhs.m22, rhs.m32);
            m.m22 = RowTimesColumn(lhs.m20, lhs.m21, lhs.m22, lhs.m23, rhs.m02, rhs.m12, rhs.m22, rhs.m32);
            m.m32 = RowTimesColumn(lhs.m30, lhs.m31, lhs.m32, lhs.m33, rhs.m02, rhs.m12, rhs.m22, rhs.m32);
            m.m03 = RowTimesColumn(lhs.m00, lhs.m01, lhs.m02, lhs.m03, rhs.m03, rhs.m13, rhs.m23, rhs.m33);
            m.m13 = RowTimesColumn(lhs.m10, lhs.m11, lhs.m12, lhs.m13, rhs.m03, rhs.m13, rhs.m23, rhs.m33);
            m.m23 = RowTimesColumn(lhs.m20, lhs.m21, lhs.m22, lhs.m23, rhs.m03, rhs.m13, rhs.m23, rhs.m33);
            m.m33 = RowTimesColumn(lhs.m30, lhs.m31, lhs.m32, lhs.m33, rhs.m03, rhs.m13, rhs.m23, rhs.m33);
            return m;
        }

        public override int GetHashCode()
        {
            return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^
                   (GetColumn(3).GetHashCode() >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Matrix4x4))
                return false;
            Matrix4x4 m = (Matrix4x4)other;
            return GetColumn(0).Equals(m.GetColumn(0)) && GetColumn(1).Equals(m.GetColumn(1)) &&
                   GetColumn(2).Equals(m.GetColumn(2)) && GetColumn(3).Equals(m.GetColumn(3));
        }

        // Row by row, not in storage order.
        public override string ToString()
        {
            return string.Format("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n" +
                                 "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                                 new object[] { m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33 });
        }
    }
}
