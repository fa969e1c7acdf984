using System;
using System.Reflection;
using OvanaEngine;

// A behaviour of level 1 that raises the event hub's path-completed event
// when it starts, after reading the event's handler list by reflection (the
// hub offers no member for it). The level's own listeners (the game's
// behaviours in it) are left out of the count: the handlers counted are the
// hub's built-in one and the probes'.
public class HubRaiserProbe : MonoBehaviour
{
    void Start()
    {
        FieldInfo field = typeof(GameEvents).GetField("pathCompleted", BindingFlags.NonPublic | BindingFlags.Static);
        Delegate list = field != null ? (Delegate)field.GetValue(null) : null;
        int handlers = -1;
        if (list != null)
        {
            handlers = 0;
            foreach (Delegate handler in list.GetInvocationList())
                if (handler.Target == null || handler.Target.GetType().Assembly != typeof(GameEvents).Assembly)
                    ++handlers;
        }
        Probe.Log("PathCompleted handlers in level 1 besides the level's own", handlers);
        Probe.Log(gameObject.name + " raises in level", Application.loadedLevel);
        GameEvents.RaisePathCompleted();
        Probe.Log(gameObject.name + " raise", "returned");
    }
}
