using System.Collections;
using OvanaEngine;

// The camera rig and its shots in the player (frames of 0.02 s on both
// clocks). The scene's own rig, on the main camera with "Start Shot" as its
// initial shot, shows the start frame; every other case runs on a rig of
// its own made here, with its compositing called by hand or its layers read
// frame by frame, and on shots made here.
//
// Sections: the start frame; compositing; transitions; the shake; shots;
// shots destroyed while their layer blends.
public class CameraRigProbe : MonoBehaviour
{
    const float Frame = 0.02f;

    CameraRig sceneRig;
    Transform sceneCamera;
    FixedPoseShot startShot;

    void Start()
    {
        sceneCamera = GameObject.FindWithTag(GameConstants.Tags.Camera).transform;
        sceneRig = sceneCamera.GetComponent<CameraRig>();
        startShot = GameObject.Find("Start Shot").GetComponent<FixedPoseShot>();
        StartCoroutine(Steps());
    }

    // ---- The start frame -------------------------------------------------------------------
    // Each update sees the pose the previous frame's late update composed.
    void Update()
    {
        int frame = Time.frameCount;
        if (frame == 2 || frame == 3)
            Probe.Log("scene camera seen in update of frame " + frame, Rounding.Of(sceneCamera.position));
        if (frame == 2 || frame == 3)
            Probe.Log("scene rig enabled in update of frame " + frame, sceneRig.enabled);
        if (frame == 3)
            Probe.Log("start shot first asked in frame", startShot.firstAskedInFrame);
    }

    static CameraRig MakeRig(string name)
    {
        GameObject holder = new GameObject(name);
        holder.AddComponent<Camera>().enabled = false;
        CameraRig rig = holder.AddComponent<CameraRig>();
        rig.compositingOn = false;
        return rig;
    }

    static void Place(CameraRig rig, Vector3 position, Quaternion rotation, float fieldOfView)
    {
        rig.targetCamera.transform.position = position;
        rig.targetCamera.transform.rotation = rotation;
        rig.targetCamera.fieldOfView = fieldOfView;
    }

    IEnumerator Steps()
    {
        yield return StartCoroutine(Compositing());
        yield return StartCoroutine(Transitions());
        yield return StartCoroutine(Shakes());
        yield return StartCoroutine(Shots());
        yield return StartCoroutine(DestroyedShots());
        Probe.Log("rig cases done", true);
    }

    // ---- Compositing -----------------------------------------------------------------------
    IEnumerator Compositing()
    {
        CameraRig rig = MakeRig("Order Rig");
        rig.GetOrCreateLayer(0);
        rig.GetOrCreateLayer(3);
        rig.GetOrCreateLayer(1);
        string order = "";
        foreach (CameraLayer layer in rig.Layers)
            order += (order.Length > 0 ? " " : "") + layer.id;
        Probe.Log("layers made as 0 3 1 sort as", order);
        Probe.Log("the same id again is the same layer", rig.GetOrCreateLayer(3) == rig.Layers[0]);

        // Two layers of weight 1: the lower one is never asked.
        FixedPoseShot upper = FixedPoseShot.Make("Upper Shot", new Vector3(1f, 2f, 3f));
        FixedPoseShot lower = FixedPoseShot.Make("Lower Shot", new Vector3(-4f, 0f, 0f));
        rig.SetShot(upper, 1);
        rig.SetShot(lower, 0);
        rig.compositingOn = true;
        yield return StartCoroutine(ProbeWaits.Frames(5));
        rig.compositingOn = false;
        Probe.Log("two full layers: the upper shot asked", upper.poseCalls > 0);
        Probe.Log("two full layers: the lower shot asked", lower.poseCalls);
        Probe.Log("two full layers: camera at", Rounding.Of(rig.targetCamera.transform.position));

        // One layer of weight 0.5 over the base pose at the origin.
        CameraRig half = MakeRig("Half Rig");
        FixedPoseShot far = FixedPoseShot.Make("Far Shot", new Vector3(10f, 0f, 0f));
        half.SetShot(far, 0);
        half.Layers[0].weight = 0.5f;
        Place(half, Vector3.zero, Quaternion.identity, 60f);
        half.Composite();
        Probe.Log("half weight: camera at", Rounding.Of(half.targetCamera.transform.position));
        Probe.Log("half weight: field of view", Rounding.Of(half.targetCamera.fieldOfView));

        // A zero forward: the camera keeps its rotation, and takes the position.
        CameraRig flat = MakeRig("Flat Rig");
        FixedPoseShot nowhere = FixedPoseShot.Make("Zero Forward Shot", new Vector3(0f, 1f, 0f));
        nowhere.forward = Vector3.zero;
        flat.SetShot(nowhere, 0);
        Quaternion turned = Quaternion.Euler(0f, 30f, 0f);
        Place(flat, Vector3.zero, turned, 60f);
        flat.Composite();
        Probe.Log("zero forward: rotation kept",
                  (flat.targetCamera.transform.forward - turned * Vector3.forward).magnitude < 1e-4f &&
                      (flat.targetCamera.transform.up - Vector3.up).magnitude < 1e-4f);
        Probe.Log("zero forward: camera at", Rounding.Of(flat.targetCamera.transform.position));

        // An empty layer of positive weight contributes the base pose.
        CameraRig empty = MakeRig("Empty Layer Rig");
        empty.GetOrCreateLayer(0).weight = 1f;
        Place(empty, new Vector3(3f, 4f, 5f), Quaternion.identity, 50f);
        empty.Composite();
        Probe.Log("an empty full layer: camera at", Rounding.Of(empty.targetCamera.transform.position));
        Probe.Log("an empty full layer: field of view", Rounding.Of(empty.targetCamera.fieldOfView));
    }

    // ---- Transitions -----------------------------------------------------------------------
    IEnumerator Transitions()
    {
        CameraRig rig = MakeRig("Transition Rig");

        // A null shot onto an empty layer: a cross-blend to nothing.
        Coroutine toNothing = rig.TransitionTo(null, 0.1f, 5);
        CameraLayer five = rig.GetOrCreateLayer(5);
        Probe.Log("TransitionTo(null) on an empty layer cross-blends", five.transitioning);
        yield return toNothing;
        Probe.Log("TransitionTo(null) on an empty layer leaves it", Describe(five));

        // A cross-blend of 1 s with easing 2, and a second transition queued behind it.
        FixedPoseShot first = FixedPoseShot.Make("First Shot", new Vector3(0f, 0f, 0f));
        FixedPoseShot second = FixedPoseShot.Make("Second Shot", new Vector3(10f, 0f, 0f));
        FixedPoseShot third = FixedPoseShot.Make("Third Shot", new Vector3(20f, 0f, 0f));
        rig.SetShot(first, 0);
        CameraLayer layer = rig.GetOrCreateLayer(0);
        float started = Time.realtimeSinceStartup;
        Coroutine blend = rig.TransitionTo(second, 1f, 0, 2, true);
        rig.TransitionTo(third, 0.2f, 0);
        Probe.Log("the queued shot is activated at once", third.activations);
        yield return StartCoroutine(ProbeWaits.Frames(25));
        Probe.Log("cross-blend easing 2 at 0.5 s: blend", Rounding.Of(layer.blend));
        Probe.Log("cross-blend at 0.5 s: incoming", layer.incomingShot.name);
        // Halfway through the blend, a rig that composes shows the eased mix.
        Place(rig, Vector3.zero, Quaternion.identity, 60f);
        rig.Composite();
        Probe.Log("cross-blend at 0.5 s: camera x", Rounding.Of(rig.targetCamera.transform.position.x));
        yield return blend;
        float took = Time.realtimeSinceStartup - started;
        Probe.Log("cross-blend of 1 s ended after", Rounding.Of(took));
        Probe.Log("after the cross-blend: old shot active, deactivations",
                  first.IsActive + " " + first.deactivations);
        for (int i = 0; i < 10 && layer.incomingShot != third; ++i)
            yield return null;
        Probe.Log("the queued transition started after", Rounding.Of(Time.realtimeSinceStartup - started));
        while (layer.transitioning)
            yield return null;
        Probe.Log("the queued transition ends on", Describe(layer));

        // A fade of the weight to 0 empties the layer and deactivates its shot.
        int before = third.deactivations;
        Coroutine fade = rig.TransitionTo(null, 0.2f, 0);
        yield return StartCoroutine(ProbeWaits.Frames(5));
        Probe.Log("fading out: weight at 0.1 s", Rounding.Of(layer.weight));
        Probe.Log("fading out: transitioning", layer.transitioning);
        yield return fade;
        Probe.Log("faded out: layer", Describe(layer));
        Probe.Log("faded out: shot deactivated", (third.deactivations - before) + " " + third.IsActive);

        // A shot into the empty layer fades its weight in.
        Coroutine fadeIn = rig.TransitionTo(first, 0.2f, 0);
        Probe.Log("fading in: current at once, weight", layer.currentShot.name + " " + Rounding.Of(layer.weight));
        yield return fadeIn;
        Probe.Log("faded in: layer", Describe(layer));

        // At time scale 0 a real-time cross-blend ends after 1 s of real time.
        TimeScaleManager.SetScale(this, 0f);
        yield return null;
        float gameStart = Time.time;
        started = Time.realtimeSinceStartup;
        yield return rig.TransitionTo(second, 1f, 0, 2, true);
        Probe.Log("at time scale 0 a real-time blend of 1 s ended after", Rounding.Of(Time.realtimeSinceStartup - started));
        Probe.Log("at time scale 0 the game clock moved", Rounding.Of(Time.time - gameStart));
        Probe.Log("at time scale 0 the blend ends on", Describe(layer));
        TimeScaleManager.ClearScale(this);
        yield return null;
    }

    static string Describe(CameraLayer layer)
    {
        return (layer.currentShot != null ? layer.currentShot.name : "empty") + " weight " +
               Rounding.Of(layer.weight) + " blend " + Rounding.Of(layer.blend) + " transitioning " +
               layer.transitioning;
    }

    // ---- The shake -------------------------------------------------------------------------
    IEnumerator Shakes()
    {
        yield return StartCoroutine(ShakeOnce("at time scale 1"));
        TimeScaleManager.SetScale(this, 0f);
        yield return null;
        yield return StartCoroutine(ShakeOnce("at time scale 0"));
        TimeScaleManager.ClearScale(this);
        yield return null;

        // Through a rig: the offset along the camera's up.
        CameraRig rig = MakeRig("Shake Rig");
        ShakeEffect shake = new GameObject("Rig Shake").AddComponent<ShakeEffect>();
        rig.AddEffect(shake);
        FixedPoseShot level = FixedPoseShot.Make("Level Shot", new Vector3(0f, 5f, 0f));
        level.up = new Vector3(1f, 0f, 0f);
        level.forward = new Vector3(0f, -1f, 0f);
        rig.SetShot(level, 0);
        shake.Shake(1f);
        Place(rig, Vector3.zero, Quaternion.identity, 60f);
        rig.Composite();
        Probe.Log("a shake through the rig: camera at", Rounding.Of(rig.targetCamera.transform.position));
    }

    // A fresh component's Shake (1), read in each late update from this
    // frame on, against the square wave the default count and duration give.
    IEnumerator ShakeOnce(string when)
    {
        ShakeEffect shake = new GameObject("Shake " + when).AddComponent<ShakeEffect>();
        ShakeSampler sampler = shake.gameObject.AddComponent<ShakeSampler>();
        sampler.shake = shake;
        sampler.start = Time.realtimeSinceStartup;
        Probe.Log("Shake(1) " + when + ": displacement in the call", Rounding.Of(shake.Displacement));
        shake.Shake(1f);
        yield return StartCoroutine(ProbeWaits.Frames(30));
        Probe.Log("Shake(1) " + when + ": periods", sampler.periods);
        Probe.Log("Shake(1) " + when + ": down in the first half of each period", sampler.downFirst);
        Probe.Log("Shake(1) " + when + ": within 0.7 x (1 - progress)", sampler.withinAmplitude);
        Probe.Log("Shake(1) " + when + ": largest displacement size", Rounding.Of(sampler.largest));
        Probe.Log("Shake(1) " + when + ": after 0.4 s", Rounding.Of(sampler.after) + " in " + sampler.afterSamples +
                                                           " frames");
    }

    // ---- Shots -----------------------------------------------------------------------------
    IEnumerator Shots()
    {
        // A look-at shot with no look point and no target.
        LookAtShot look = new GameObject("Look Shot").AddComponent<LookAtShot>();
        look.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
        look.transform.position = new Vector3(1f, 2f, 3f);
        Vector3 p = Vector3.zero, f = Vector3.zero, u = Vector3.zero;
        look.GetPose(ref p, ref f, ref u);
        Probe.Log("look-at without look point: position, forward", Rounding.Of(p) + " " + Rounding.Of(f));
        look.LookTarget = new GameObject("Look Target").transform;
        look.LookTarget.position = new Vector3(1f, 2f, 13f);
        look.worldUp = true;
        look.transform.rotation = Quaternion.Euler(0f, 0f, 90f);
        look.GetPose(ref p, ref f, ref u);
        Probe.Log("look-at a target with world up: forward, up", Rounding.Of(f) + " " + Rounding.Of(u));

        // An anchored shot at an identity anchor.
        AnchoredShot anchored = new GameObject("Anchored Shot").AddComponent<AnchoredShot>();
        anchored.anchor = new GameObject("Identity Anchor").transform;
        anchored.GetPose(ref p, ref f, ref u);
        Probe.Log("anchored at an identity anchor: position, forward, up",
                  Rounding.Of(p) + " " + Rounding.Of(f) + " " + Rounding.Of(u));

        yield return StartCoroutine(DollyWithoutEnd());
        yield return StartCoroutine(DollyFollowingItsPoints());
        yield return StartCoroutine(TimedShotReactivated());
    }

    IEnumerator DollyWithoutEnd()
    {
        CameraRig rig = MakeRig("Dolly Rig");
        GameObject holder = new GameObject("Dolly Hold");
        ShotMessageProbe heard = holder.AddComponent<ShotMessageProbe>();
        DollyShot dolly = holder.AddComponent<DollyShot>();
        dolly.startPoint = new GameObject("Dolly Start").transform;
        dolly.startPoint.position = new Vector3(3f, 4f, 5f);
        dolly.startPoint.rotation = Quaternion.Euler(0f, 90f, 0f);
        float started = Time.realtimeSinceStartup;
        rig.SetShot(dolly, 0);
        rig.compositingOn = true;
        bool held = true;
        int frames = 0;
        while (!dolly.Finished && frames < 200)
        {
            yield return null;
            ++frames;
            Transform placed = rig.targetCamera.transform;
            if (frames > 1 && !dolly.Finished &&
                ((placed.position - new Vector3(3f, 4f, 5f)).magnitude > 1e-4f ||
                 (placed.forward - new Vector3(1f, 0f, 0f)).magnitude > 1e-4f))
                held = false;
        }
        rig.compositingOn = false;
        Probe.Log("dolly without end point: held its start pose", held);
        Probe.Log("dolly without end point: ended after", Rounding.Of(Time.realtimeSinceStartup - started));
        Probe.Log("dolly without end point: deactivation heard after",
                  heard.deactivatedAt.Count == 1 ? Rounding.Of(heard.deactivatedAt[0] - started) : "none");
        Probe.Log("dolly without end point: active", dolly.IsActive);
    }

    IEnumerator DollyFollowingItsPoints()
    {
        DollyShot dolly = new GameObject("Dolly Move").AddComponent<DollyShot>();
        dolly.startPoint = new GameObject("Move Start").transform;
        dolly.endPoint = new GameObject("Move End").transform;
        dolly.endPoint.position = new Vector3(10f, 0f, 0f);
        dolly.duration = 1f;
        dolly.blendFieldOfView = true;
        dolly.endFieldOfView = 40f;
        dolly.Activate();
        yield return StartCoroutine(ProbeWaits.Frames(25));
        dolly.endPoint.position = new Vector3(0f, 10f, 0f);
        Vector3 p = Vector3.zero, f = Vector3.zero, u = Vector3.zero;
        dolly.GetPose(ref p, ref f, ref u);
        float fieldOfView = 0f;
        dolly.GetFov(ref fieldOfView);
        float t = dolly.progress;
        Probe.Log("dolly with moved end point: follows it",
                  (p - Vector3.Lerp(Vector3.zero, new Vector3(0f, 10f, 0f), t)).magnitude < 1e-4f && p.x == 0f &&
                      p.y > 4f && p.y < 6f);
        Probe.Log("dolly halfway: field of view between 60 and 40",
                  Mathf.Abs(fieldOfView - Mathf.Lerp(60f, 40f, t)) < 1e-3f && t > 0.4f && t < 0.6f);
        yield return StartCoroutine(ProbeWaits.Frames(30));
        Probe.Log("dolly after its duration: progress below 1, finished", (dolly.progress < 1f) + " " + dolly.Finished);
    }

    // Activated, then again 0.5 s later: it ends at the first deadline, and
    // the deactivation message comes again at the second.
    IEnumerator TimedShotReactivated()
    {
        GameObject holder = new GameObject("Timed Shot");
        ShotMessageProbe heard = holder.AddComponent<ShotMessageProbe>();
        LookAtShot timed = holder.AddComponent<LookAtShot>();
        timed.duration = 1f;
        float started = Time.realtimeSinceStartup;
        timed.Activate();
        Probe.Log("timed shot activated: finished, active, messages",
                  timed.Finished + " " + timed.IsActive + " " + heard.activatedAt.Count);
        yield return StartCoroutine(ProbeWaits.Frames(25));
        timed.Activate();
        Coroutine wait = timed.WaitUntilFinished();
        yield return wait;
        Probe.Log("reactivated timed shot finished after", Rounding.Of(Time.realtimeSinceStartup - started));
        yield return StartCoroutine(ProbeWaits.Frames(40));
        string times = "";
        foreach (float at in heard.deactivatedAt)
            times += (times.Length > 0 ? " " : "") + Rounding.Of(at - started);
        Probe.Log("reactivated timed shot: deactivation messages after", times);
        Probe.Log("the message carries the shot", heard.lastShot == timed);
    }

    // ---- Shots destroyed while their layer blends ------------------------------------------
    // The incoming shot, then the current one, destroyed halfway through a
    // cross-blend on a composing rig: the frames go on, and the layer ends
    // as the engine's null tests see it.
    IEnumerator DestroyedShots()
    {
        CameraRig rig = MakeRig("Destroyed Shots Rig");
        rig.compositingOn = true;
        FixedPoseShot kept = FixedPoseShot.Make("Kept Shot", new Vector3(1f, 0f, 0f));
        FixedPoseShot doomed = FixedPoseShot.Make("Doomed Incoming Shot", new Vector3(2f, 0f, 0f));
        rig.SetShot(kept, 0);
        Coroutine blend = rig.TransitionTo(doomed, 0.4f, 0);
        yield return StartCoroutine(ProbeWaits.Frames(10));
        Object.Destroy(doomed.gameObject);
        yield return blend;
        CameraLayer layer = rig.GetOrCreateLayer(0);
        Probe.Log("incoming shot destroyed mid-blend: layer", Describe(layer));
        Probe.Log("incoming shot destroyed mid-blend: the kept shot deactivated", kept.deactivations);

        FixedPoseShot current = FixedPoseShot.Make("Doomed Current Shot", new Vector3(3f, 0f, 0f));
        FixedPoseShot incoming = FixedPoseShot.Make("Surviving Incoming Shot", new Vector3(4f, 0f, 0f));
        rig.SetShot(current, 0);
        blend = rig.TransitionTo(incoming, 0.4f, 0);
        yield return StartCoroutine(ProbeWaits.Frames(10));
        Object.Destroy(current.gameObject);
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("current shot destroyed mid-blend: camera x", Rounding.Of(rig.targetCamera.transform.position.x));
        yield return blend;
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("current shot destroyed mid-blend: layer", Describe(layer));
        Probe.Log("current shot destroyed mid-blend: camera x after", Rounding.Of(rig.targetCamera.transform.position.x));
        rig.compositingOn = false;
    }
}
