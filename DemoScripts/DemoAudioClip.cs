using OvanaEngine;

// On a 2D source without a clip: from frame 60 plays a looping second of a
// 220 Hz sine that it makes itself, through AudioClip.Create with a reader
// (and a position callback, so that each loop starts the wave again at its
// first sample); at frame 120 logs the clip, whether it plays, and how many
// blocks the listener's filter has seen.
public class DemoAudioClip : MonoBehaviour
{
    const int PlayFrame = 60;
    const int ReportFrame = 120;
    const int Rate = 44100;
    const float Frequency = 220.0f;
    const float Amplitude = 0.5f;

    int framesSeen;
    int position;
    AudioClip clip;

    void Update()
    {
        framesSeen++;
        if (framesSeen == PlayFrame)
        {
            clip = AudioClip.Create("DemoScriptSine", Rate, 1, Rate, false, true, OnAudioRead, OnAudioSetPosition);
            AudioSource source = audio;
            source.clip = clip;
            source.loop = true;
            source.Play();
        }
        else if (framesSeen == ReportFrame)
        {
            Debug.Log("DemoAudio: script clip samples " + clip.samples + " channels " + clip.channels + " playing " +
                      audio.isPlaying);
            Debug.Log("DemoAudio: filter blocks " + DemoAudioFilter.Blocks);
        }
    }

    // On the audio kit's threads: one value per sample, from where the clip stands.
    void OnAudioRead(float[] data)
    {
        for (int i = 0; i < data.Length; i++)
            data[i] = Amplitude * Mathf.Sin((float)(2.0 * System.Math.PI) * Frequency * (position + i) / Rate);
        position = (position + data.Length) % Rate;
    }

    void OnAudioSetPosition(int newPosition)
    {
        position = newPosition;
    }
}
