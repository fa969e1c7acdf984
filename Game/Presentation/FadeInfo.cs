// A fade of a value to a target over seconds of game time.
public struct FadeInfo
{
    public float target;
    public float duration;

    public FadeInfo(float target, float duration)
    {
        this.target = target;
        this.duration = duration;
    }
}
