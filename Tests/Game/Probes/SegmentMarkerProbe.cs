using System.Collections.Generic;
using OvanaEngine;

// The segment marker over transforms made here: which end lies ahead of an
// unrotated and a turned reference, an end at the reference's height, a
// coordinate that is not a number, and the arrows its two gizmo messages
// draw through the line seam (colours, starts, directions, sizes).
public class SegmentMarkerProbe : MonoBehaviour
{
    struct Line
    {
        public Vector3 from, to;
        public Color color;
    }

    Transform reference, endA, endB;
    SegmentMarker marker;

    static Transform Made(string name)
    {
        return new GameObject(name).transform;
    }

    void Start()
    {
        reference = Made("Marker Reference");
        endA = Made("Marker End A");
        endB = Made("Marker End B");
        marker = new GameObject("Marker").AddComponent<SegmentMarker>();
        marker.referenceTransform = reference;
        marker.endA = endA;
        marker.endB = endB;
        Forward("A z 5, B z 2", new Vector3(1f, 3f, 5f), new Vector3(-2f, -1f, 2f), 0f);
        Forward("A z 2, B z 5", new Vector3(-2f, -1f, 2f), new Vector3(1f, 3f, 5f), 0f);
        Forward("A and B at z 3", new Vector3(1f, 0f, 3f), new Vector3(-2f, 4f, 3f), 0f);
        Forward("turned 180, A z 5, B z 2", new Vector3(1f, 3f, 5f), new Vector3(-2f, -1f, 2f), 180f);
        Forward("turned 180, A z 2, B z 5", new Vector3(-2f, -1f, 2f), new Vector3(1f, 3f, 5f), 180f);
        Forward("A z not a number", new Vector3(0f, 0f, float.NaN), new Vector3(0f, 0f, 2f), 0f);
        Forward("B z not a number", new Vector3(0f, 0f, 2f), new Vector3(0f, 0f, float.NaN), 0f);

        reference.position = new Vector3(0f, 1f, 0f);
        reference.rotation = Quaternion.identity;
        endA.position = new Vector3(3f, 7f, 4f);
        endB.position = new Vector3(-5f, -2f, 8f);
        Probe.Log("GetEndA of (3, 7, 4), reference at height 1", Rounding.Of(marker.GetEndA()));
        Probe.Log("GetEndB of (-5, -2, 8), reference at height 1", Rounding.Of(marker.GetEndB()));

        DrawnArrows();
    }

    void Forward(string name, Vector3 a, Vector3 b, float turn)
    {
        reference.position = Vector3.zero;
        reference.rotation = Quaternion.Euler(0f, turn, 0f);
        endA.position = a;
        endB.position = b;
        Probe.Row("IsForward " + name, () => marker.IsForward());
    }

    static string Of(Color c)
    {
        return "(" + Rounding.Of(c.r) + ", " + Rounding.Of(c.g) + ", " + Rounding.Of(c.b) + ", " + Rounding.Of(c.a) + ")";
    }

    // End A behind B (B is forward); A's up tipped over to +z, B's up half
    // tipped towards +x, so that only its flattened part points along x.
    void DrawnArrows()
    {
        reference.position = new Vector3(0f, 1f, 0f);
        reference.rotation = Quaternion.identity;
        endA.position = new Vector3(2f, 5f, 1f);
        endA.rotation = Quaternion.Euler(90f, 0f, 0f);
        endB.position = new Vector3(-3f, 0f, 6f);
        endB.rotation = Quaternion.Euler(0f, 0f, -45f);
        List<Line> lines = new List<Line>();
        Color current = Color.black;
        GizmoLines.draw = (from, to, color) =>
        {
            lines.Add(new Line { from = from, to = to, color = color });
            current = color;
        };
        GizmoLines.getColor = () => current;
        GizmoLines.setColor = color => current = color;
        try
        {
            foreach (string message in new[] { "OnDrawGizmos", "OnDrawGizmosSelected" })
            {
                lines.Clear();
                marker.gameObject.SendMessage(message);
                Probe.Log(message + " lines", lines.Count);
                if (lines.Count != 8)
                    continue;
                Arrow(message + " end A", lines, 0);
                Arrow(message + " end B", lines, 4);
            }
        }
        finally
        {
            GizmoLines.Restore();
        }
    }

    // A flared arrow's four edges: the near edge across the start 0.1 size
    // behind the origin, the far edge size further on.
    static void Arrow(string name, List<Line> lines, int first)
    {
        bool oneColour = true;
        for (int i = first; i < first + 4; ++i)
            oneColour &= lines[i].color.Equals(lines[first].color);
        Probe.Log(name + " colour", oneColour ? Of(lines[first].color) : "mixed");
        Vector3 near = (lines[first].from + lines[first].to) / 2f;
        Vector3 far = (lines[first + 2].from + lines[first + 2].to) / 2f;
        Vector3 along = far - near;
        Probe.Log(name + " starts at", Rounding.Of(near + 0.1f * along.magnitude * along.normalized));
        Probe.Log(name + " points along", Rounding.Of(along.normalized));
        Probe.Log(name + " size", Rounding.Of(along.magnitude));
    }
}
