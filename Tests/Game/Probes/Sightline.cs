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

    // Where a unit's body middle (its height above the feet, in the body's
    // own space) shows on the screen, in whole pixels with rows from the
    // top as the captures' run; false when it is off the screen or another
    // unit hides it.
    public static bool ShowsMiddle(Camera eye, Transform body, float height, out int x, out int row)
    {
        Vector3 middle = body.TransformPoint(new Vector3(0f, height, 0f));
        Vector3 point = eye.WorldToScreenPoint(middle);
        x = Mathf.RoundToInt(point.x);
        row = Mathf.RoundToInt(Screen.height - 1 - point.y);
        return point.z > 0f && point.x >= 0f && point.y >= 0f && point.x < Screen.width && point.y < Screen.height &&
               Sees(eye, body, middle);
    }
}
