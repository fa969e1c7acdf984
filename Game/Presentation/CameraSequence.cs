using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// An authored list of camera steps played one after another on the camera
// rig: the intro and outro fly-overs. Play runs the steps as a coroutine of
// this component (a caller may wait on its handle until the last hold has
// passed); Stop aborts it. The steps' layers are not cleared between steps:
// a later step on the same layer replaces the shot, one on another layer
// leaves the earlier layer showing. Playing during a run starts a second run
// beside the first.
public class CameraSequence : MonoBehaviour
{
    public List<CameraSequenceStep> steps = new List<CameraSequenceStep>();
    // Found at start-up on the object that carries the camera's tag.
    public CameraRig rig;
    // After the last hold: fade the last layer out over the blend-back
    // duration instead of cutting back at once.
    public bool blendBack;
    public float blendBackDuration = 0.2f;
    internal int currentStep;

    void Start()
    {
        rig = GameObject.FindGameObjectWithTag(GameConstants.Tags.Camera).GetComponent<CameraRig>();
    }

    public Coroutine Play()
    {
        return StartCoroutine(GameConstants.Coroutines.SequencePlay);
    }

    // A sequence with no steps has no current step: it only stops the
    // coroutines, and no layer is touched.
    public void Stop()
    {
        StopCoroutine(GameConstants.Coroutines.SequencePlay);
        if (currentStep < steps.Count)
            rig.SetShot(null, steps[currentStep].layer);
        StopCoroutine(GameConstants.Coroutines.SequenceFadeIn);
        StopCoroutine(GameConstants.Coroutines.SequenceFadeOut);
    }

    internal IEnumerator PlayRoutine()
    {
        for (int i = 0; i < steps.Count; ++i)
        {
            currentStep = i;
            CameraSequenceStep step = steps[i];
            if (step.transition == CameraSequenceStep.Cut)
            {
                if (step.fadeIn)
                    StartCoroutine(GameConstants.Coroutines.SequenceFadeIn, step);
                rig.SetShot(step.shot, step.layer);
                yield return null;
            }
            else
            {
                // Blended steps do not fade in.
                yield return rig.TransitionTo(step.shot, step.blendDuration, step.layer, step.easing, true);
            }
            if (step.fadeOut)
                StartCoroutine(GameConstants.Coroutines.SequenceFadeOut, step);
            yield return new WaitForSeconds(step.hold);
            if (i == steps.Count - 1)
            {
                // Not waited for: the layer fades out while the caller goes on.
                if (blendBack)
                    rig.TransitionTo(null, blendBackDuration, step.layer, 0, true);
                else
                    rig.SetShot(null, step.layer);
            }
        }
    }

    internal IEnumerator FadeInRoutine(CameraSequenceStep step)
    {
        ScreenFader.SetBlack();
        yield return new WaitForSeconds(step.fadeDelay);
        ScreenFader.FadeIn(step.fadeDuration);
    }

    // A hold shorter than the delay and the fade starts fading at once. The
    // screen is left black for the next step or the node that follows.
    internal IEnumerator FadeOutRoutine(CameraSequenceStep step)
    {
        Timer lead = new Timer(step.hold - step.fadeDelay - step.fadeDuration);
        while (lead)
            yield return null;
        ScreenFader.FadeOut(step.fadeDuration);
        Timer fade = new Timer(step.fadeDuration);
        while (fade)
            yield return null;
        ScreenFader.SetBlack();
    }
}
