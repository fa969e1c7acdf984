using OvanaEngine;

// Beside a giant whose grid or camera the scene lacks: the game goes on, and
// the mover walks while it can.
public class MissingReferenceProbe : MonoBehaviour
{
    int frame;

    void LateUpdate()
    {
        if (++frame != 10)
            return;
        GiantMover mover = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<GiantMover>();
        Probe.Log("frame 10 reached, fraction", Mathf.Round(mover.pathFraction * 1e4f) / 1e4f);
    }
}
