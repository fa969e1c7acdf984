using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Holds the scene's screens, shows one of them at a time and draws it from
// its own GUI pass. A switch to another screen, asked for by id from
// anywhere through ShowScreen, runs as a coroutine on real time: directly
// (hide, wait, show) or through black (hide, wait, fade out, show, fade
// in). While it runs every further request is dropped and the GUI is
// disabled, so no button of the screen on show can be pressed.
//
// The current screen is static, so it outlives a level load; a screen
// destroyed with its scene compares equal to null, so the next scene's
// controller starts as if no screen were current.
public class ScreenController : MonoBehaviour
{
    public const float FadeDuration = 0.4f;
    // The GUI colour while switching: its alpha of 2 shows dimmed controls at full strength.
    public static readonly Color SwitchingColor = new Color(1f, 1f, 1f, 2f);

    public List<InterfaceScreen> screens = new List<InterfaceScreen>();
    bool switching;

    public static InterfaceScreen currentScreen;
    public static ScreenController instance;

    public bool isSwitching
    {
        get { return switching; }
        set { switching = value; }
    }

    // Asks the scene's controller for the screen of that id. With no
    // controller, or no screen of that id, it says so and nothing switches.
    public static void ShowScreen(int id)
    {
        if (instance == null)
        {
            GameLog.warning(string.Format(GameConstants.Logs.NoScreenController, id));
            return;
        }
        instance.SwitchTo(id);
    }

    // The first screen of the list, in its order, that carries the id; null entries are skipped.
    public void SwitchTo(int id)
    {
        for (int i = 0; i < screens.Count; ++i)
            if (MatchesScreenId(screens[i], id))
            {
                BeginSwitch(id, screens[i]);
                return;
            }
        GameLog.warning(string.Format(GameConstants.Logs.UnknownScreen, id));
    }

    public static bool MatchesScreenId(InterfaceScreen screen, int id)
    {
        return screen != null && screen.screenId == id;
    }

    // A request made while a switch runs is dropped; the caller is not told.
    public void BeginSwitch(int id, InterfaceScreen next)
    {
        if (isSwitching)
            return;
        StartCoroutine(SwitchRoutine(id, next));
    }

    void Awake()
    {
        instance = this;
    }

    void Start()
    {
        TimeScaleManager.ClearScale(this);
        ShowScreen(0);
    }

    void OnGUI()
    {
        GUI.enabled = !isSwitching;
        if (!GUI.enabled)
            GUI.color = SwitchingColor;
        if (currentScreen != null)
            currentScreen.DrawGui();
    }

    void OnDestroy()
    {
        instance = null;
    }

    // Through black when the next screen asks for it and the current one
    // does not (or there is none); otherwise directly. Every wait is on real
    // time, polled once a frame. The fades are waited for by their length,
    // not their handles: a fade another caller starts meanwhile (a level's
    // flow covering the screen at its start) stops the fader's coroutine,
    // and a wait on a stopped coroutine never ends.
    public IEnumerator SwitchRoutine(int id, InterfaceScreen next)
    {
        isSwitching = true;
        InterfaceScreen current = currentScreen;
        bool throughBlack = next.transition != 0 && (current == null || current.transition == 0);
        if (throughBlack)
        {
            // The scene's first screen appears at once under the fade-in.
            if (current != null)
            {
                current.Hide();
                Timer hiding = new Timer(current.GetHideDuration(), true);
                while (hiding)
                    yield return null;
                ScreenFader.FadeOut(FadeDuration);
                Timer fadingOut = new Timer(FadeDuration, true);
                while (fadingOut)
                    yield return null;
            }
            if (next != null)
                next.Show();
            InterfaceScreen previous = current;
            currentScreen = next;
            ScreenFader.FadeIn(FadeDuration);
            Timer fadingIn = new Timer(FadeDuration, true);
            while (fadingIn)
                yield return null;
            if (previous != null)
                previous.OnHidden();
        }
        else
        {
            if (current != null)
            {
                current.Hide();
                Timer hiding = new Timer(current.GetHideDuration(), true);
                while (hiding)
                    yield return null;
                current.OnHidden();
                GUI.FocusControl("");
            }
            next.Show();
            currentScreen = next;
        }
        isSwitching = false;
    }
}
