using System.Collections;
using OvanaEngine;

// The HUD of a scene without a spawner: the bar and the meter log their
// null references at start; everything draws all the same.
public class HudWithoutSpawnerProbe : MonoBehaviour
{
    readonly HudDrawLog draws = new HudDrawLog();

    IEnumerator Start()
    {
        draws.Install();
        GameObject hud = GameObject.Find(GameConstants.Objects.Hud);
        LevelProgressBar bar = hud.GetComponent<LevelProgressBar>();
        RageMeter meter = hud.GetComponent<RageMeter>();
        yield return null;
        yield return null;
        draws.Clear();
        yield return null;
        Probe.Log("without a spawner: bar frame, marker, rage bar, score labels drawn",
                  draws.Drew(bar.frameTexture) + ", " + draws.Drew(bar.markerTexture) + ", " + draws.Drew(meter.barTexture) + ", " +
                  (draws.labels.Count > 0));
        Probe.Log("without a spawner: progress, mover, relay",
                  bar.progress + ", " + (bar.mover == null ? "none" : "set") + ", " + (meter.relay == null ? "none" : "set"));
        Probe.Log("cases done in frame", Time.frameCount);
    }
}
