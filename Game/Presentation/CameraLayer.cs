using System.Collections;
using OvanaEngine;

// One weighted share of the camera, owned by a CameraRig under an id: the
// shot it shows, and while a cross-blend runs the shot it blends toward.
// Its transitions run as coroutines of the rig. A cross-blend sets the
// transitioning flag and later transitions wait for it; a weight fade does
// not, so a transition started during a fade runs beside it.
//
// Every shot test is the engine's null test: a shot destroyed while the
// layer holds it counts as none, and is neither asked nor deactivated.
//
// Sections: fields; setting a shot; transitions; evaluation.
public class CameraLayer
{
    // ---- Fields ----------------------------------------------------------------------------
    // Null: the layer shows nothing.
    public CameraShot currentShot;
    // The target of a running cross-blend, else null.
    public CameraShot incomingShot;
    public readonly CameraRig rig;
    // 0 to 1: the share of the camera this layer claims.
    public float weight;
    public readonly int id;
    // 0 to 1: how far a running cross-blend is from the current toward the incoming shot.
    public float blend;
    public bool transitioning;

    public CameraLayer(CameraRig rig, int id)
    {
        this.rig = rig;
        this.id = id;
    }

    // ---- Setting a shot --------------------------------------------------------------------
    public void SetShot(CameraShot shot)
    {
        if (shot != null)
            shot.Activate();
        SetShotImmediate(shot);
    }

    // Ends whatever runs on the layer's shots and shows the shot at full weight (none at 0).
    public void SetShotImmediate(CameraShot shot)
    {
        if (currentShot != null)
            currentShot.Deactivate();
        if (incomingShot != null)
            incomingShot.Deactivate();
        currentShot = shot;
        blend = 0f;
        incomingShot = null;
        transitioning = false;
        weight = shot != null ? 1f : 0f;
    }

    // ---- Transitions -----------------------------------------------------------------------
    public Coroutine TransitionTo(CameraShot shot, float duration, int easing, bool useRealTime)
    {
        return rig.StartCoroutine(TransitionRoutine(shot, duration, easing, useRealTime));
    }

    // A shot into an empty layer fades the weight in, none into a full one
    // fades it out; anything else (both set, or both null) cross-blends.
    internal IEnumerator TransitionRoutine(CameraShot shot, float duration, int easing, bool useRealTime)
    {
        if (shot != null)
            shot.Activate();
        while (transitioning)
            yield return null;
        if (currentShot == null && shot != null)
        {
            currentShot = shot;
            yield return rig.StartCoroutine(FadeWeight(1f, duration, useRealTime));
        }
        else if (currentShot != null && shot == null)
            yield return rig.StartCoroutine(FadeWeight(0f, duration, useRealTime));
        else
            yield return rig.StartCoroutine(CrossBlend(shot, duration, easing, useRealTime));
    }

    // The blend written last is the one of the last frame the timer still ran.
    public IEnumerator CrossBlend(CameraShot shot, float duration, int easing, bool useRealTime)
    {
        transitioning = true;
        incomingShot = shot;
        Timer timer = new Timer(duration, useRealTime);
        while (timer)
        {
            blend = CameraEasing.Ease(easing, timer.Progress);
            yield return null;
        }
        incomingShot = null;
        SetShotImmediate(shot);
    }

    // A fade to 0 empties the layer and deactivates its shots.
    public IEnumerator FadeWeight(float target, float duration, bool useRealTime)
    {
        float start = weight;
        Timer timer = new Timer(duration, useRealTime);
        while (timer)
        {
            weight = Mathf.Lerp(start, target, timer.Progress);
            yield return null;
        }
        weight = target;
        if (weight == 0f)
            SetShotImmediate(null);
    }

    // ---- Evaluation ------------------------------------------------------------------------
    // The layer's pose over the one it is given, which a layer without a
    // shot leaves as it is.
    public void Evaluate(ref Vector3 position, ref Vector3 forward, ref Vector3 up, ref float fieldOfView)
    {
        if (blend == 0f)
        {
            if (currentShot != null)
                AskShot(currentShot, ref position, ref forward, ref up, ref fieldOfView);
            return;
        }
        Vector3 incomingPosition = position;
        Vector3 incomingForward = forward;
        Vector3 incomingUp = up;
        float incomingFieldOfView = fieldOfView;
        if (currentShot != null)
            AskShot(currentShot, ref position, ref forward, ref up, ref fieldOfView);
        if (incomingShot != null)
            AskShot(incomingShot, ref incomingPosition, ref incomingForward, ref incomingUp, ref incomingFieldOfView);
        position = Vector3.Lerp(position, incomingPosition, blend);
        forward = Vector3.Slerp(forward, incomingForward, blend);
        up = Vector3.Slerp(up, incomingUp, blend);
        fieldOfView = Mathf.Lerp(fieldOfView, incomingFieldOfView, blend);
    }

    static void AskShot(CameraShot shot, ref Vector3 position, ref Vector3 forward, ref Vector3 up,
                        ref float fieldOfView)
    {
        shot.GetPose(ref position, ref forward, ref up);
        shot.GetFov(ref fieldOfView);
    }
}
