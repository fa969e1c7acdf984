using System.Collections;
using OvanaEngine;

// The demo's script: logs each step of its life so a run of the player shows
// the order the engine calls a script in.
public class DemoBehaviour : MonoBehaviour
{
    const float WaitSeconds = 0.5f;

    int framesSeen;
    bool updateLogged;

    protected virtual string Label
    {
        get { return GetType().Name; }
    }

    void Awake()
    {
        Debug.Log(Label + ": Awake");
    }

    void OnEnable()
    {
        Debug.Log(Label + ": OnEnable");
    }

    IEnumerator Start()
    {
        Debug.Log(Label + ": Start");
        int before = framesSeen;
        yield return new WaitForSeconds(WaitSeconds);
        Debug.Log(Label + ": waited " + WaitSeconds + " seconds, " + (framesSeen - before) + " frames");
    }

    void Update()
    {
        framesSeen++;
        if (updateLogged)
            return;
        updateLogged = true;
        Debug.Log(Label + ": first Update");
    }

    void OnDestroy()
    {
        Debug.Log(Label + ": OnDestroy");
    }
}

// The same script, disabled in the scene file.
public class DisabledDemoBehaviour : DemoBehaviour
{
}

// The same script in the second level.
public class LevelDemoBehaviour : DemoBehaviour
{
}
