using OvanaEngine;

// Loads the level that follows the current one in the build order, in
// place of it. Nothing in the scripts calls LoadNextLevel: a scene reaches
// it by name (an animation event of a clip, or a message). No check is made
// against the number of levels: an index past the last one goes to the
// engine, which logs that it cannot load it, and the game goes on.
public class NextLevelLoader : MonoBehaviour
{
    public void LoadNextLevel()
    {
        Application.LoadLevel(Application.loadedLevel + 1);
    }
}
