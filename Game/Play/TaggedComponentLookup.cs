using OvanaEngine;

// Level code with no caller in the game: one component of the object that
// carries a fixed tag, found on first use and kept while it lives.
public class TaggedComponentLookup : MonoBehaviour
{
    ScoreKeeper found;

    public ScoreKeeper Found
    {
        get
        {
            if (found == null)
                found = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreKeeper>();
            return found;
        }
    }
}
