namespace OvanaEngine
{
    // A set of curves an animation plays.
    public class AnimationClip : Object
    {
    }
}
