using System.Collections;
using OvanaEngine;

// Waits two seconds of game time each time the giant reaches the end of its
// chain of paths; the wait has no further effect. It listens from its start
// until it is destroyed.
public class PathEndDelay : MonoBehaviour
{
    const float DelaySeconds = 2f;

    // The waits begun and those still running, for the probes; not stored with the scene.
    internal int delaysStarted;
    internal int delaysRunning;

    void Start()
    {
        GameEvents.PathCompleted += OnPathCompleted;
    }

    void OnPathCompleted()
    {
        StartCoroutine(Delay());
    }

    internal IEnumerator Delay()
    {
        ++delaysStarted;
        ++delaysRunning;
        yield return new WaitForSeconds(DelaySeconds);
        --delaysRunning;
    }

    void OnDestroy()
    {
        GameEvents.PathCompleted -= OnPathCompleted;
    }
}
