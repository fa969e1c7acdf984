using OvanaEngine;

// A scene reference left empty, used unchecked: the engine logs the null
// reference of this message and the game goes on.
public class EmptyReferenceProbe : MonoBehaviour
{
    public Transform target;

    void Start()
    {
        Probe.Log("empty reference start", "reached");
        Probe.Log("empty reference position", target.position);
        Probe.Log("empty reference after", "reached");
    }

    void Update()
    {
        if (Time.frameCount == 5)
            Probe.Log("empty reference frame 5", "reached");
    }
}
