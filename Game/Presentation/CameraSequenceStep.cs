using System;

// One step of a camera sequence: a shot put on a camera layer by a cut or a
// timed blend, held for a time, optionally faded in from black at its start
// and out to black before its end. Scene data, an element of
// CameraSequence.steps.
[Serializable]
public class CameraSequenceStep
{
    // Any other transition value blends.
    public const int Cut = 1;

    // None: the step empties its layer.
    public CameraShot shot;
    public int layer = 4;
    public int transition = Cut;
    // The blend's easing mode (CameraEasing).
    public int easing = 0;
    public float blendDuration = 0.5f;
    // Seconds of game time the step lasts after its transition.
    public float hold = 2f;
    // The black time before a fade-in; the lead kept before the step's end by a fade-out.
    public float fadeDelay = 0.1f;
    public float fadeDuration = 0.5f;
    public bool fadeIn;
    public bool fadeOut;
}
