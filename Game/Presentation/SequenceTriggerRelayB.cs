using OvanaEngine;

// Completes its manual node when content sends its message (the giant
// spawner's start clip does in the playable level).
public class SequenceTriggerRelayB : MonoBehaviour
{
    public ManualNode node;

    public void TriggerManualNode()
    {
        node.Complete();
    }
}
