using OvanaEngine;

// Passes a hit that reaches this object by name on to a hit receiver
// elsewhere; the receiver and its ReceiveHit join here with the hit receivers.
public class HitForwarder : MonoBehaviour
{
    public void ForwardHit(object argument)
    {
    }
}
