using OvanaEngine;

// The level flow in the player: the scene's "Level Loader" and the probe's
// own loader, which the probe keeps across loads, are sent LoadNextLevel by
// --input steps. The probe logs each level loaded with whether level 0's
// objects are gone (a full load), and the level the game is in every 10th
// frame, so a load past the last level shows the game going on where it was.
public class LevelFlowProbe : MonoBehaviour
{
    void Start()
    {
        DontDestroyOnLoad(gameObject);
        Probe.Log("level at start", Application.loadedLevel);
    }

    void OnLevelWasLoaded(int level)
    {
        Probe.Log("level loaded", level + ", level 0's loader gone " + (GameObject.Find("Level Loader") == null));
    }

    void Update()
    {
        if (Time.frameCount % 10 == 0)
            Probe.Log("level in frame " + Time.frameCount, Application.loadedLevel);
    }
}
