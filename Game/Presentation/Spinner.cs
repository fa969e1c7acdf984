using OvanaEngine;

// Turns its object about its own axes at a fixed angular velocity (degrees a second).
public class Spinner : MonoBehaviour
{
    public Vector3 angularVelocity;

    void Update()
    {
        transform.Rotate(angularVelocity * Time.deltaTime, Space.Self);
    }
}
