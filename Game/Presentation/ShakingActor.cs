using System.Collections;
using OvanaEngine;

// A prop character that content drives by name: it idles, acts (and then
// settles into its after clip), reacts with one of two clips by chance,
// plays an extra move, and shakes the camera strongly or lightly through
// the shake effect on the object with the camera's tag.
public class ShakingActor : MonoBehaviour
{
    const float ActionSettleSeconds = 1f;
    const float AfterFadeSeconds = 1.4f;
    const float IdleFadeSeconds = 0.1f;
    const float ReactionFadeSeconds = 0.3f;
    const float ExtraFadeSeconds = 0.2f;

    public Animation actorAnimation;
    public string idleClip;
    public string actionClip;
    public string afterClip;
    public string reactionA;
    public string reactionB;
    public string extraClip;
    // The share of reactions that play reaction B.
    public float reactionChance = 0.3f;
    // The camera's shake, found when the actor starts.
    internal ShakeEffect cameraShake;

    void Start()
    {
        cameraShake = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<ShakeEffect>();
        actorAnimation.Play(idleClip);
    }

    // A shake of strength 0.4, 7 times over 0.3 s.
    public void StrongShake()
    {
        cameraShake.Shake(0.4f, 7, 0.3f);
    }

    // A shake of strength 0.1, 8 times over 1 s.
    public void LightShake()
    {
        cameraShake.Shake(0.1f, 8, 1f);
    }

    public void ExtraMove()
    {
        actorAnimation.CrossFade(extraClip, ExtraFadeSeconds);
    }

    public void Act()
    {
        StartCoroutine(GameConstants.Coroutines.Action);
    }

    public void React()
    {
        StartCoroutine(GameConstants.Coroutines.Reaction);
    }

    // The idle clip fades out while the action plays to its end; a second
    // later the after clip fades in.
    internal IEnumerator ActionRoutine()
    {
        AnimationState state = actorAnimation[actionClip];
        actorAnimation.Blend(idleClip, 0f, IdleFadeSeconds);
        actorAnimation.Play(actionClip);
        while (state.normalizedTime < 1f)
            yield return null;
        yield return new WaitForSeconds(ActionSettleSeconds);
        actorAnimation.CrossFade(afterClip, AfterFadeSeconds);
    }

    internal IEnumerator ReactionRoutine()
    {
        float draw = GameRandom.value();
        actorAnimation.CrossFade(reactionChance >= draw ? reactionB : reactionA, ReactionFadeSeconds);
        yield return null;
    }
}
