using System.Threading;
using OvanaEngine;

// On the listener: every block of what is heard at half its level, counted.
public class DemoAudioFilter : MonoBehaviour
{
    static int blocks;

    public static int Blocks
    {
        get { return Volatile.Read(ref blocks); }
    }

    // On the audio kit's mixer thread.
    void OnAudioFilterRead(float[] data, int channels)
    {
        for (int i = 0; i < data.Length; i++)
            data[i] *= 0.5f;
        Interlocked.Increment(ref blocks);
    }
}
