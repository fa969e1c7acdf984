using OvanaEngine;

// The speed blender's cases frame by frame at --frame-time 0.02, read after
// its coroutine has stepped (LateUpdate): a fresh blender's first blend, an
// unknown mode, run to stop over 0.1 s, walk's and run's side limits, and
// walk asked halfway through run to stop.
public class SpeedBlendProbe : MonoBehaviour
{
    public SpeedBlender blender;
    int frame;
    float previous;
    bool falling = true;
    float beforeUnknownMode;
    float reached;

    void Start()
    {
        SpeedBlender fresh = new GameObject("Fresh Blender").AddComponent<SpeedBlender>();
        fresh.BlendToMode1(5f);
        Probe.Log("fresh BlendToMode1(5) speed in the call", fresh.Speed);
        Probe.Log("fresh BlendToMode1(5) moving", fresh.Moving);
        Destroy(fresh.gameObject);
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 1)
        {
            Probe.Log("speed after its start", blender.Speed);
            Probe.Log("moving after its start", blender.Moving);
            Probe.Log("SideSpeedLimit at run", blender.SideSpeedLimit);
            blender.BlendToMode(3, 1f);
            Probe.Log("BlendToMode(3,1) speed and moving", blender.Speed + " " + blender.Moving);
            blender.BlendToMode0(0.1f);
            Probe.Log("BlendToMode0(0.1) in the call", blender.Speed + " " + blender.Moving);
            previous = blender.Speed;
        }
        else if (frame <= 9)
        {
            // Falling until it rests on 0 exactly.
            falling &= blender.Speed < previous || (blender.Speed == 0f && previous == 0f);
            previous = blender.Speed;
            if (frame == 9)
            {
                Probe.Log("run to stop over 0.1 s falls every frame", falling);
                Probe.Log("speed 0.16 s after BlendToMode0(0.1)", blender.Speed);
                blender.BlendToMode1(0.04f);
            }
        }
        else if (frame == 13)
        {
            Probe.Log("speed after BlendToMode1(0.04)", blender.Speed);
            Probe.Log("SideSpeedLimit at walk", blender.SideSpeedLimit);
            blender.BlendToMode2(0.02f);
        }
        else if (frame == 15)
        {
            Probe.Log("speed after BlendToMode2(0.02)", blender.Speed);
            blender.BlendToMode0(1f);
        }
        else if (frame == 27)
        {
            beforeUnknownMode = blender.Speed;
            blender.BlendToMode(3, 1f);
        }
        else if (frame == 28)
        {
            Probe.Log("BlendToMode(3,1) leaves the running blend", blender.Speed < beforeUnknownMode && !blender.Moving);
        }
        else if (frame == 40)
        {
            // Half of run to stop over 1 s: near 6.25.
            reached = blender.Speed;
            Probe.Log("halfway from run to stop", Mathf.Abs(reached - 6.25f) < 0.2f);
            blender.BlendToMode1(1f);
            Probe.Log("walk asked halfway starts from the speed reached", blender.Speed == reached && blender.Moving);
        }
        else if (frame == 41)
        {
            float expected = Mathf.Lerp(reached, 8f, 0.02f);
            Probe.Log("walk a frame later is 0.02 of the way from the speed reached",
                      Mathf.Abs(blender.Speed - expected) < 0.005f);
        }
    }
}
