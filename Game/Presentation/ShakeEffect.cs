using System.Collections;
using OvanaEngine;

// The camera's shake: a square wave along the camera's up axis whose
// amplitude, 0.7 x strength, falls linearly to 0 over the shake, count full
// periods (down first) in its duration. It runs on real time, so a shake
// goes on while the game's time scale is 0. Several shakes may run at once:
// each writes the displacement every frame, and whichever ends sets it to 0
// for that frame.
public class ShakeEffect : CameraEffect
{
    // A shake's duration when none is given, in real seconds.
    public const float DefaultDuration = 0.4f;
    const float AmplitudePerStrength = 0.7f;

    // Square-wave periods of a shake when none is given.
    public int count = 5;
    // The current offset along the camera's up vector; 0 while no shake runs.
    internal float displacement;

    public float Displacement { get { return displacement; } }

    public Coroutine Shake(float strength)
    {
        return Shake(strength, count, DefaultDuration);
    }

    public Coroutine Shake(float strength, int count)
    {
        return Shake(strength, count, DefaultDuration);
    }

    public Coroutine Shake(float strength, int count, float duration)
    {
        return StartCoroutine(ShakeRoutine(strength, count, duration));
    }

    internal IEnumerator ShakeRoutine(float strength, int periods, float duration)
    {
        Timer timer = new Timer(duration, true);
        while (timer)
        {
            float progress = timer.Progress;
            displacement = AmplitudePerStrength * strength * GeometryUtil.SquareWave(progress * periods) *
                           (1f - progress);
            yield return null;
        }
        displacement = 0f;
    }

    public override void Apply(ref Vector3 offset, Vector3 forward, Vector3 up)
    {
        offset = offset + up * displacement;
    }
}
