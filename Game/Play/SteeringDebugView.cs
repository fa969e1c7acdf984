using OvanaEngine;

// The editor's view of the giant's steering: the ground point straight
// below the pointer at the screen's bottom edge, that point in the body's
// frame, and the sideways offset it asks for, held to the mover's default
// bound of 10 either side.
public class SteeringDebugView : MonoBehaviour
{
    const float OffsetBound = 10f;
    const float PathOuterRadius = 5f;
    const float PathInnerRadius = 1f;
    const float OffsetRadius = 3f;

    public GiantMover giantMover;
    // Holds the giant's body.
    public GiantCombat giantCombat;
    // Its camera casts the pointer's ray.
    public AimController aimController;
    public Vector3 steerPoint;
    public Vector3 steerLocal;
    public Vector3 steerOffset;

    void Update()
    {
        Transform body = giantCombat.body;
        Vector3 pointer = Input.mousePosition;
        Ray ray = aimController.AimCamera.ViewportPointToRay(new Vector3(pointer.x / Screen.width, 0f, 0f));
        Plane ground = new Plane(Vector3.up, body.position);
        float distance = float.PositiveInfinity;
        ground.Raycast(ray, out distance);
        steerPoint = ray.origin + ray.direction * distance;
        steerLocal = body.InverseTransformPoint(steerPoint);
        steerOffset = new Vector3(Mathf.Clamp(steerLocal.x, -OffsetBound, OffsetBound), 0f, 0f);
    }

    void OnDrawGizmos()
    {
        GizmoLines.setColor(Color.magenta);
        GizmoDraw.DrawCircle(giantMover.PathPosition, PathOuterRadius);
        GizmoDraw.DrawCircle(giantMover.PathPosition, PathInnerRadius);
        GizmoLines.setColor(Color.cyan);
        GizmoDraw.DrawCircle(giantCombat.body.TransformPoint(steerOffset), OffsetRadius);
    }
}
