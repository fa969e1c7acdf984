using System.Collections;
using OvanaEngine;

// Timers in the player, one step after another on the probe's own
// coroutine: at time scale 0 a scaled timer stands while a real-time one
// made with it runs; a wait ends when its copy ends, however the original
// is extended; a wait on a finished timer resumes its waiter in the same
// frame; and a wait whose requester is destroyed goes on across a level
// load. The probe keeps its object across the load to see it.
public class TimerProbe : MonoBehaviour
{
    // The handle the requester leaves, and the requester itself.
    public Coroutine requestedWait;
    public TimerWaitRequester requester;
    public float requestedAt;

    void Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        StartCoroutine(Steps());
    }

    IEnumerator Steps()
    {
        // ---- Time scale 0 ----
        TimeScaleManager.SetScale(this, 0f);
        yield return null;
        Timer scaled = new Timer(0.1f);
        Timer real = new Timer(0.1f, true);
        for (int i = 0; i < 10; ++i)
            yield return null;
        Probe.Log("scaled timer at time scale 0 elapsed", Rounding.Of(scaled.Elapsed));
        Probe.Log("scaled timer at time scale 0 running", (bool)scaled);
        Probe.Log("real-time timer at time scale 0 elapsed", Rounding.Of(real.Elapsed));
        Probe.Log("real-time timer at time scale 0 running", (bool)real);
        TimeScaleManager.ClearScale(this);
        yield return null;

        // ---- A wait works on a copy ----
        Timer original = new Timer(0.1f);
        Coroutine wait = original.Wait();
        original.Extend(10f);
        float started = Time.time;
        yield return wait;
        Probe.Log("wait on a copy ended after", Rounding.Of(Time.time - started));
        Probe.Log("the extended original still runs", (bool)original);

        // ---- A wait on a finished timer ----
        // The engine hands out a handle only for a coroutine that something
        // will resume: none means the wait ended inside the call.
        Probe.Log("wait on a finished timer ended in the call", new Timer(0f).Wait() == null);
        Probe.Log("wait on a running timer has a handle", new Timer(0.05f).Wait() != null);

        // ---- A wait outlives its requester and a level load ----
        GameObject holder = new GameObject("Wait Requester");
        holder.AddComponent<TimerWaitRequester>().probe = this;
        while (requestedWait == null)
            yield return null;
        yield return requestedWait;
        started = requestedAt;
        Probe.Log("wait after its requester's end, level", Application.loadedLevel);
        Probe.Log("wait after its requester's end, requester alive", requester != null);
        Probe.Log("wait after its requester's end, ended after", Rounding.Of(Time.time - started));
    }
}
