using System.Collections;
using OvanaEngine;

// The giant's second kind of strike: a swing of its held weapon through a
// fixed zone beside the path, one clip per travel direction of the current
// stretch of the level (the marker tells which). While a swing plays, its
// weapon collider is the active one, which the hit receivers ask about
// through IsSwingCollider. The swing does not turn toward its target: the
// clip and its collider do the aiming; the target only decided that a swing
// was chosen.
public class GiantSwing : GiantAction
{
    const float BlendInFade = 0.2f;
    const float BlendOutFade = 0.3f;
    const float GizmoAlpha = 0.6f;
    const float SelectedGizmoAlpha = 1f;

    public Animation swingAnimation;
    public SegmentMarker marker;
    public TargetZone reverseZone;
    public TargetZone forwardZone;
    public Collider forwardCollider;
    public Collider reverseCollider;
    public Collider activeCollider;
    public TargetZone currentZone;
    public string forwardClip;
    public string reverseClip;

    public bool CanSwing(GameObject o)
    {
        if (currentZone == null)
            return false;
        return currentZone.Contains(o);
    }

    public void Swing(AttackTarget swungAt)
    {
        if (IsBusy)
            return;
        BeginSwing(swungAt);
    }

    void BeginSwing(AttackTarget swungAt)
    {
        target = swungAt;
        StartCoroutine(GameConstants.Coroutines.Swing);
    }

    public bool IsSwingCollider(Collider c)
    {
        if (!IsBusy)
            return false;
        return c == activeCollider;
    }

    // Reached by name from the swing clips' event; activeCollider stays set
    // until the routine ends, but no longer counts.
    public void EndSwing()
    {
        if (IsBusy)
            IsBusy = false;
    }

    public string GetSwingClip()
    {
        return marker.IsForward() ? forwardClip : reverseClip;
    }

    void Update()
    {
        SelectZone();
    }

    void SelectZone()
    {
        TargetZone zone = marker.IsForward() ? forwardZone : reverseZone;
        if (zone != currentZone)
            currentZone = zone;
    }

    internal IEnumerator SwingRoutine()
    {
        IsBusy = true;
        string clip = GetSwingClip();
        activeCollider = marker.IsForward() ? forwardCollider : reverseCollider;
        AnimationState state = swingAnimation[clip];
        state.normalizedTime = 0f;
        swingAnimation.Blend(clip, 1f, BlendInFade);
        while (state.normalizedTime < 1f && swingAnimation.IsPlaying(clip))
            yield return null;
        swingAnimation.Blend(clip, 0f, BlendOutFade);
        IsBusy = false;
        activeCollider = null;
    }

    void OnDrawGizmos()
    {
        if (currentZone != null)
            currentZone.DrawGizmo(GizmoAlpha);
    }

    void OnDrawGizmosSelected()
    {
        if (currentZone != null)
            currentZone.DrawGizmo(SelectedGizmoAlpha);
    }
}
