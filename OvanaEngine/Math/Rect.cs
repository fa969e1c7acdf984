using System.Runtime.InteropServices;

// Computed in double, rounded at each store: see Vector2.cs.
namespace OvanaEngine
{
    // x and y are the minimum corner; the maxima are derived, never stored.
    // Nothing normalises a negative width or height.
    [StructLayout(LayoutKind.Sequential)]
    public struct Rect
    {
        float m_XMin;
        float m_YMin;
        float m_Width;
        float m_Height;

        public Rect(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        public Rect(Rect source)
        {
            m_XMin = source.m_XMin;
            m_YMin = source.m_YMin;
            m_Width = source.m_Width;
            m_Height = source.m_Height;
        }

        public static Rect MinMaxRect(float left, float top, float right, float bottom)
        {
            return new Rect(left, top, (float)((double)right - (double)left), (float)((double)bottom - (double)top));
        }

        public float x { get { return m_XMin; } set { m_XMin = value; } }
        public float y { get { return m_YMin; } set { m_YMin = value; } }
        public float width { get { return m_Width; } set { m_Width = value; } }
        public float height { get { return m_Height; } set { m_Height = value; } }

        public Vector2 center
        {
            get
            {
                return new Vector2((float)((double)x + (double)m_Width / 2.0), (float)((double)y + (double)m_Height / 2.0));
            }
            set
            {
                m_XMin = (float)((double)value.x - (double)m_Width / 2.0);
                m_YMin = (float)((double)value.y - (double)m_Height / 2.0);
            }
        }

        // Moving a minimum edge keeps the opposite edge.
        public float xMin
        {
            get { return m_XMin; }
            set
            {
                float oldXMax = xMax;
                m_XMin = value;
                m_Width = (float)((double)oldXMax - (double)m_XMin);
            }
        }

        public float yMin
        {
            get { return m_YMin; }
            set
            {
                float oldYMax = yMax;
                m_YMin = value;
                m_Height = (float)((double)oldYMax - (double)m_YMin);
            }
        }

        public float xMax
        {
            get { return (float)((double)m_Width + (double)m_XMin); }
            set { m_Width = (float)((double)value - (double)m_XMin); }
        }

        public float yMax
        {
            get { return (float)((double)m_Height + (double)m_YMin); }
            set { m_Height = (float)((double)value - (double)m_YMin); }
        }

        // Minimum edges inside, maximum edges outside; NaN is outside.
        public bool Contains(Vector2 point)
        {
            return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
        }

        public bool Contains(Vector3 point)
        {
            return Contains((Vector2)point);
        }

        public override int GetHashCode()
        {
            return FloatBits.Hash(m_XMin) ^ (FloatBits.Hash(m_Width) << 2) ^ (FloatBits.Hash(m_YMin) >> 2) ^
                   (FloatBits.Hash(m_Height) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return m_XMin.Equals(r.m_XMin) && m_YMin.Equals(r.m_YMin) && m_Width.Equals(r.m_Width) &&
                   m_Height.Equals(r.m_Height);
        }

        public override string ToString()
        {
            return string.Format("(left:{0:F2}, top:{1:F2}, width:{2:F2}, height:{3:F2})",
                                 new object[] { m_XMin, m_YMin, m_Width, m_Height });
        }
    }
}
