using OvanaEngine;

// A level-0 listener of the event hub that never unsubscribes: the hub
// clears no list on a level load, so a raise after the load still calls it
// although the load destroyed it.
public class HubForgetfulProbe : MonoBehaviour
{
    void Start()
    {
        GameEvents.PathCompleted += OnPathCompleted;
    }

    void OnPathCompleted()
    {
        Probe.Log("forgetful called in level", Application.loadedLevel);
    }
}
