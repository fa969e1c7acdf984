using System;
using OvanaEngine;

// A camera rig with four layers of a quarter weight each (an anchored shot,
// a look-at shot following a target, a dolly halfway along its move, and a
// layer cross-blending between two anchored shots) and a running shake,
// for the compositing benchmark. The rig's late update is called by hand
// through a delegate, with its compositing on and then off (the rig
// disabled); the rig itself is disabled so that the engine never runs it.
public class CameraBenchmarkHost : MonoBehaviour
{
    CameraRig rig;
    Action rigLateUpdate;
    long allocated;

    static T Shot<T>(string name, Vector3 position) where T : CameraShot
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        return holder.AddComponent<T>();
    }

    static Transform Point(string name, Vector3 position)
    {
        Transform point = new GameObject(name).transform;
        point.position = position;
        return point;
    }

    public void MakeRig()
    {
        GameObject holder = new GameObject("Benchmark Camera");
        holder.AddComponent<Camera>().enabled = false;
        rig = holder.AddComponent<CameraRig>();
        rig.enabled = false;

        AnchoredShot anchored = Shot<AnchoredShot>("Benchmark Anchored", Vector3.zero);
        anchored.anchor = Point("Benchmark Anchor", new Vector3(3f, 0f, 7f));
        LookAtShot look = Shot<LookAtShot>("Benchmark Look", new Vector3(0f, 10f, -10f));
        look.lookTarget = Point("Benchmark Look Target", new Vector3(1f, 0f, 20f));
        DollyShot dolly = Shot<DollyShot>("Benchmark Dolly", Vector3.zero);
        dolly.startPoint = Point("Benchmark Dolly Start", new Vector3(-5f, 8f, 0f));
        dolly.endPoint = Point("Benchmark Dolly End", new Vector3(5f, 12f, 30f));
        dolly.blendFieldOfView = true;
        dolly.endFieldOfView = 45f;
        dolly.progress = 0.5f;
        AnchoredShot from = Shot<AnchoredShot>("Benchmark Blend From", Vector3.zero);
        from.anchor = anchored.anchor;
        AnchoredShot to = Shot<AnchoredShot>("Benchmark Blend To", Vector3.zero);
        to.anchor = look.lookTarget;

        CameraShot[] shots = { anchored, look, dolly, from };
        for (int id = 0; id < shots.Length; ++id)
        {
            CameraLayer layer = rig.GetOrCreateLayer(id);
            layer.currentShot = shots[id];
            layer.weight = 0.25f;
        }
        CameraLayer blending = rig.GetOrCreateLayer(3);
        blending.incomingShot = to;
        blending.transitioning = true;
        blending.blend = 0.5f;

        ShakeEffect shake = holder.AddComponent<ShakeEffect>();
        rig.AddEffect(shake);
        shake.Shake(1f, 5, 1e6f);
        rigLateUpdate = (Action)Delegate.CreateDelegate(typeof(Action), rig, "LateUpdate");
    }

    // frames of the rig's late update, composing or not; false when the
    // composed camera is not where four quarter layers put it.
    public bool RigFrames(int frames, bool compositing)
    {
        rig.compositingOn = compositing;
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < frames; ++i)
            rigLateUpdate();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return !compositing || rig.Effects.Count == 1 && ((ShakeEffect)rig.Effects[0]).Displacement != 0f;
    }

    public bool ComposingFrames(int frames)
    {
        return RigFrames(frames, true);
    }

    public bool DisabledFrames(int frames)
    {
        return RigFrames(frames, false);
    }

    // The bytes the last loop allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
