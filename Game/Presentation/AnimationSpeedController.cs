using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Drives the playback speed of chosen actions: each state plays at its base
// speed times the action's multiplier times one global multiplier, which can
// be faded; both multipliers are held within [0, MaxMultiplier].
public class AnimationSpeedController : MonoBehaviour
{
    internal const float MaxMultiplier = 3f;

    public List<ClipSpeed> items = new List<ClipSpeed>();
    public float globalMultiplier = 1f;
    CharacterAnimationSets sets;

    public CharacterAnimationSets Sets
    {
        get
        {
            if (sets == null)
                sets = GetComponent<CharacterAnimationSets>();
            return sets;
        }
    }

    void Start()
    {
        foreach (ClipSpeed item in items)
        {
            if (string.IsNullOrEmpty(item.actionName))
                continue;
            item.state = Sets[item.actionName];
            item.baseSpeed = item.state.speed;
        }
    }

    // An item without a state (an empty name) is skipped rather than failing every frame.
    void Update()
    {
        globalMultiplier = Mathf.Clamp(globalMultiplier, 0f, MaxMultiplier);
        foreach (ClipSpeed item in items)
        {
            item.multiplier = Mathf.Clamp(item.multiplier, 0f, MaxMultiplier);
            if (item.state == null)
                continue;
            item.state.speed = item.baseSpeed * item.multiplier * globalMultiplier;
        }
    }

    // A running fade stops first, so the last call sets the course.
    public void FadeGlobal(float target, float duration)
    {
        StopCoroutine(GameConstants.Coroutines.SpeedFade);
        StartCoroutine(GameConstants.Coroutines.SpeedFade, new FadeInfo(target, duration));
    }

    internal IEnumerator FadeGlobalRoutine(FadeInfo fade)
    {
        float start = globalMultiplier;
        Timer timer = new Timer(fade.duration);
        while (timer)
        {
            globalMultiplier = Mathf.Lerp(start, fade.target, timer.Progress);
            yield return null;
        }
        globalMultiplier = fade.target;
    }
}
