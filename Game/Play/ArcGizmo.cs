using OvanaEngine;

// An arc for level design, drawn in the editor only: arrows from the object
// straight ahead and at halfAngle to either side, length long, and the arc
// between the outer two. It has no effect on play.
public class ArcGizmo : MonoBehaviour
{
    const float ArrowWidth = 0.5f;
    const float ArrowHead = 2f;

    public float halfAngle = 45f;
    public float length = 10f;
    Transform cachedTransform;

    Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    // The forward vector turned by the angle, as the combat arc turns its base.
    Vector3 DirectionAt(float angle)
    {
        Transform own = CachedTransform;
        return GeometryUtil.RotateAround(own.forward, own.up, Quaternion.Euler(0f, angle, 0f)).normalized;
    }

    void OnDrawGizmos()
    {
        Vector3 origin = CachedTransform.position;
        GizmoDraw.DrawShaftArrowAroundUp(origin, DirectionAt(halfAngle) * length, ArrowWidth, ArrowHead);
        GizmoDraw.DrawShaftArrowAroundUp(origin, DirectionAt(-halfAngle) * length, ArrowWidth, ArrowHead);
        GizmoDraw.DrawShaftArrowAroundUp(origin, DirectionAt(0f) * length, ArrowWidth, ArrowHead);
        GizmoDraw.DrawArc(origin, DirectionAt(0f) * length, halfAngle * 2f / 360f);
    }
}
