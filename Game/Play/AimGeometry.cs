using OvanaEngine;

// The aiming's geometry on the horizontal plane through the giant's body.
public static class AimGeometry
{
    // AimController.side: 1 when the direction lies left of the body, 2 when
    // right; straight ahead (a dot product of exactly 0) counts as right.
    public const int Left = 1;
    public const int Right = 2;

    public static int SideOf(Vector3 bodyRight, Vector3 direction)
    {
        return Vector3.Dot(bodyRight, direction) < 0f ? Left : Right;
    }

    // Where the ray meets the horizontal plane through the point, whatever
    // the raycast answers: a parallel ray gives its origin (distance 0), a
    // plane behind the origin a point behind it.
    public static Vector3 GroundPoint(Ray ray, Vector3 planePoint)
    {
        Plane ground = new Plane(Vector3.up, planePoint);
        float distance = float.PositiveInfinity;
        ground.Raycast(ray, out distance);
        return ray.origin + ray.direction * distance;
    }

    // The ground point a steering touch aims at; false when the ray misses
    // the plane (parallel, or pointing away from it).
    public static bool TryGroundHit(Ray ray, Vector3 planePoint, out Vector3 point)
    {
        Plane ground = new Plane(Vector3.up, planePoint);
        float distance;
        if (ground.Raycast(ray, out distance))
        {
            point = ray.origin + ray.direction * distance;
            return true;
        }
        point = planePoint;
        return false;
    }
}
