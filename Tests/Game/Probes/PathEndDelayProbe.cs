using System.Collections;
using OvanaEngine;

// The path-end delays of the scene ("Path End Delay" and "Doomed Path End
// Delay") in the player, frames of 0.02 s: path-completed events raised
// through the hub, each starting one wait per listener; when each wait ends,
// in frames of game time; nothing else changed (time scale, HUD switch,
// level, the scene's objects); a wait at time scale 0.5 lasting 4 s of real
// time; and the doomed delay, destroyed, answering no later event.
public class PathEndDelayProbe : MonoBehaviour
{
    PathEndDelay kept;
    PathEndDelay doomed;

    static string State()
    {
        return "game step " + Rounding.Of(Time.deltaTime) + ", hud " + StaticSwitch.showHud + ", level " +
               Application.loadedLevel + ", objects " + Object.FindObjectsOfType(typeof(Transform)).Length;
    }

    string Delays()
    {
        return kept.delaysStarted + "/" + kept.delaysRunning + " " + doomed.delaysStarted + "/" + doomed.delaysRunning;
    }

    // Waits until the kept delay's running count falls below the count, and
    // logs the frames of 0.02 s from the event to then.
    IEnumerator FramesUntilBelow(int running, int eventFrame, string name)
    {
        while (kept.delaysRunning >= running && Time.frameCount < eventFrame + 500)
            yield return null;
        Probe.Log(name, Time.frameCount - eventFrame);
    }

    IEnumerator Start()
    {
        kept = GameObject.Find("Path End Delay").GetComponent<PathEndDelay>();
        doomed = GameObject.Find("Doomed Path End Delay").GetComponent<PathEndDelay>();
        yield return null;
        string before = State();
        int firstEvent = Time.frameCount;
        GameEvents.RaisePathCompleted();
        Probe.Log("delays started/running after one event", Delays());
        Probe.Log("nothing else changed by the event", State() == before);
        yield return null;
        Probe.Log("nothing else changed a frame later", State() == before);
        for (int i = 0; i < 50; ++i)
            yield return null;
        int secondEvent = Time.frameCount;
        GameEvents.RaisePathCompleted();
        Probe.Log("delays started/running after a second event 1 s later", Delays());
        // Each wait ends 2 s after its event, the first while the second runs.
        yield return StartCoroutine(FramesUntilBelow(2, firstEvent, "frames from the first event to its wait's end"));
        Probe.Log("delays started/running then", Delays());
        yield return StartCoroutine(FramesUntilBelow(1, secondEvent, "frames from the second event to its wait's end"));
        Probe.Log("nothing else changed by the waits", State() == before);

        // At half speed a wait of 2 s of game time takes 4 s.
        TimeScaleManager.SetScale(this, 0.5f);
        yield return null;
        float start = Time.realtimeSinceStartup;
        GameEvents.RaisePathCompleted();
        while (kept.delaysRunning > 0)
            yield return null;
        Probe.Log("real seconds of a wait at scale 0.5", Rounding.Of(Mathf.Round((Time.realtimeSinceStartup - start) * 10f) / 10f));
        TimeScaleManager.ClearScale(this);
        while (doomed.delaysRunning > 0)
            yield return null;

        // A destroyed delay no longer listens.
        Destroy(doomed.gameObject);
        yield return null;
        GameEvents.RaisePathCompleted();
        Probe.Log("delays started/running after the doomed one is destroyed", Delays());
        yield return null;
        Probe.Log("the scene goes on", true);
    }
}
