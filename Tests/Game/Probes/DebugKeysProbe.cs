using OvanaEngine;

// The debug keys as scripted key steps press them (9 twice, 8, 7), read
// after the frame's updates; then a load of the playable level, whose
// debug keys turn its frame-rate counter on when they start in benchmark
// mode. The probe lives on across the load.
public class DebugKeysProbe : MonoBehaviour
{
    DebugTimeKeys keys;
    Behaviour linked;
    string last;
    int frame;
    int framesInLevel;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        keys = GameObject.Find("Keys").GetComponent<DebugTimeKeys>();
        linked = GameObject.Find("Linked Spinner").GetComponent<Spinner>();
        Probe.Log("benchmark mode at start", DebugTimeKeys.benchmarkMode);
    }

    void LateUpdate()
    {
        ++frame;
        if (keys != null)
        {
            // The scale a key sets in one frame is the next frame's game step over its real 0.02 s.
            string now = "scale " + Rounding.Of(Time.deltaTime / 0.02f) + ", fast " + keys.FastTime + ", linked " + linked.enabled +
                         " (" + keys.LinkedEnabled + "), benchmark " + DebugTimeKeys.benchmarkMode;
            if (now != last)
                Probe.Log("keys in frame " + frame, now);
            last = now;
        }
        if (frame == 24)
        {
            Application.LoadLevel(1);
        }
        if (framesInLevel > 0 && ++framesInLevel == 3)
        {
            Behaviour counter = GameObject.Find("Diagnostics").GetComponent<FpsCounter>();
            Probe.Log("level 1: its counter enabled by its keys at start", counter.enabled);
            Probe.Log("level 1: the running counter is its", FpsCounter.instance == counter);
        }
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        Behaviour counter = GameObject.Find("Diagnostics").GetComponent<FpsCounter>();
        Probe.Log("level 1 loaded: its counter enabled", counter.enabled);
        framesInLevel = 1;
    }
}
