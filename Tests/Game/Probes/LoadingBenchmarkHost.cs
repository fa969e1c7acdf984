using OvanaEngine;

// The menu scene's host of the loading-screen benchmark: it shows the
// loading screen without its entrance's own load, then starts, watches and
// lets in the held-back load of the playable level on the benchmark's
// word, and reloads the menu scene between rounds. The benchmark reaches it
// through its static calls.
public class LoadingBenchmarkHost : MonoBehaviour
{
    static LoadingBenchmarkHost instance;
    static LoadingScreen screen;

    void Awake()
    {
        instance = this;
        screen = (LoadingScreen)Object.FindObjectOfType(typeof(LoadingScreen));
    }

    // The title shown and no switch running.
    public static bool Ready()
    {
        ScreenController controller = ScreenController.instance;
        return instance != null && controller != null && !controller.isSwitching &&
               ScreenController.currentScreen != null;
    }

    // Asks for the loading screen; true once it is current, its entrance
    // then stopped before the load it would start (its moves go on).
    public static bool ShowLoading()
    {
        if (ScreenController.currentScreen != screen)
        {
            ScreenController.ShowScreen(1);
            return false;
        }
        screen.StopCoroutine(GameConstants.Coroutines.LoadingIntro);
        return true;
    }

    public static bool BeginLoad()
    {
        screen.loadOperation = LoadingRules.StartHeldLoad();
        return screen.loadOperation != null;
    }

    // The load's progress; -1 without one.
    public static float Progress()
    {
        return screen.loadOperation == null ? -1f : screen.loadOperation.progress;
    }

    public static void AllowActivation()
    {
        screen.loadOperation.allowSceneActivation = true;
    }

    public static bool IsDone()
    {
        return screen.loadOperation != null && screen.loadOperation.isDone;
    }

    public static void ReloadMenu()
    {
        instance = null;
        Application.LoadLevel(0);
    }
}
