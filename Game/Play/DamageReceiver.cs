using System.Collections;
using OvanaEngine;

// What hurts the giant: damage is no health of its own but a loss at the
// level's score keeper, reported at the damage point, with the giant's
// reaction relay and damage flash, and on request a short additive
// hit-reaction clip that every reacting damage restarts from its beginning.
public class DamageReceiver : MonoBehaviour
{
    public ScoreKeeper scoreKeeper;
    public ReactionRelay reactionRelay;
    public MaterialFlash flash;
    public Transform damagePoint;
    public AnimationLibrary animationLibrary;
    public Animation reactionAnimation;

    public ScoreKeeper ScoreKeeper
    {
        get
        {
            if (scoreKeeper == null)
                scoreKeeper = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreKeeper>();
            return scoreKeeper;
        }
    }

    public ReactionRelay ReactionRelay
    {
        get
        {
            if (reactionRelay == null)
                reactionRelay = GetComponent<ReactionRelay>();
            return reactionRelay;
        }
    }

    public MaterialFlash Flash
    {
        get
        {
            if (flash == null)
                flash = GetComponent<MaterialFlash>();
            return flash;
        }
    }

    // The keeper rounds the loss to the nearest integer (a half to the even one).
    public void TakeDamage(float amount, UnitDescriptor.UnitType unitType, bool playReaction)
    {
        ScoreKeeper.AddScore(-amount, ScoreType.Loss, unitType, damagePoint.position);
        ReactionRelay.Trigger();
        Flash.Flash();
        if (playReaction)
        {
            StopCoroutine(GameConstants.Coroutines.HitReaction);
            StartCoroutine(GameConstants.Coroutines.HitReaction);
        }
    }

    public IEnumerator HitReaction()
    {
        string clip = GameConstants.Clips.HitReaction;
        AnimationState state = reactionAnimation[clip];
        state.blendMode = AnimationBlendMode.Additive;
        state.normalizedTime = 0f;
        float fade = animationLibrary.GetScaledLength(clip);
        reactionAnimation.Blend(clip, 1f, fade);
        while (state.normalizedTime < 1f && reactionAnimation.IsPlaying(clip))
            yield return null;
        reactionAnimation.Blend(clip, 0f, fade);
    }
}
