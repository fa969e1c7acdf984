using System.Collections;
using OvanaEngine;

// The time-scale requests in the player, read back as the engine applies
// them: the scale set in one frame is the next frame's game step over its
// real one (the scene runs with --frame-time 0.02). Requesters are
// behaviours of their own; the probe and one requester keep their objects
// across the level load at the end.
public class TimeScaleProbe : MonoBehaviour
{
    const float FrameSeconds = 0.02f;
    ScaleRequester first, second, third, persistent;

    void Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        first = ScaleRequester.Make("First Requester", false);
        second = ScaleRequester.Make("Second Requester", false);
        third = ScaleRequester.Make("Third Requester", false);
        persistent = ScaleRequester.Make("Persistent Requester", true);
        StartCoroutine(Steps());
    }

    // The scale applied from the next frame on, logged under the name.
    IEnumerator Measure(string name)
    {
        yield return null;
        Probe.Log("scale " + name, Rounding.Of(Time.deltaTime / FrameSeconds));
        Probe.Log("scale read back " + name, Rounding.Of(Time.timeScale));
    }

    IEnumerator Steps()
    {
        yield return null;
        Probe.Log("managers before", Object.FindObjectsOfType(typeof(TimeScaleManager)).Length);
        TimeScaleManager.SetScale(first, 0f);
        TimeScaleManager.SetScale(second, 0.5f);
        Probe.Log("manager object", TimeScaleManager.Instance.gameObject.name);
        Probe.Log("managers after two requests", Object.FindObjectsOfType(typeof(TimeScaleManager)).Length);
        yield return StartCoroutine(Measure("with 0 and 0.5"));
        TimeScaleManager.ClearScale(first);
        yield return StartCoroutine(Measure("after clearing 0"));
        TimeScaleManager.ClearScale(second);
        yield return StartCoroutine(Measure("after clearing 0.5"));

        TimeScaleManager.SetScale(first, 2f);
        yield return StartCoroutine(Measure("with a lone 2"));
        TimeScaleManager.ClearScale(first);

        TimeScaleManager.SetScale(first, 0.2f);
        TimeScaleManager.SetScale(first, 0.7f);
        yield return StartCoroutine(Measure("after 0.2 then 0.7 from one requester"));
        TimeScaleManager.ClearScale(first);
        yield return StartCoroutine(Measure("after clearing its one request"));

        // A scale set directly stands through a clear from a non-requester
        // and through the manager's frames.
        Time.timeScale = 0.3f;
        TimeScaleManager.ClearScale(third);
        yield return StartCoroutine(Measure("set directly, after a non-requester's clear"));
        yield return StartCoroutine(Measure("set directly, a frame later"));
        Time.timeScale = 1f;

        // A requester destroyed without clearing: its request holds only
        // until the manager's next frame drops it.
        TimeScaleManager.SetScale(third, 0f);
        Object.Destroy(third.gameObject);
        yield return StartCoroutine(Measure("the frame after its requester's destruction"));
        Probe.Log("the destroyed requester is null", third == null);
        yield return StartCoroutine(Measure("a frame later"));

        // ApplyScale skips a destroyed requester's request, with the manager's
        // frames stopped so that nothing drops it first.
        TimeScaleManager.Instance.enabled = false;
        TimeScaleManager.SetScale(second, 0.1f);
        Object.Destroy(second.gameObject);
        yield return null;
        TimeScaleManager.SetScale(first, 0.6f);
        yield return StartCoroutine(Measure("with 0.6 beside a destroyed requester's 0.1"));
        TimeScaleManager.ClearScale(first);
        TimeScaleManager.Instance.enabled = true;

        // A level load destroys the manager, whatever requests were in force.
        TimeScaleManager.SetScale(persistent, 0.25f);
        yield return StartCoroutine(Measure("with a persistent requester's 0.25"));
        Application.LoadLevel(1);
        while (Application.loadedLevel != 1)
            yield return null;
        Probe.Log("managers after the load", Object.FindObjectsOfType(typeof(TimeScaleManager)).Length);
        // The time manager keeps the step of the load's frame and then takes
        // a start-up step before it measures frames again.
        yield return null;
        yield return null;
        yield return StartCoroutine(Measure("after the load"));
        Probe.Log("persistent requester after the load", persistent != null);
    }
}
