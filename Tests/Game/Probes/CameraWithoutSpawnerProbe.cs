using OvanaEngine;

// The main camera's rig showing a PathFollowShot that has no spawner: the
// camera stays where it was placed, frame after frame.
public class CameraWithoutSpawnerProbe : MonoBehaviour
{
    Transform placed;
    Vector3 start;

    void Start()
    {
        placed = GameObject.FindWithTag(GameConstants.Tags.Camera).transform;
        start = placed.position;
    }

    void Update()
    {
        if (Time.frameCount == 20)
            Probe.Log("without a spawner, frame 20: the camera moved", Rounding.Of((placed.position - start).magnitude));
    }
}
