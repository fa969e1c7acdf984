using System.Runtime.InteropServices;

// Computed in double, rounded at each store: see Vector2.cs.
namespace OvanaEngine
{
    // No range is enforced: components keep values outside [0, 1].
    [StructLayout(LayoutKind.Sequential)]
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r, float g, float b, float a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        public Color(float r, float g, float b)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            a = 1f;
        }

        public static Color red { get { return new Color(1f, 0f, 0f, 1f); } }
        public static Color green { get { return new Color(0f, 1f, 0f, 1f); } }
        public static Color blue { get { return new Color(0f, 0f, 1f, 1f); } }
        public static Color white { get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color black { get { return new Color(0f, 0f, 0f, 1f); } }
        public static Color cyan { get { return new Color(0f, 1f, 1f, 1f); } }
        public static Color magenta { get { return new Color(1f, 0f, 1f, 1f); } }
        public static Color clear { get { return new Color(0f, 0f, 0f, 0f); } }

        public static Color Lerp(Color a, Color b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color((float)((double)a.r + ((double)b.r - (double)a.r) * (double)t),
                             (float)((double)a.g + ((double)b.g - (double)a.g) * (double)t),
                             (float)((double)a.b + ((double)b.b - (double)a.b) * (double)t),
                             (float)((double)a.a + ((double)b.a - (double)a.a) * (double)t));
        }

        public static Color operator +(Color a, Color b)
        {
            return new Color((float)((double)a.r + (double)b.r), (float)((double)a.g + (double)b.g),
                             (float)((double)a.b + (double)b.b), (float)((double)a.a + (double)b.a));
        }

        public static Color operator *(Color a, float d)
        {
            return new Color((float)((double)a.r * (double)d), (float)((double)a.g * (double)d),
                             (float)((double)a.b * (double)d), (float)((double)a.a * (double)d));
        }

        public static implicit operator Vector4(Color c)
        {
            return new Vector4(c.r, c.g, c.b, c.a);
        }

        public override int GetHashCode()
        {
            return ((Vector4)this).GetHashCode();
        }

        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color c = (Color)other;
            return r.Equals(c.r) && g.Equals(c.g) && b.Equals(c.b) && a.Equals(c.a);
        }

        public override string ToString()
        {
            return string.Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", new object[] { r, g, b, a });
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        // 255 times the clamped channel, truncated. The processor's conversion
        // would turn NaN into int.MinValue, whose low byte happens to be 0;
        // the channel saturates explicitly instead.
        static byte ToByte(float channel)
        {
            double scaled = 255.0 * (double)Mathf.Clamp01(channel);
            if (!(scaled > 0.0))
                return 0;
            return (byte)scaled;
        }

        public static implicit operator Color32(Color c)
        {
            return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        }

        public override string ToString()
        {
            return string.Format("RGBA({0}, {1}, {2}, {3})", new object[] { r, g, b, a });
        }
    }
}
