using OvanaEngine;

// Something the camera rig adds to its composed pose after the layers are
// blended: an offset to the camera's position, given the composed forward
// and up directions. Effects run in the order the rig holds them.
public abstract class CameraEffect : MonoBehaviour
{
    public abstract void Apply(ref Vector3 offset, Vector3 forward, Vector3 up);
}
