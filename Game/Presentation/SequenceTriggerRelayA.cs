using OvanaEngine;

// Completes its path-end node when content sends its message.
public class SequenceTriggerRelayA : MonoBehaviour
{
    public PathEndNode node;

    public void TriggerPathEndNode()
    {
        node.Complete();
    }
}
