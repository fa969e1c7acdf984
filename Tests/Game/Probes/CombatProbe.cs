using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// The base of the giant's combat probes: finds the giant's parts, stops the
// giant a fifth along its path facing along it (it walks one frame first, so
// that its facing follows the path), keeps the target selector still so that
// the probe sets its target, records the named points of the clips as they
// call the giant, then runs the probe's cases.
public abstract class CombatProbe : MonoBehaviour
{
    protected GameObject giant;
    protected Transform body;
    protected GiantCombat combat;
    protected GiantCombatArc arc;
    protected GiantSweeper sweeper;
    protected TargetSelector selector;
    protected AimController aim;
    protected Animation giantAnimation;
    protected GiantMover mover;
    protected SpeedBlender blender;
    protected ClipPointRecorder points;

    void Awake()
    {
        giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        body = giant.transform;
        combat = giant.GetComponent<GiantCombat>();
        arc = giant.GetComponent<GiantCombatArc>();
        selector = giant.GetComponent<TargetSelector>();
        aim = giant.GetComponent<AimController>();
        giantAnimation = giant.GetComponent<Animation>();
        mover = giant.GetComponent<GiantMover>();
        blender = giant.GetComponent<SpeedBlender>();
        sweeper = combat.sweeper;
        blender.enabled = false;
        blender.Speed = 12.5f;
        points = giant.AddComponent<ClipPointRecorder>();
    }

    IEnumerator Start()
    {
        yield return null;
        blender.Speed = 0f;
        mover.pathFraction = GiantMover.StartFraction;
        selector.enabled = false;
        yield return null;
        yield return null;
        Probe.Log("giant stands at", Rounding.Of(body.position) + " facing " + Rounding.Of(body.forward));
        yield return StartCoroutine(Cases());
        Probe.Log("cases done in frame", Time.frameCount);
    }

    protected abstract IEnumerator Cases();

    protected static AttackTarget Target(string name)
    {
        return GameObject.Find(name).GetComponent<AttackTarget>();
    }

    // The selector's current target, which the strikes follow.
    protected void Track(AttackTarget tracked)
    {
        selector.current = tracked;
    }

    // Until the action's clip has played out and the fade after it is over. (A
    // coroutine waits on another through the handle StartCoroutine answers.)
    protected IEnumerator UntilSettled()
    {
        for (int i = 0; i < 500 && combat.IsBusy; ++i)
            yield return null;
        yield return StartCoroutine(ProbeWaits.Frames(25));
    }

    // The clips of the giant that weigh anything, "name:weight" with two decimals, by name.
    protected string WeighingClips()
    {
        List<string> rows = new List<string>();
        foreach (AnimationState state in giantAnimation)
            if (state.weight > 0.0005f)
                rows.Add(state.name + ":" + Mathf2(state.weight));
        rows.Sort(string.CompareOrdinal);
        return string.Join(" ", rows.ToArray());
    }

    protected static string Mathf2(float f)
    {
        float r = Mathf.Round(f * 100f) / 100f;
        return (r == 0f ? 0f : r).ToString("R", CultureInfo.InvariantCulture);
    }

    // Degrees from the path's direction to the direction, positive to the right, two decimals.
    protected string AngleFromBase(Vector3 direction)
    {
        return Mathf2(GeometryUtil.SignedAngleUp(mover.PathDirection, direction));
    }
}
