using OvanaEngine;

// A camera shot with a pose of its own numbers, not its transform's, that
// counts how often the rig asks it and is activated or deactivated.
public class FixedPoseShot : CameraShot
{
    public Vector3 position;
    public Vector3 forward = Vector3.forward;
    public Vector3 up = Vector3.up;
    public float fieldOfView = DefaultFieldOfView;
    public int poseCalls;
    public int activations;
    public int deactivations;
    public int firstAskedInFrame = -1;

    public static FixedPoseShot Make(string name, Vector3 position)
    {
        FixedPoseShot shot = new GameObject(name).AddComponent<FixedPoseShot>();
        shot.position = position;
        return shot;
    }

    public override void OnActivated()
    {
        ++activations;
    }

    public override void OnDeactivated()
    {
        ++deactivations;
    }

    public override void GetPose(ref Vector3 position, ref Vector3 forward, ref Vector3 up)
    {
        if (poseCalls++ == 0)
            firstAskedInFrame = Time.frameCount;
        position = this.position;
        forward = this.forward;
        up = this.up;
    }

    public override void GetFov(ref float fieldOfView)
    {
        fieldOfView = this.fieldOfView;
    }
}
