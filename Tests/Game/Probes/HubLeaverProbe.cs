using OvanaEngine;

// A level-0 listener of the event hub that the level load destroys: it
// subscribes when it is enabled and unsubscribes when it is destroyed, so
// no raise after the load reaches it.
public class HubLeaverProbe : MonoBehaviour
{
    void OnEnable()
    {
        GameEvents.PathCompleted += OnPathCompleted;
    }

    void OnDestroy()
    {
        GameEvents.PathCompleted -= OnPathCompleted;
        Probe.Log("leaver unsubscribed in OnDestroy", "done");
    }

    void OnPathCompleted()
    {
        Probe.Log("leaver called in level", Application.loadedLevel);
    }
}
