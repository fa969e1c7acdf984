using OvanaEngine;

// On the main camera: switches the demo's legacy emitter "Legacy" off in
// Start, before it has emitted a particle.
public class LegacyEmitOffInStart : MonoBehaviour
{
    void Start()
    {
        GameObject legacy = GameObject.Find("Legacy");
        if (legacy == null)
        {
            Debug.Log("LegacyEmitOffInStart: no Legacy");
            return;
        }
        legacy.particleEmitter.emit = false;
        Debug.Log("LegacyEmitOffInStart: emit off");
    }
}
