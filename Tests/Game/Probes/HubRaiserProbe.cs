using System;
using System.Reflection;
using OvanaEngine;

// A behaviour of level 1 that raises the event hub's path-completed event
// when it starts, after reading the event's handler list by reflection (the
// hub offers no member for it).
public class HubRaiserProbe : MonoBehaviour
{
    void Start()
    {
        FieldInfo field = typeof(GameEvents).GetField("pathCompleted", BindingFlags.NonPublic | BindingFlags.Static);
        Delegate list = field != null ? (Delegate)field.GetValue(null) : null;
        Probe.Log("PathCompleted handlers in level 1", list != null ? list.GetInvocationList().Length : -1);
        Probe.Log(gameObject.name + " raises in level", Application.loadedLevel);
        GameEvents.RaisePathCompleted();
        Probe.Log(gameObject.name + " raise", "returned");
    }
}
