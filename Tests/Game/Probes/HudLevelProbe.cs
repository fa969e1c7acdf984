using System.Collections;
using OvanaEngine;

// The playable level added to level 0's interface, as the loading screen
// adds it, with its HUD: the progress a second into the walk and seconds
// later (the marker climbing), strikes at the nearest struck unit until
// one scores (the score rising), then a grab of the nearest child peasant (the rage meter
// shown). Each state is logged with a frame that the capture keeps (every
// fifth), for the captured frames to be read there.
public class HudLevelProbe : MonoBehaviour
{
    IEnumerator Start()
    {
        AsyncOperation loading = Application.LoadLevelAdditiveAsync(1);
        while (!loading.isDone)
            yield return null;
        GameObject giant = null;
        while (giant == null)
        {
            yield return null;
            giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        }
        GameObject hud = GameObject.Find(GameConstants.Objects.Hud);
        LevelProgressBar bar = hud.GetComponent<LevelProgressBar>();
        RageMeter meter = hud.GetComponent<RageMeter>();
        ScoreKeeper keeper = hud.GetComponent<ScoreDisplay>().scoreKeeper;
        GiantCombat combat = giant.GetComponent<GiantCombat>();
        yield return new WaitForSeconds(1f);
        yield return StartCoroutine(CapturedFrame());
        float early = bar.progress;
        Probe.Log("early walk: progress, score, meter alpha in frame " + Time.frameCount,
                  Rounding.Of(early) + ", " + keeper.Total + ", " + Rounding.Of(meter.alpha));

        // The nearest struck unit may lie beyond the arc: strike again as the walk goes on.
        float until = Time.time + 10f;
        while (keeper.Total <= 0 && Time.time < until)
        {
            if (!combat.IsBusy)
                combat.Attack(Nearest(giant.transform.position, AttackTarget.Strike));
            yield return null;
        }
        yield return StartCoroutine(CapturedFrame());
        Probe.Log("after a strike: score above 0", keeper.Total > 0);
        Probe.Log("after a strike: in frame", Time.frameCount);

        while (combat.IsBusy)
            yield return null;
        AttackTarget child = Nearest(giant.transform.position, AttackTarget.Grab);
        combat.Grab(child);
        until = Time.time + 4f;
        while (meter.alpha < 1f && Time.time < until)
            yield return null;
        yield return StartCoroutine(CapturedFrame());
        Probe.Log("after a grab: the meter shown, its fill above 0", (meter.alpha >= 1f) + ", " + (meter.fill > 0f));
        Probe.Log("after a grab: in frame", Time.frameCount);
        Probe.Log("the marker climbed with the walk", bar.progress > early + 0.01f);
        Probe.Log("cases done in frame", Time.frameCount);
    }

    static IEnumerator CapturedFrame()
    {
        while (Time.frameCount % 5 != 0)
            yield return null;
    }

    static AttackTarget Nearest(Vector3 from, int kind)
    {
        AttackTarget nearest = null;
        float best = float.MaxValue;
        foreach (Object found in Object.FindObjectsOfType(typeof(AttackTarget)))
        {
            AttackTarget target = (AttackTarget)found;
            if (target.kind != kind || target.targetObject == null)
                continue;
            float distance = (target.transform.position - from).sqrMagnitude;
            if (distance < best)
            {
                best = distance;
                nearest = target;
            }
        }
        return nearest;
    }
}
