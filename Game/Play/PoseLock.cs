using OvanaEngine;

// Holds a transform at a position and facing every frame, whatever else moves it.
public class PoseLock : MonoBehaviour
{
    public Transform lockedTransform;
    public Vector3 lockedPosition;
    public Vector3 lockedForward;

    void Update()
    {
        lockedTransform.position = lockedPosition;
        lockedTransform.forward = lockedForward;
    }
}
