using System;
using OvanaEngine;

// The sums of a tossed unit's hop: away from a point behind the giant, as
// far as its speed carries it in its duration, along an eased line lifted
// by a sine arch.
public static class TossPlan
{
    // The point the unit is thrown away from: 5 behind the giant.
    public static readonly Vector3 ReferenceOffset = new Vector3(0f, 0f, -5f);
    public const float WeakFactor = 0.4f;
    public const float DegreesPerUnit = 0.0174533f;
    public const float YawLimit = 5f;

    static readonly Easing HopEasing = new Easing(new Vector2(0.4f, 0.9f), new Vector2(0.5f, 0.9f));

    // Horizontal and of length 1, turned by the small yaw (in degrees); a
    // unit exactly at the reference point has no way away from it and hops
    // in place (zero).
    public static Vector3 Direction(Vector3 unit, Vector3 giant, float yaw)
    {
        Vector3 away = unit - (giant + ReferenceOffset);
        away.y = 0f;
        float length = away.magnitude;
        if (length == 0f)
            return Vector3.zero;
        // Turned as a direction (about the origin, as Quaternion.Euler (0,
        // yaw, 0) turns it), so it stays horizontal and of length 1.
        Vector3 unitAway = away / length;
        double radians = yaw * Math.PI / 180.0;
        float cos = (float)Math.Cos(radians);
        float sin = (float)Math.Sin(radians);
        return new Vector3(unitAway.x * cos + unitAway.z * sin, 0f, unitAway.z * cos - unitAway.x * sin);
    }

    // The yaw of a random r in [-5, 5]: r x 0.0174533 degrees.
    public static float Yaw(float r)
    {
        return r * DegreesPerUnit;
    }

    public static Vector3 Displacement(Vector3 direction, float duration, float speed)
    {
        return direction * (duration * speed);
    }

    // The unit's place at a progress of the hop.
    public static Vector3 PositionAt(Vector3 start, Vector3 end, float height, float progress)
    {
        float eased = HopEasing.Evaluate(progress);
        return Vector3.Lerp(start, end, eased) + Vector3.up * ((float)Math.Sin(progress * Math.PI) * height);
    }

    // The axis of the transform as the enumeration names it.
    public static Vector3 Axis(Transform transform, AlignAxis axis)
    {
        switch (axis)
        {
            case AlignAxis.Forward: return transform.forward;
            case AlignAxis.Right: return transform.right;
            default: return transform.up;
        }
    }

    public static void SetAxis(Transform transform, AlignAxis axis, Vector3 value)
    {
        switch (axis)
        {
            case AlignAxis.Forward: transform.forward = value; break;
            case AlignAxis.Right: transform.right = value; break;
            default: transform.up = value; break;
        }
    }
}
