using OvanaEngine;

// Loads the playable level at once.
public class PlayableLevelLoader : MonoBehaviour
{
    void Start()
    {
        Application.LoadLevel(1);
    }
}
