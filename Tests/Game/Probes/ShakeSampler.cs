using OvanaEngine;

// Reads a shake's displacement in every late update and checks it against
// the square wave of the default shake (5 periods in 0.4 s of real time,
// down first, amplitude 0.7 falling linearly to 0).
public class ShakeSampler : MonoBehaviour
{
    const float Duration = 0.4f;
    const int Count = 5;

    public ShakeEffect shake;
    public float start;
    public int periods;
    public bool downFirst = true;
    public bool withinAmplitude = true;
    public float largest;
    public float after;
    public int afterSamples;
    float lastSign;

    void LateUpdate()
    {
        float elapsed = Time.realtimeSinceStartup - start;
        float d = shake.Displacement;
        if (elapsed >= Duration - 1e-4f)
        {
            after = Mathf.Max(after, Mathf.Abs(d));
            ++afterSamples;
            return;
        }
        float progress = elapsed / Duration;
        float sign = d < 0f ? -1f : 1f;
        if (sign != GeometryUtil.SquareWave(progress * Count))
            downFirst = false;
        if (Mathf.Abs(d) > 0.7f * (1f - progress) + 1e-4f)
            withinAmplitude = false;
        largest = Mathf.Max(largest, Mathf.Abs(d));
        if (sign > 0f && lastSign < 0f)
            ++periods;
        lastSign = sign;
    }
}
