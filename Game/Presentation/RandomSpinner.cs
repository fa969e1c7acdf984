using OvanaEngine;

// Turns its object about its own axes, each at a speed drawn between the
// minimum and maximum (degrees a second) when it starts.
public class RandomSpinner : MonoBehaviour
{
    public float minimumSpeed;
    public float maximumSpeed = 360f;
    internal Vector3 speeds;

    void Start()
    {
        speeds = new Vector3(Draw(), Draw(), Draw());
    }

    float Draw()
    {
        return Mathf.Lerp(minimumSpeed, maximumSpeed, GameRandom.value());
    }

    void Update()
    {
        transform.Rotate(speeds * Time.deltaTime, Space.Self);
    }
}
