using OvanaEngine;

// Marks the two ends of a stretch of a level (the two sides of something
// the giant handles) and answers which end lies ahead in the frame of a
// reference transform. In the editor it draws an arrow at each end, the
// forward one highlighted. The transforms are scene data and are used
// unchecked.
public class SegmentMarker : MonoBehaviour
{
    const float ArrowSize = 2f;
    const float GizmoAlpha = 0.6f;
    const float SelectedGizmoAlpha = 1f;

    public Transform referenceTransform;
    public Transform endA;
    public Transform endB;

    public Vector3 GetEndA() { return AtReferenceHeight(endA.position); }

    public Vector3 GetEndB() { return AtReferenceHeight(endB.position); }

    public Vector3 AtReferenceHeight(Vector3 point)
    {
        return new Vector3(point.x, referenceTransform.position.y, point.z);
    }

    // End A lies at least as far along the reference's local z as end B. Written
    // as "not less than" so that a coordinate that is not a number answers
    // true, as scenes have always relied on.
    public bool IsForward()
    {
        float a = referenceTransform.InverseTransformPoint(GetEndA()).z;
        float b = referenceTransform.InverseTransformPoint(GetEndB()).z;
        return !(a < b);
    }

    void OnDrawGizmos()
    {
        DrawArrows(GizmoAlpha);
    }

    void OnDrawGizmosSelected()
    {
        DrawArrows(SelectedGizmoAlpha);
    }

    public void DrawArrows(float alpha)
    {
        bool aIsForward = IsForward();
        Color highlight = new Color(0.5f, 0.5f, 1f, alpha);
        Color plain = new Color(1f, 1f, 1f, alpha);
        GizmoLines.setColor(aIsForward ? highlight : plain);
        GizmoDraw.DrawArrow(GetEndA(), GeometryUtil.FlattenY(endA.up), ArrowSize);
        GizmoLines.setColor(aIsForward ? plain : highlight);
        GizmoDraw.DrawArrow(GetEndB(), GeometryUtil.FlattenY(endB.up), ArrowSize);
    }
}
