using OvanaEngine;

// A unit that shakes when struck and stays (a fence): one of its clips,
// chosen at random, is blended in. Every qualifying contact is a hit. Grabs
// change nothing.
public class AnimatedHitReceiver : HitReceiver
{
    const float BlendWeight = 1f;
    const float BlendFade = 0.1f;

    public Animation animationTarget;
    public string[] clipNames;

    protected override void OnGrab()
    {
    }

    protected override void OnStrike()
    {
        animationTarget.Blend(RandomUtil.RandomElement(clipNames), BlendWeight, BlendFade);
    }
}
