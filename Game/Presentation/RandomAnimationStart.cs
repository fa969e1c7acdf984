using OvanaEngine;

// Starts one clip at a random phase, so that a crowd of the same object does not move in step.
public class RandomAnimationStart : MonoBehaviour
{
    public Animation animationComponent;
    public string clipName;

    void Start()
    {
        animationComponent[clipName].normalizedTime = GameRandom.floatRange(0f, 1f);
    }
}
