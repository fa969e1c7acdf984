using OvanaEngine;

// The hints a level shows, queued in array order when the level starts on
// the hint queue of the object with the hint-queue tag. Without that queue
// the start fails with the engine's null-reference error and nothing is
// queued; the level goes on.
public class HintList : MonoBehaviour
{
    public Hint[] hints;

    void Start()
    {
        HintQueue queue = GameObject.FindWithTag(GameConstants.Tags.HintQueue).GetComponent<HintQueue>();
        for (int i = 0; i < hints.Length; ++i)
            queue.Enqueue(hints[i]);
    }
}
