using OvanaEngine;

// A viewpoint the camera rig can show: a component in the scene that
// proposes a position, forward and up directions and a field of view each
// frame. A layer activates a shot when it takes it and deactivates it when
// it lets it go; shots start and stop their own behaviour there. The four
// virtual operations are declared in this order on purpose: deactivation,
// activation, field of view, pose.
public abstract class CameraShot : MonoBehaviour
{
    public const float DefaultFieldOfView = 60f;
    const float GizmoRadius = 0.1f;

    internal bool active;

    public virtual void OnDeactivated()
    {
    }

    public virtual void OnActivated()
    {
    }

    public virtual void GetFov(ref float fieldOfView)
    {
        fieldOfView = DefaultFieldOfView;
    }

    // Overwrites the pose it is given; a shot that has none yet leaves it.
    public abstract void GetPose(ref Vector3 position, ref Vector3 forward, ref Vector3 up);

    public void Activate()
    {
        active = true;
        OnActivated();
    }

    public void Deactivate()
    {
        active = false;
        OnDeactivated();
    }

    public bool IsActive { get { return active; } }

    void OnDrawGizmos()
    {
        Gizmos.color = Color.cyan;
        Gizmos.DrawSphere(transform.position, GizmoRadius);
    }
}
