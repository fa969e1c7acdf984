using System;
using OvanaEngine;

// One waypoint of a path, relative to the path's game object: a position, a
// unit tangent direction and two signed handle lengths along it (negative
// points backwards). Both handles share the direction, so consecutive
// segments meet with collinear tangents while inLength < 0 < outLength.
// Scenes store node lists.
[Serializable]
public class WaypointNode
{
    public Vector3 position;
    public Vector3 direction;
    public float inLength = -1f;
    public float outLength = 1f;

    public WaypointNode(Vector3 position, Vector3 direction)
    {
        this.position = position;
        this.direction = direction;
    }

    public Vector3 GetInControlPoint() { return position + direction * inLength; }

    public Vector3 GetOutControlPoint() { return position + direction * outLength; }

    // Both setters turn both handles, since they share the direction; the
    // other handle keeps its length. A point at the node itself (or a
    // length that is not a number) changes nothing.
    public void SetInControlPoint(Vector3 point)
    {
        Vector3 v = position - point;
        float l = v.magnitude;
        if (l > 0f)
        {
            direction = v / l;
            inLength = -l;
        }
    }

    public void SetOutControlPoint(Vector3 point)
    {
        Vector3 v = point - position;
        float l = v.magnitude;
        if (l > 0f)
        {
            direction = v / l;
            outLength = l;
        }
    }

    // The handles keep their lengths and signs, so they change sides.
    public void FlipDirection()
    {
        direction = -direction;
    }
}
