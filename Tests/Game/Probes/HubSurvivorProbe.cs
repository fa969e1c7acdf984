using OvanaEngine;

// The event hub across a level load, the listener that survives it: kept
// by DontDestroyOnLoad, subscribed from its start in level 0 until its
// destruction. It raises the path-completed event once in level 0, when
// every level-0 listener has started, and then loads level 1, where a
// behaviour of that level raises the event again.
public class HubSurvivorProbe : MonoBehaviour
{
    int frames;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        GameEvents.PathCompleted += OnPathCompleted;
    }

    void OnDestroy()
    {
        GameEvents.PathCompleted -= OnPathCompleted;
    }

    void OnPathCompleted()
    {
        Probe.Log("survivor called in level", Application.loadedLevel);
    }

    void Update()
    {
        if (++frames == 2)
        {
            Probe.Log("level 0 raise", "start");
            GameEvents.RaisePathCompleted();
            Probe.Log("level 0 raise", "returned");
            Application.LoadLevel(1);
        }
    }
}
