using OvanaEngine;

// A keyboard walker for trying levels out: the turn axis turns it (degrees a
// frame, not scaled by time), the up arrow walks it forward, it keeps to the
// ground, and its walk clip plays at its speed factor.
public class DebugWalker : MonoBehaviour
{
    const float RayStartHeight = 1f;
    const float RayLength = 10f;

    public Animation walkAnimation;
    Transform cachedTransform;
    // World units a second.
    public float walkSpeed;
    // On the walking speed and on the walk clip's playback speed.
    public float speedFactor = 1f;
    public int snapLayers;

    void Start()
    {
        cachedTransform = transform;
    }

    void Update()
    {
        cachedTransform.Rotate(new Vector3(0f, Input.GetAxis(GameConstants.Input.TurnAxis), 0f));
        if (Input.GetKey(KeyCode.UpArrow))
            cachedTransform.position = cachedTransform.position +
                                       cachedTransform.forward * walkSpeed * speedFactor * Time.deltaTime;
        RaycastHit hit;
        if (Physics.Raycast(cachedTransform.position + RayStartHeight * Vector3.up, Vector3.down, out hit, RayLength,
                            snapLayers))
            cachedTransform.position = hit.point;
        walkAnimation[GameConstants.Animations.Walk].speed = speedFactor;
    }
}
