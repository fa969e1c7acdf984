using OvanaEngine;

// Level code with no caller in the game: a point as a fraction of a box,
// per component.
public static class BoundsPointNormalizer
{
    public static Vector3 Normalize(Vector3 point, Bounds bounds)
    {
        return GeometryUtil.NormalizedInBounds(point, bounds);
    }
}
