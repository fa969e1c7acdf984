using System.Collections;

// Waits the probes' coroutines share.
public static class ProbeWaits
{
    // As many frames as counted, run through StartCoroutine.
    public static IEnumerator Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            yield return null;
    }
}
