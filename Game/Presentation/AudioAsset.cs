using OvanaEngine;

// A game sound: a clip with its mix and 3D settings, a data asset that
// AudioPlayer applies to its source whenever it plays it.
public class AudioAsset : ScriptableObject
{
    public AudioClip clip;
    public float volume = 1f;
    public float pitch = 1f;
    public float minDistance = 5f;
    public float maxDistance = 40f;
    public float dopplerLevel = 1f;
    // Degrees.
    public float spread = 60f;
    // 0 logarithmic, 1 linear, 2 custom (the source's own curve).
    public int rolloffMode = (int)AudioRolloffMode.Linear;
}
