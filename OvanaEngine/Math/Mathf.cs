using System;

// Single-precision scalar functions: parameters and results are singles,
// the arithmetic between them double (see Vector2.cs).
namespace OvanaEngine
{
    public struct Mathf
    {
        // 1e-06 (bits 0x358637BD) and eight times the smallest normal single
        // (bits 0x02000000).
        const float kApproximatelyRelative = 1e-06f;
        const float kApproximatelyFloor = 9.403955e-38f;

        public static float Sin(float f) { return (float)Math.Sin((double)f); }
        public static float Cos(float f) { return (float)Math.Cos((double)f); }
        public static float Acos(float f) { return (float)Math.Acos((double)f); }
        public static float Sqrt(float f) { return (float)Math.Sqrt((double)f); }
        public static float Pow(float f, float p) { return (float)Math.Pow((double)f, (double)p); }
        public static float Log(float f, float p) { return (float)Math.Log((double)f, (double)p); }

        // -0 stays -0 and NaN stays NaN.
        public static float Abs(float f) { return f < 0f ? -f : f; }
        // Overflows for int.MinValue, as the class library does.
        public static int Abs(int value) { return Math.Abs(value); }

        // NaN in a loses, NaN in b wins.
        public static float Min(float a, float b) { return a < b ? a : b; }
        public static float Max(float a, float b) { return a > b ? a : b; }
        public static int Min(int a, int b) { return a < b ? a : b; }
        public static int Max(int a, int b) { return a > b ? a : b; }

        public static float Floor(float f) { return (float)Math.Floor((double)f); }
        // Ties go to the even neighbour.
        public static float Round(float f) { return (float)Math.Round((double)f); }

        // The processor's truncating conversion turns NaN and values beyond the
        // 32-bit range into int.MinValue; these saturate instead: the nearest
        // limit, and 0 for NaN.
        internal static int SaturateToInt(double integral)
        {
            if (double.IsNaN(integral))
                return 0;
            if (integral >= 2147483647.0)
                return int.MaxValue;
            if (integral <= -2147483648.0)
                return int.MinValue;
            return (int)integral;
        }

        public static int CeilToInt(float f) { return SaturateToInt(Math.Ceiling((double)f)); }
        public static int FloorToInt(float f) { return SaturateToInt(Math.Floor((double)f)); }
        public static int RoundToInt(float f) { return SaturateToInt(Math.Round((double)f)); }

        // 1 for +0 and -0; NaN gives -1.
        public static float Sign(float f) { return f >= 0f ? 1f : -1f; }

        // NaN passes through.
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0f)
                return 0f;
            if (value > 1f)
                return 1f;
            return value;
        }

        public static float Lerp(float a, float b, float t)
        {
            return (float)((double)a + ((double)b - (double)a) * (double)Clamp01(t));
        }

        // A negative maxDelta moves away from the target.
        public static float MoveTowards(float current, float target, float maxDelta)
        {
            if (Abs((float)((double)target - (double)current)) <= maxDelta)
                return target;
            return (float)((double)current + (double)Sign((float)((double)target - (double)current)) * (double)maxDelta);
        }

        public static bool Approximately(float a, float b)
        {
            return Abs((float)((double)b - (double)a)) <
                   Max((float)((double)kApproximatelyRelative * (double)Max(Abs(a), Abs(b))), kApproximatelyFloor);
        }

        public static float Repeat(float t, float length)
        {
            return (float)((double)t - (double)Floor((float)((double)t / (double)length)) * (double)length);
        }

        public static float PingPong(float t, float length)
        {
            t = Repeat(t, (float)((double)length * 2.0));
            return (float)((double)length - (double)Abs((float)((double)t - (double)length)));
        }

        // 0 when from equals to or either bound is NaN. Rising, value - from
        // is stored before the division; falling, the formula is one expression.
        public static float InverseLerp(float from, float to, float value)
        {
            if (from < to)
            {
                if (value < from)
                    return 0f;
                if (value > to)
                    return 1f;
                return (float)((double)(float)((double)value - (double)from) / ((double)to - (double)from));
            }
            if (from > to)
            {
                if (value < to)
                    return 1f;
                if (value > from)
                    return 0f;
                return (float)(1.0 - ((double)value - (double)to) / ((double)from - (double)to));
            }
            return 0f;
        }
    }
}
