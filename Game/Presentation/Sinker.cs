using System.Collections;
using OvanaEngine;

// Sinks a wrecked prop into the ground when Sink is reached by name: after
// the delay its object goes 5 units down over the duration (game time),
// and then every piece that draws below it (each renderer's object) is
// destroyed. A duration of 0 moves nothing.
public class Sinker : MonoBehaviour
{
    const float SinkDepth = 5f;

    public float delay;
    public float duration;
    internal Renderer[] pieces;

    public void Sink()
    {
        pieces = GetComponentsInChildren<Renderer>();
        StartCoroutine(GameConstants.Coroutines.Sinking);
    }

    internal IEnumerator SinkRoutine()
    {
        yield return new WaitForSeconds(delay);
        Transform sinking = transform;
        float y0 = sinking.position.y;
        Timer timer = new Timer(duration);
        while (timer)
        {
            Vector3 position = sinking.position;
            sinking.position = new Vector3(position.x, Mathf.Lerp(y0, y0 - SinkDepth, timer.Progress), position.z);
            yield return null;
        }
        for (int i = 0; i < pieces.Length; ++i)
            Destroy(pieces[i].gameObject);
    }
}
