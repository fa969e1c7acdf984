using System.Collections.Generic;
using OvanaEngine;

// On the demo's legacy emitter "Legacy": logs the first particle collision
// with each game object its particles meet, and at frame 60 switches the
// emitter off, so the particles alive then die out and none follow.
public class DemoLegacyParticles : MonoBehaviour
{
    const int EmitOffFrame = 60;

    readonly List<string> met = new List<string>();
    int framesSeen;

    void Update()
    {
        framesSeen++;
        if (framesSeen == EmitOffFrame)
            gameObject.particleEmitter.emit = false;
    }

    // Every hit of every particle reaches here: one line per object is enough.
    void OnParticleCollision(GameObject other)
    {
        if (met.Contains(other.name))
            return;
        met.Add(other.name);
        Debug.Log("DemoLegacyParticles: OnParticleCollision " + other.name);
    }
}
