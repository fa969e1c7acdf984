using System.Collections;
using OvanaEngine;

// The coroutine runner across a level load: the first step runs in the call,
// the routine goes on after the load, and a destroyed runner is made anew,
// never twice. The probe keeps its object across the load to see it.
public class CoroutineRunnerProbe : MonoBehaviour
{
    bool firstStepRan;
    bool loaded;
    int phase;
    int oldRunner;

    void Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        Probe.Log("runners before", Object.FindObjectsOfType(typeof(CoroutineRunner)).Length);
        CoroutineRunner.Run(AcrossLoad());
        Probe.Log("first step in the call", firstStepRan);
        CoroutineRunner.Run(Nothing());
        Probe.Log("runners after two runs", Object.FindObjectsOfType(typeof(CoroutineRunner)).Length);
    }

    IEnumerator Nothing()
    {
        yield return null;
    }

    IEnumerator AcrossLoad()
    {
        firstStepRan = true;
        yield return null;
        Application.LoadLevel(1);
        while (Application.loadedLevel != 1)
            yield return null;
        yield return null;
        Probe.Log("routine after the load, level", Application.loadedLevel);
        Probe.Log("runner after the load", CoroutineRunner.Instance.gameObject.name);
        loaded = true;
    }

    void Update()
    {
        if (!loaded)
            return;
        if (phase == 0)
        {
            oldRunner = CoroutineRunner.Instance.GetInstanceID();
            Object.Destroy(CoroutineRunner.Instance.gameObject);
            phase = 1;
        }
        else if (phase == 1)
        {
            CoroutineRunner.Run(Nothing());
            CoroutineRunner.Run(Nothing());
            Probe.Log("new runner", CoroutineRunner.Instance.GetInstanceID() != oldRunner);
            Probe.Log("runners after the destroy", Object.FindObjectsOfType(typeof(CoroutineRunner)).Length);
            phase = 2;
        }
    }
}
