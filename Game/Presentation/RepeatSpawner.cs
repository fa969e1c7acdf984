using System;
using System.Collections;
using OvanaEngine;

// Repeats a streamed unit spawn for a while: every interval seconds of game
// time until the duration has passed (with the defaults about 10 spawns in
// 5 s). Run is reached by name and starts the repeat afresh.
public class RepeatSpawner : MonoBehaviour
{
    public StreamedSpawner spawner;
    public float duration = 5f;
    public float interval = 0.5f;

    // One spawn: the streamed spawner's, unless a test on plain mono counts them instead.
    internal Action spawnOnce;

    public void Run()
    {
        StopCoroutine(GameConstants.Coroutines.Repeat);
        StartCoroutine(GameConstants.Coroutines.Repeat);
    }

    internal IEnumerator RepeatRoutine()
    {
        Timer timer = new Timer(duration);
        while (timer)
        {
            if (spawnOnce != null)
                spawnOnce();
            else
                spawner.Spawn();
            yield return new WaitForSeconds(interval);
        }
    }
}
