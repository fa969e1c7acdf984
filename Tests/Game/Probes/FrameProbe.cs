using OvanaEngine;

// Logs that the game went on to its tenth frame.
public class FrameProbe : MonoBehaviour
{
    int frame;

    void Update()
    {
        if (++frame == 10)
            Probe.Log("frame 10", "reached");
    }
}
