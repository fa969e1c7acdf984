using OvanaEngine;

// Whether the camera sees a point of a unit's body: the first collider of
// the units' layer (peasants, houses, carts, fences) that a ray from the
// camera to the point meets is the body's own. The giant's colliders are
// triggers in a layer of their own, so the giant hides nothing here.
public static class Sightline
{
    public static bool Sees(Camera eye, Transform body, Vector3 point)
    {
        Vector3 from = eye.transform.position;
        Vector3 toPoint = point - from;
        int units = 1 << LayerMask.NameToLayer(GameConstants.Layers.Units);
        RaycastHit hit;
        if (!Physics.Raycast(from, toPoint.normalized, out hit, toPoint.magnitude + 1f, units))
            return false;
        return hit.collider.transform == body || hit.collider.transform.IsChildOf(body);
    }
}
