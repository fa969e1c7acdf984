using System.Collections.Generic;
using OvanaEngine;

// Hears the timed shots' activation and deactivation messages sent up to
// its object, keeping the real time of each.
public class ShotMessageProbe : MonoBehaviour
{
    public readonly List<float> activatedAt = new List<float>();
    public readonly List<float> deactivatedAt = new List<float>();
    public Object lastShot;

    void OnCameraShotActivated(CameraShot shot)
    {
        activatedAt.Add(Time.realtimeSinceStartup);
        lastShot = shot;
    }

    void OnCameraShotDeactivated(CameraShot shot)
    {
        deactivatedAt.Add(Time.realtimeSinceStartup);
        lastShot = shot;
    }
}
