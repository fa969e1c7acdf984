using OvanaEngine;

// Reads the scrolled material's offset when the game clock stands at 20 s.
public class ScrollProbe : MonoBehaviour
{
    public Renderer target;

    void LateUpdate()
    {
        if (Time.time != 20f)
            return;
        Probe.Log("time", Time.time);
        Probe.Log("offset", target.sharedMaterial.GetVector(GameConstants.Properties.ScrollOffset));
    }
}
