using System.Collections;
using OvanaEngine;

// Loads the playable level and checks, at the end of every frame from the
// level's uncovering after its intro to the end of the giant's path, that
// the game-play camera sees it: its feet and the top of its head project inside the screen, in
// front of the camera.
public class CameraLevelProbe : MonoBehaviour
{
    // The top of the giant's head above its feet.
    const float HeadHeight = 5.6f;

    bool pathCompleted;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        GameEvents.PathCompleted += OnPathCompleted;
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnDestroy()
    {
        GameEvents.PathCompleted -= OnPathCompleted;
    }

    void OnPathCompleted()
    {
        pathCompleted = true;
    }

    void OnLevelWasLoaded(int level)
    {
        if (level == 1)
            StartCoroutine(Watch());
    }

    IEnumerator Watch()
    {
        GameObject giant = null;
        while (giant == null)
        {
            yield return new WaitForEndOfFrame();
            giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        }
        Probe.Log("giant appeared in frame", Time.frameCount);
        while (!LevelUncovered.Now())
            yield return new WaitForEndOfFrame();
        Probe.Log("level uncovered in frame", Time.frameCount);
        Camera view = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<Camera>();
        int frames = 0, unseen = 0, firstUnseen = -1;
        while (!pathCompleted)
        {
            Vector3 feet = giant.transform.position;
            if (!Visible(view, feet) || !Visible(view, feet + new Vector3(0f, HeadHeight, 0f)))
            {
                ++unseen;
                if (firstUnseen < 0)
                    firstUnseen = Time.frameCount;
            }
            ++frames;
            yield return new WaitForEndOfFrame();
        }
        Probe.Log("path completed in frame", Time.frameCount);
        Probe.Log("frames the giant was watched", frames > 300);
        Probe.Log("frames the giant was out of view", unseen + (firstUnseen >= 0 ? " from frame " + firstUnseen : ""));
    }

    static bool Visible(Camera view, Vector3 point)
    {
        Vector3 screen = view.WorldToScreenPoint(point);
        return screen.z > 0f && screen.x >= 0f && screen.x <= Screen.width && screen.y >= 0f &&
               screen.y <= Screen.height;
    }
}
