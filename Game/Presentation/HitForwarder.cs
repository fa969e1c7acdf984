using OvanaEngine;

// A unit's trigger forwarder: every collider entering the trigger on its
// object goes to the unit's hit receiver, which decides whether it is a hit.
public class HitForwarder : MonoBehaviour
{
    public HitReceiver receiver;

    void OnTriggerEnter(Collider other)
    {
        receiver.ReceiveHit(other);
    }
}
