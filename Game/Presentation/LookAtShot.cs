using OvanaEngine;

// A camera standing at the shot's object, looking at the look point (at the
// look target where it stands, when there is one). A look point of
// (0, 0, 0) means none: the shot then looks along its own forward axis.
public class LookAtShot : TimedShot
{
    // True: up is the world's up; false: the shot's own up axis.
    public bool worldUp;

    public override void GetPose(ref Vector3 position, ref Vector3 forward, ref Vector3 up)
    {
        Transform placed = transform;
        position = placed.position;
        if (lookTarget != null)
            lookPoint = lookTarget.position;
        forward = lookPoint == Vector3.zero ? placed.forward : (lookPoint - position).normalized;
        up = worldUp ? Vector3.up : placed.up;
    }
}
