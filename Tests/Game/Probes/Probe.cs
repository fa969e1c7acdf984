using System;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// What the player tests read of the game: "probe NAME=VALUE" lines, and
// case rows "case NAME=RESULT" (an exception as its type name), with floats
// in round-trip form and vectors as "(x, y, z, w)".
public static class Probe
{
    public static string Format(object value)
    {
        if (value is float)
            return ((float)value).ToString("R", CultureInfo.InvariantCulture);
        if (value is Vector4)
        {
            Vector4 v = (Vector4)value;
            return "(" + Format(v.x) + ", " + Format(v.y) + ", " + Format(v.z) + ", " + Format(v.w) + ")";
        }
        if (value is Vector3)
        {
            Vector3 v = (Vector3)value;
            return "(" + Format(v.x) + ", " + Format(v.y) + ", " + Format(v.z) + ")";
        }
        return value == null ? "null" : Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    public static void Log(string name, object value)
    {
        Debug.Log("probe " + name + "=" + Format(value));
    }

    public delegate object Case();

    // One case row; what the case throws is its result.
    public static void Row(string name, Case run)
    {
        string result;
        try { result = Format(run()); }
        catch (Exception e) { result = e.GetType().FullName; }
        Debug.Log("case " + name + "=" + result);
    }
}
