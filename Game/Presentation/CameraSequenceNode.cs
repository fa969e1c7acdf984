using System.Collections;

// Plays its camera sequence when activated. It never completes by itself:
// another node's completion or an outside call moves the graph on.
public class CameraSequenceNode : SequenceNode
{
    public CameraSequence sequence;

    public override void OnActivated()
    {
        StartCoroutine(GameConstants.Coroutines.CameraNodePlay);
    }

    internal IEnumerator PlayRoutine()
    {
        yield return sequence.Play();
    }
}
