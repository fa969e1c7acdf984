using System.Globalization;
using OvanaEngine;

// Values rounded to four decimals for the probes' lines, -0 written as 0,
// so that float noise does not reach the expected texts.
public static class Rounding
{
    public static string Of(float f)
    {
        float r = Mathf.Round(f * 10000f) / 10000f;
        return (r == 0f ? 0f : r).ToString("R", CultureInfo.InvariantCulture);
    }

    public static string Of(Vector2 v)
    {
        return "(" + Of(v.x) + ", " + Of(v.y) + ")";
    }

    public static string Of(Vector3 v)
    {
        return "(" + Of(v.x) + ", " + Of(v.y) + ", " + Of(v.z) + ")";
    }
}
