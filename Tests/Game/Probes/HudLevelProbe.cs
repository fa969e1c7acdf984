using System.Collections;
using OvanaEngine;

// The playable level added to level 0's interface, as the loading screen
// adds it, with its HUD: the progress a second into the walk and seconds
// later (the marker climbing), the giant's hit box handed to the nearest
// peasant's hit receiver (the score rising), then a grab of the nearest
// child peasant (the rage meter shown). Each state is logged with a frame that the capture keeps (every
// fifth), for the captured frames to be read there.
public class HudLevelProbe : MonoBehaviour
{
    IEnumerator Start()
    {
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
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

        // The giant's hit box reaching the nearest peasant's receiver, as the
        // trigger forwarder hands it on when a strike's sweep meets the unit
        // (a strike aimed by the probe may miss a peasant on the move).
        Collider hitBox = null;
        foreach (Collider c in giant.GetComponentsInChildren(typeof(Collider)))
            if (c.tag == GameConstants.Tags.FirstHitter)
                hitBox = c;
        HitReceiver struck = NearestReceiver(giant.transform.position);
        struck.ReceiveHit(hitBox);
        float until = Time.time + 2f;
        while (keeper.Total <= 0 && Time.time < until)
            yield return null;
        // A second on, so the marker has moved on as well.
        yield return new WaitForSeconds(1f);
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

    static HitReceiver NearestReceiver(Vector3 from)
    {
        HitReceiver nearest = null;
        float best = float.MaxValue;
        foreach (Object found in Object.FindObjectsOfType(typeof(HitReceiver)))
        {
            HitReceiver receiver = (HitReceiver)found;
            UnitDescriptor unit = receiver.GetComponent<UnitDescriptor>();
            if (unit == null || unit.unitType != UnitDescriptor.UnitType.Peasant)
                continue;
            float distance = (receiver.transform.position - from).sqrMagnitude;
            if (distance < best)
            {
                best = distance;
                nearest = receiver;
            }
        }
        return nearest;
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
