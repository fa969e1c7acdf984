using System.Collections;
using OvanaEngine;

// An ambient loop without sounds beside one with a sound, in the player:
// the empty one's first draw fails with the index error, logged once, and
// that loop ends; the other goes on playing, and so does the scene.
public class SilentLoopProbe : MonoBehaviour
{
    public AudioPlayer healthyPlayer;
    int plays;
    int indexErrors;

    void Awake()
    {
        Application.RegisterLogCallback((text, stack, type) =>
        {
            if (type == LogType.Exception && text.StartsWith("IndexOutOfRangeException"))
                ++indexErrors;
        });
    }

    void LateUpdate()
    {
        if (healthyPlayer.currentAsset == null)
            return;
        ++plays;
        healthyPlayer.currentAsset = null;
    }

    IEnumerator Start()
    {
        for (int i = 0; i < 150; ++i)
            yield return null;
        Probe.Log("index errors in 150 frames", indexErrors);
        Probe.Log("the other loop played on", plays >= 10);
        Probe.Log("the scene goes on", true);
    }
}
