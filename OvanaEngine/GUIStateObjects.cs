using System;
using System.Collections.Generic;

namespace OvanaEngine
{
    // The per-control state objects (text editors, scroll views, sliders) by
    // control ID; entries are never removed.
    internal static class GUIStateObjects
    {
        static readonly Dictionary<int, object> s_StateCache = new Dictionary<int, object>();

        // The object of the ID, replaced by a new one when its exact type differs.
        internal static object GetStateObject(Type t, int controlID)
        {
            object o;
            if (!s_StateCache.TryGetValue(controlID, out o) || o == null || o.GetType() != t)
            {
                o = Activator.CreateInstance(t);
                s_StateCache[controlID] = o;
            }
            return o;
        }

        internal static object QueryStateObject(Type t, int controlID)
        {
            object o;
            if (s_StateCache.TryGetValue(controlID, out o) && t.IsInstanceOfType(o))
                return o;
            return null;
        }
    }
}
