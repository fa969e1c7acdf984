using OvanaEngine;

// Keeps an object at the offset it starts with from the camera: the camera
// moves, the object follows (its rotation is left alone). Without a target
// it moves itself; without a camera it follows the main camera.
public class CameraOffsetFollower : MonoBehaviour
{
    public Transform target;
    public Transform cameraTransform;
    internal Vector3 offset;

    void Start()
    {
        if (target == null)
            target = transform;
        if (cameraTransform == null)
            cameraTransform = Camera.main.transform;
        offset = cameraTransform.position - target.position;
    }

    // After the frame's updates, so a camera moved in them is followed in the same frame.
    void LateUpdate()
    {
        target.position = cameraTransform.position - offset;
    }
}
