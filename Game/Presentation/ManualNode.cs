// A node completed from outside only: by SequenceTriggerRelayB, whose
// message content sends (the level's start is such a node).
public class ManualNode : SequenceNode
{
    public override void OnActivated() {}

    public void Complete()
    {
        Completed = true;
    }
}
