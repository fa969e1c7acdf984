using OvanaEngine;

// One move of an interface element's rectangle: which element, where its
// top-left corner goes (GUI pixels), over how many seconds of real time and
// with which easing (an EasingKind; anything outside 1 to 4 is linear).
public struct RectAnimationData
{
    public string elementId;
    public Vector2 target;
    public float duration;
    public int easing;

    public RectAnimationData(string elementId, Vector2 target, float duration, int easing)
    {
        this.elementId = elementId;
        this.target = target;
        this.duration = duration;
        this.easing = easing;
    }
}
