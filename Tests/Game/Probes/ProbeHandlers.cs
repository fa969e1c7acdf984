using System;
using System.Reflection;
using OvanaEngine;

// An event's handlers read through its backing field, as the probes count
// who subscribed: a type's static event, or an instance's.
public static class ProbeHandlers
{
    // In call order; none while nothing is subscribed.
    public static Delegate[] Of(Type owner, string field, object instance)
    {
        BindingFlags where = BindingFlags.NonPublic | (instance == null ? BindingFlags.Static : BindingFlags.Instance);
        Delegate handlers = (Delegate)owner.GetField(field, where).GetValue(instance);
        return handlers == null ? new Delegate[0] : handlers.GetInvocationList();
    }

    // "<live> live <destroyed> destroyed": the handlers whose target is a T,
    // by whether its engine object still lives or was destroyed with its scene.
    public static string LiveAndDestroyed<T>(Delegate[] handlers) where T : OvanaEngine.Object
    {
        int live = 0, destroyed = 0;
        foreach (Delegate handler in handlers)
        {
            T target = handler.Target as T;
            if ((object)target == null)
                continue;
            if (target == null)
                ++destroyed;
            else
                ++live;
        }
        return live + " live " + destroyed + " destroyed";
    }
}
