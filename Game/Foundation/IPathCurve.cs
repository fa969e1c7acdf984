using OvanaEngine;

// A curve in world space with a parameter t from 0 at its start to 1 at its
// end. Two positions along it must not be confused: the parameter t, and the
// arc-length fraction u (distance travelled ÷ length), which
// GetParameterAtFraction turns into t. Every point a curve computes, compares,
// bounds or draws has its offset added; its stored points do not.
public interface IPathCurve
{
    // The arc length, computed once when the curve is made.
    float Length { get; }

    // The translation added to every point computed from now on.
    void SetOffset(Vector3 offset);

    Vector3 GetPoint(float t);

    // The derivative of the point with respect to t: not normalised, no offset.
    Vector3 GetTangent(float t);

    // The parameter at the arc-length fraction u, converted in steps.
    float GetParameterAtFraction(float u, int steps);

    // The point distance beyond the fraction u, at most the curve's end and at
    // least its start; distance becomes the part of it that fits on the curve.
    Vector3 AdvanceByDistance(float u, ref float distance, int steps, out float t);

    // The nearest of evenly spaced samples to the point.
    Vector3 GetClosestPointSampled(Vector3 point, int samples, out float t);

    // The nearest point found by refinement.
    Vector3 GetClosestPoint(Vector3 point, int iterations, out float t);

    // An axis-aligned box holding the curve.
    Bounds GetBounds(int samples);

    // A new curve running the other way, with no offset.
    IPathCurve GetReversed();

    // The stored first and last points, offset not added.
    Vector3 GetStartPoint();
    Vector3 GetEndPoint();

    // Draws the curve with the gizmo lines.
    void DrawGizmos(int segments);
}
