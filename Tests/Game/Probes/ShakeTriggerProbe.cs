using OvanaEngine;

// A shake trigger added here beside the scene's camera with its shake
// effect: its defaults, the effect it takes at start, and the camera's
// displacement after Shake, read in every late update: non-zero within the
// shake's 0.1 s of real time, at most 0.7 x 0.4 falling to 0, changing sign
// with its five periods, and 0 afterwards.
public class ShakeTriggerProbe : MonoBehaviour
{
    ShakeTrigger trigger;
    ShakeEffect effect;
    int frame;
    float start = -1f;
    int during, still, flips, late, stirred;
    float largest, lastSign;
    bool within = true;

    void Start()
    {
        trigger = new GameObject("Shake Trigger").AddComponent<ShakeTrigger>();
        effect = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<ShakeEffect>();
        Probe.Log("shake trigger defaults", Rounding.Of(trigger.strength) + " " + Rounding.Of(trigger.duration) + " " +
                                            trigger.count);
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 3)
        {
            Probe.Log("shake trigger took the camera's effect", trigger.shakeEffect == effect && effect != null);
            trigger.SendMessage(GameConstants.Messages.Shake);
            start = Time.realtimeSinceStartup;
            return;
        }
        if (start < 0f)
            return;
        float elapsed = Time.realtimeSinceStartup - start;
        float d = effect.Displacement;
        if (elapsed < 0.1f - 1e-4f)
        {
            ++during;
            if (d == 0f)
                ++still;
            if (Mathf.Abs(d) > 0.28f * (1f - elapsed / 0.1f) + 1e-4f)
                within = false;
            largest = Mathf.Max(largest, Mathf.Abs(d));
            float sign = d < 0f ? -1f : 1f;
            if (lastSign != 0f && sign != lastSign)
                ++flips;
            lastSign = sign;
        }
        else if (elapsed > 0.1f + 1e-4f)
        {
            ++late;
            if (d != 0f)
                ++stirred;
        }
        if (frame == 60)
        {
            Probe.Log("shake frames during, at rest among them", during + " " + still);
            Probe.Log("shake within 0.7 x 0.4 falling to 0", within);
            Probe.Log("shake largest over 0.2", largest > 0.2f);
            Probe.Log("shake sign changes at least 8", flips >= 8);
            Probe.Log("shake frames after, displaced among them", (late > 20) + " " + stirred);
        }
    }
}
