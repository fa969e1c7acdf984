using System.Collections.Generic;
using OvanaEngine;

// Arbitrates the game's time scale between the behaviours that want it
// changed: each files its own request, and the engine's time scale is the
// smallest of 1 and every request in force (so a request above 1 changes
// nothing). A singleton made on first use on an ordinary scene object: the
// next level load destroys it, which drops every request and puts the scale
// back to 1.
//
// A request lasts until its requester clears it or the requester is
// destroyed: a destroyed requester's request is skipped when the scale is
// applied and dropped at the manager's next frame, so a behaviour destroyed
// without clearing cannot keep the game slowed or stopped.
public class TimeScaleManager : MonoBehaviour
{
    static TimeScaleManager instance;

    // Requester to requested scale, keyed by the engine object's identity
    // (its instance ID), which a destroyed requester keeps.
    readonly Dictionary<MonoBehaviour, float> requests = new Dictionary<MonoBehaviour, float>(new ByInstanceID());
    // The requesters found destroyed in a frame, kept so a frame allocates nothing.
    readonly List<MonoBehaviour> destroyedRequesters = new List<MonoBehaviour>();

    public static TimeScaleManager Instance
    {
        get
        {
            // The engine's equality: a manager whose object was destroyed counts as none.
            if (instance == null)
                instance = new GameObject(GameConstants.Objects.TimeScaleManager).AddComponent<TimeScaleManager>();
            return instance;
        }
    }

    // Records or replaces the requester's request, then applies. A requester
    // that is null or destroyed files nothing.
    public static void SetScale(MonoBehaviour requester, float scale)
    {
        Dictionary<MonoBehaviour, float> requests = Instance.requests;
        if (requester != null)
            requests[requester] = scale;
        ApplyScale();
    }

    // Withdraws the requester's request and applies only if there was one:
    // otherwise the engine's time scale is not touched.
    public static void ClearScale(MonoBehaviour requester)
    {
        Dictionary<MonoBehaviour, float> requests = Instance.requests;
        if ((object)requester != null && requests.Remove(requester))
            ApplyScale();
    }

    // The engine's time scale from the requests of living requesters.
    public static void ApplyScale()
    {
        float scale = 1f;
        foreach (KeyValuePair<MonoBehaviour, float> request in Instance.requests)
            if (request.Key != null)
                scale = Mathf.Min(request.Value, scale);
        Time.timeScale = scale;
    }

    // Drops the requests of destroyed requesters, and reapplies only when it
    // dropped one, so a scale set directly stands otherwise.
    void Update()
    {
        foreach (KeyValuePair<MonoBehaviour, float> request in requests)
            if (request.Key == null)
                destroyedRequesters.Add(request.Key);
        if (destroyedRequesters.Count == 0)
            return;
        for (int i = 0; i < destroyedRequesters.Count; ++i)
            requests.Remove(destroyedRequesters[i]);
        destroyedRequesters.Clear();
        ApplyScale();
    }

    void OnDestroy()
    {
        instance = null;
        Time.timeScale = 1f;
    }

    sealed class ByInstanceID : IEqualityComparer<MonoBehaviour>
    {
        public bool Equals(MonoBehaviour a, MonoBehaviour b)
        {
            return a.GetInstanceID() == b.GetInstanceID();
        }

        public int GetHashCode(MonoBehaviour behaviour)
        {
            return behaviour.GetInstanceID();
        }
    }
}
