using System.Collections;
using OvanaEngine;

// Turns the giant's upper body toward a target while an attack sequence
// runs: the three aim clips are weighted from the signed angle to the
// target (positive to the right), all scaled by an overall aim weight that
// fades in when a sequence starts and out when it ends. The clips' layer and
// mixing transforms are clip data; this only sets their weights.
public class TorsoAim : MonoBehaviour
{
    const float QuarterTurn = 90f;

    public Animation torsoAnimation;
    // Only faded out at start.
    public TorsoClipSet restClips = new TorsoClipSet();
    public TorsoClipSet aimClips = new TorsoClipSet();
    public float aimWeight;
    public float aimAngle;

    // Every StartWeightBlend counts one up; a blend that ends records its
    // count. A blend-out watches both, because the engine never resumes the
    // waiter of a coroutine stopped by name: waiting on the blend itself
    // would hang whenever a newer blend replaces it.
    int blendsStarted;
    int blendEnded;

    void Start()
    {
        foreach (TorsoClipSet clips in new[] { restClips, aimClips })
        {
            torsoAnimation.Blend(clips.right, 0f);
            torsoAnimation.Blend(clips.left, 0f);
            torsoAnimation.Blend(clips.centre, 0f);
        }
    }

    public float Angle
    {
        set { aimAngle = value; }
    }

    public TorsoClipSet AimClips
    {
        get { return aimClips; }
    }

    public void BlendIn(float fade)
    {
        StartWeightBlend(1f, fade);
        StartCoroutine(GameConstants.Coroutines.AimLoop);
    }

    // The caller may wait for the returned coroutine: it ends once the
    // weight has reached 0, or once a newer blend has taken over.
    public Coroutine BlendOut(float fade)
    {
        StopCoroutine(GameConstants.Coroutines.BlendOut);
        return StartCoroutine(GameConstants.Coroutines.BlendOut, fade);
    }

    public void StartWeightBlend(float target, float fade)
    {
        StopCoroutine(GameConstants.Coroutines.WeightBlend);
        ++blendsStarted;
        StartCoroutine(GameConstants.Coroutines.WeightBlend, new Vector2(target, fade));
    }

    public void ApplyAim(float angle)
    {
        float right, left, centre;
        AimWeights(angle, aimWeight, out right, out left, out centre);
        torsoAnimation.Blend(aimClips.right, right, 0f);
        torsoAnimation.Blend(aimClips.left, left, 0f);
        torsoAnimation.Blend(aimClips.centre, centre, 0f);
    }

    // At most one side is above 0, so the three add up to the weight; from
    // 90 degrees to one side only that side's clip plays.
    public static void AimWeights(float angle, float weight, out float right, out float left, out float centre)
    {
        float r = Mathf.Clamp(angle / QuarterTurn, 0f, 1f);
        float l = Mathf.Clamp(-angle / QuarterTurn, 0f, 1f);
        right = r * weight;
        left = l * weight;
        centre = (1f - (r + l)) * weight;
    }

    internal IEnumerator AimLoopRoutine()
    {
        while (true)
        {
            ApplyAim(aimAngle);
            yield return null;
        }
    }

    internal IEnumerator BlendOutRoutine(float fade)
    {
        StartWeightBlend(0f, fade);
        int own = blendsStarted;
        while (blendsStarted == own && blendEnded != own)
            yield return null;
        if (blendsStarted != own)
            yield break;
        // The loop may have run before the blend's last step this frame: the
        // clips are left at weight 0, not at the step before it.
        ApplyAim(aimAngle);
        StopCoroutine(GameConstants.Coroutines.AimLoop);
    }

    // The pair is (target, fade); fade is the time of a full change from 0
    // to 1, so a partial change takes proportionally less.
    internal IEnumerator WeightBlendRoutine(Vector2 request)
    {
        int own = blendsStarted;
        float target = request.x;
        float start = aimWeight;
        Timer timer = new Timer(Mathf.Abs(target - start) * request.y);
        while (timer)
        {
            aimWeight = Mathf.Lerp(start, target, timer.Progress);
            yield return null;
        }
        aimWeight = target;
        blendEnded = own;
    }
}
