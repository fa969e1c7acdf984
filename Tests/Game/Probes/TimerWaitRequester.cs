using OvanaEngine;

// Asks for a 1 s wait, hands the handle to the timer probe, destroys its
// own object and loads level 1.
public class TimerWaitRequester : MonoBehaviour
{
    public TimerProbe probe;

    void Start()
    {
        probe.requestedAt = Time.time;
        probe.requestedWait = new Timer(1f).Wait();
        probe.requester = this;
        Object.Destroy(gameObject);
        Application.LoadLevel(1);
    }
}
