using System.Collections;
using OvanaEngine;

// Starts a music track when its scene starts, after a delay of game time.
public class MusicCue : MonoBehaviour
{
    public AudioAsset asset;
    public MusicCueMode mode = MusicCueMode.PlayAsMusic;
    public float volume = 1f;
    // Real seconds of the fade.
    public float fadeTime = 1f;
    // Seconds of game time before the cue.
    public float delay = 0f;

    IEnumerator Start()
    {
        if (delay > 0f)
            yield return new WaitForSeconds(delay);
        if (mode == MusicCueMode.FadeInBeside)
            MusicManager.FadeMusic(asset, volume, fadeTime);
        else if (mode == MusicCueMode.PlayAsMusic)
            MusicManager.PlayMusic(asset, volume, fadeTime);
    }
}
