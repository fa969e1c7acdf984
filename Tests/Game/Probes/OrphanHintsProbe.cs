using OvanaEngine;

// A hint list whose level has no hint queue: after its start has failed the
// probe sees no queue and the frames going on.
public class OrphanHintsProbe : MonoBehaviour
{
    void Update()
    {
        if (Time.frameCount != 5)
            return;
        Probe.Log("hint queues", Object.FindObjectsOfType(typeof(HintQueue)).Length);
        Probe.Log("frame 5 reached", true);
    }
}
