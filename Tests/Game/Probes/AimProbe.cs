using System.Globalization;
using OvanaEngine;

// The giant's aiming and target picking under a fixed camera, the pointer
// moved by scripted touches: one line a frame after both behaviours have
// updated, "probe aim FRAME TOUCHES CURRENT AIMPOINT GROUNDPOINT SIDE
// GATE", and the cases the probe starts itself: the fallback moved to the
// aim point, the input gate shut and opened, and a target's cooldown.
public class AimProbe : MonoBehaviour
{
    TargetSelector selector;
    AimController aim;
    SpeedBlender gate;
    Collider targetCollider;
    int frame;
    Vector3 groundWhenShut;
    int offFrames;

    void Awake()
    {
        GameObject giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        selector = giant.GetComponent<TargetSelector>();
        aim = giant.GetComponent<AimController>();
        gate = giant.GetComponent<SpeedBlender>();
        targetCollider = GameObject.Find("Target").GetComponent<Collider>();
        Probe.Log("screen", Screen.width + "x" + Screen.height);
    }

    static string F(Vector3 v)
    {
        return "(" + F(v.x) + "," + F(v.y) + "," + F(v.z) + ")";
    }

    static string F(float f)
    {
        float r = Mathf.Round(f * 1000f) / 1000f;
        return (r == 0f ? 0f : r).ToString("R", CultureInfo.InvariantCulture);
    }

    void LateUpdate()
    {
        ++frame;
        AttackTarget current = selector.Current;
        Debug.Log("probe aim " + Time.frameCount + " " + Input.touchCount + " " +
                  (current != null ? current.gameObject.name : "null") + " " + F(selector.aimPoint) + " " +
                  F(aim.GroundPoint) + " " + aim.Side + " " + gate.Moving);
        if (current == selector.fallback && selector.aimPoint != Vector3.zero && frame < 40)
        {
            selector.MoveFallbackToAim();
            Probe.Log("fallback moved to the aim point", F(selector.fallback.transform.position) == F(selector.aimPoint));
        }
        if (frame == 40)
        {
            gate.enabled = false;
            gate.Moving = false;
            groundWhenShut = aim.GroundPoint;
        }
        else if (frame > 40 && frame < 60)
        {
            if (aim.GroundPoint != groundWhenShut)
                Probe.Log("the aim changed while the gate was shut in frame", frame);
        }
        else if (frame == 60)
        {
            gate.Moving = true;
            Probe.Log("aim held while the gate was shut", aim.GroundPoint == groundWhenShut);
        }
        else if (frame == 62)
        {
            Probe.Log("aim follows again once the gate opens", aim.GroundPoint != groundWhenShut);
            targetCollider.gameObject.SendMessage("DisableForCooldown");
            Probe.Log("collider after DisableForCooldown", targetCollider.enabled);
        }
        else if (frame > 62 && frame <= 80)
        {
            if (!targetCollider.enabled)
                ++offFrames;
            if (frame == 80)
                Probe.Log("frames of 0.02 s the collider stayed off after the call's frame", offFrames);
        }
    }
}
