using System.Globalization;
using OvanaEngine;

// On the demo's animated cube: logs each event of its looping clip with the
// event's time, cross-fades at frame 120 to a one-second looped cut of the
// clip made with AddClip, and at the start checks a clip built by script
// on a game object of its own.
public class DemoAnimation : MonoBehaviour
{
    const int CrossFadeFrame = 120;
    const string CutName = "DemoSwingCut";

    Animation swing;
    int framesSeen;

    static string Number(float value)
    {
        return value.ToString("0.0##", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        swing = GetComponent<Animation>();
        // Frames 0 to 30 of the 30 fps clip, closed into a loop.
        swing.AddClip(swing.clip, CutName, 0, 30, true);
        CheckScriptClip();
    }

    // The clip's events hand their own time to a handler taking a float.
    void OnStep(float time)
    {
        Debug.Log("DemoAnimation: event at " + Number(time));
    }

    void Update()
    {
        framesSeen++;
        if (framesSeen != CrossFadeFrame)
            return;
        swing.CrossFade(CutName);
        Debug.Log("DemoAnimation: cross-fade");
    }

    // x from 0 to 2 over a second, sampled a quarter through.
    void CheckScriptClip()
    {
        GameObject probe = new GameObject("Demo Clip Probe");
        Animation animation = probe.AddComponent<Animation>();
        AnimationClip clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 1, 2));
        animation.AddClip(clip, "Slide");
        animation.Play("Slide");
        animation["Slide"].normalizedTime = 0.25f;
        animation.Sample();
        Debug.Log("DemoAnimation: script clip puts x at " + Number(probe.transform.localPosition.x));
        animation.Stop();
    }
}
