using OvanaEngine;

// A second filter for the player's audio test: what it is given at half its level.
public class HalveAudio : MonoBehaviour
{
    void OnAudioFilterRead(float[] data, int channels)
    {
        for (int i = 0; i < data.Length; i++)
            data[i] *= 0.5f;
    }
}
