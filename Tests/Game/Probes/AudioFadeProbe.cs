using OvanaEngine;

// A fade of a looping player to 0 over one real second while the game's
// time scale is 0, read after each frame's coroutines.
public class AudioFadeProbe : MonoBehaviour
{
    public AudioPlayer fader;
    public AudioAsset tone;
    int frame;
    int fadeFrame = -1;
    float fadeStart;

    void Start()
    {
        fader.Source.loop = true;
        fader.Play(tone);
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 5)
        {
            Time.timeScale = 0f;
            fadeFrame = frame;
            fadeStart = Time.realtimeSinceStartup;
            Probe.Log("game time at the fade", Time.time);
            fader.Fade(0f, 1f);
            Probe.Log("volume at the fade's first step", fader.Volume);
        }
        if (fadeFrame < 0)
            return;
        int into = frame - fadeFrame;
        if (into == 25 || into == 49 || into == 50)
        {
            Probe.Log("volume " + into + " frames into the fade", fader.Volume);
            Probe.Log("real time " + into + " frames into the fade", Time.realtimeSinceStartup - fadeStart);
        }
        if (into == 50)
        {
            Probe.Log("game time after the fade", Time.time);
            Probe.Log("still playing after the fade", fader.IsPlaying());
        }
    }
}
