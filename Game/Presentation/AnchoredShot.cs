using OvanaEngine;

// A camera held in an anchor object's local space: it stands at the camera
// offset and looks toward the look offset, both carried by the anchor's
// position, rotation and scale, with the world's up.
public class AnchoredShot : CameraShot
{
    const float GizmoRadius = 3f;
    const int GizmoSegments = 10;

    public Transform anchor;
    public Vector3 cameraOffset = new Vector3(5f, 20f, -10f);
    public Vector3 lookOffset = new Vector3(5f, 20f, 10f);
    // Written by every pose, for the editor's gizmo.
    internal Vector3 lastLookPoint;
    internal Vector3 lastDirection;

    public override void GetPose(ref Vector3 position, ref Vector3 forward, ref Vector3 up)
    {
        position = anchor.TransformPoint(cameraOffset);
        lastLookPoint = anchor.TransformPoint(lookOffset);
        lastDirection = lastLookPoint - position;
        forward = lastDirection;
        up = Vector3.up;
    }

    void OnDrawGizmos()
    {
        GizmoDraw.DrawCircle(lastLookPoint, GizmoRadius, GizmoSegments);
    }
}
