// One link of a composite path: a curve and the distance along the whole
// path at which it begins (the lengths of the segments before it when it
// was added). Both operations use the length of the curve held now, which
// may be a line that replaced the Bezier the distances were summed from.
public class PathSegment
{
    public IPathCurve curve;
    public readonly float startDistance;

    public PathSegment(IPathCurve curve, float startDistance)
    {
        this.curve = curve;
        this.startDistance = startDistance;
    }

    // The curve's own fraction at path distance d; 0 on a curve of length 0.
    public float GetLocalFraction(float d)
    {
        return PathFraction.Of(d - startDistance, curve.Length);
    }

    public float GetDistanceAt(float f)
    {
        return startDistance + f * curve.Length;
    }
}
