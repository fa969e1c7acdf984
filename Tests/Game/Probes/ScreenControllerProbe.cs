using System.Collections;
using OvanaEngine;

// The screen controller in the player, frames of 0.02 s on both clocks, its
// list led by a null entry: the first switch (to screen 0, through black)
// with the fader black before it; a tap while it runs and one after; the
// direct switch between two screens of non-zero transition, with a request
// made during it; a switch to a direct screen; AnimateValue; an id that no
// screen carries; a fade path from a current screen; and a request with no
// controller. The screens log their own calls; this probe logs the fader
// ("fader <seconds>=<alpha>") and the rest.
public class ScreenControllerProbe : MonoBehaviour
{
    public RecordingScreen first;
    public RecordingScreen second;
    public RecordingScreen direct;
    ScreenController controller;
    bool sampling;
    string fadeName = "first";
    bool wasSwitching;

    void Awake()
    {
        controller = (ScreenController)Object.FindObjectOfType(typeof(ScreenController));
        controller.screens.Insert(0, null);
        ScreenFader.SetBlack();
        sampling = true;
    }

    static float Since()
    {
        return Time.realtimeSinceStartup - RecordingScreen.origin;
    }

    static IEnumerator Until(float seconds)
    {
        while (Since() < seconds - 1e-4f)
            yield return null;
    }

    void LateUpdate()
    {
        if (RecordingScreen.origin < 0f)
            return;
        if (sampling)
            Probe.Log("fader " + fadeName + " " + RecordingScreen.Since(), Rounding.Of(ScreenFader.Instance.alpha));
        bool switching = controller != null && controller.isSwitching;
        if (wasSwitching && !switching)
            Probe.Log("switch ended", RecordingScreen.Since());
        wasSwitching = switching;
    }

    static string Current()
    {
        return ScreenController.currentScreen == null ? "none" : ScreenController.currentScreen.screenId.ToString();
    }

    IEnumerator Start()
    {
        // The controller's Start showed screen 0 in this frame, before or after this one.
        yield return null;
        Probe.Log("current after the first frame", Current());
        Probe.Log("switching after the first frame", controller.isSwitching);
        yield return StartCoroutine(Until(0.5f));
        sampling = false;
        Probe.Log("clicks while switching", first.clicksWhileSwitching);
        Probe.Log("mouse events while switching", first.eventsWhileSwitching);
        Probe.Log("colour while switching", first.colourWhileSwitching);

        yield return StartCoroutine(Until(0.8f));
        Probe.Log("clicks after the switch", first.clicks);
        Probe.Log("colour after the switch", first.colourOtherwise);

        // ---- Focus a field, then switch directly between two screens of transition 1 ----
        yield return StartCoroutine(Until(1f));
        first.focusRequested = true;
        yield return StartCoroutine(Until(1.1f));
        Probe.Log("focused before the switch", GUIUtility.keyboardControl != 0);
        yield return StartCoroutine(Until(1.2f));
        sampling = true;
        fadeName = "direct";
        ScreenController.ShowScreen(2);
        yield return StartCoroutine(Until(1.3f));
        ScreenController.ShowScreen(3);
        Probe.Log("asked for 3 during the switch at", RecordingScreen.Since());
        yield return StartCoroutine(Until(1.5f));
        sampling = false;
        Probe.Log("current after the direct switch", Current());

        // ---- 3 again, after the switch: to a screen of transition 0 ----
        yield return StartCoroutine(Until(1.6f));
        ScreenController.ShowScreen(3);
        yield return StartCoroutine(Until(1.9f));
        Probe.Log("current after asking again", Current());
        Probe.Log("shows of 3", direct.shows);

        // ---- AnimateValue: 0.1 s, then 0 to 1 over 0.5 s ----
        yield return StartCoroutine(Until(2f));
        float begun = Time.realtimeSinceStartup;
        direct.AnimateValue("glow", 0.1f, true, 0.5f,
                            () => Probe.Log("value started after", Rounding.Of(Time.realtimeSinceStartup - begun)));
        Probe.Log("value in the call", Rounding.Of(direct.animatedValues["glow"]));
        while (Time.realtimeSinceStartup - begun < 0.7f - 1e-4f)
        {
            yield return null;
            Probe.Log("value " + Rounding.Of(Time.realtimeSinceStartup - begun), Rounding.Of(direct.animatedValues["glow"]));
        }

        // ---- An id no screen carries ----
        yield return StartCoroutine(Until(2.8f));
        ScreenController.ShowScreen(7);
        Probe.Log("switching after asking for 7", controller.isSwitching);
        yield return StartCoroutine(Until(2.9f));
        Probe.Log("current after asking for 7", Current());

        // ---- Through black from a direct screen to screen 0 ----
        yield return StartCoroutine(Until(3f));
        sampling = true;
        fadeName = "back";
        ScreenController.ShowScreen(0);
        yield return StartCoroutine(Until(4.1f));
        sampling = false;
        Probe.Log("current after the fade path", Current());
        Probe.Log("shows of 0", first.shows);

        // ---- No controller ----
        Object.Destroy(controller);
        yield return null;
        Probe.Log("instance after its destruction", ScreenController.instance == null);
        ScreenController.ShowScreen(5);
        Probe.Log("done", true);
    }
}
