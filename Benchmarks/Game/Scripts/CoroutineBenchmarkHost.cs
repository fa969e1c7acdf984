using System.Collections;
using OvanaEngine;

// Starts one-frame routines through the game's coroutine runner or on itself.
public class CoroutineBenchmarkHost : MonoBehaviour
{
    static IEnumerator OneFrame()
    {
        yield return null;
    }

    public void StartThroughRunner(int count)
    {
        for (int i = 0; i < count; ++i)
            CoroutineRunner.Run(OneFrame());
    }

    public void StartOnSelf(int count)
    {
        for (int i = 0; i < count; ++i)
            StartCoroutine(OneFrame());
    }
}
