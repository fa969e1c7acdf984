using System.Collections.Generic;
using OvanaEngine;

// A route through a level: waypoints relative to this object, built on
// first use into one composite curve of Bezier segments (one per pair of
// consecutive waypoints, and one back to the first when closed), with the
// straight ones made lines, placed at the object's world position. Building
// integrates 10000 steps a segment, so the curve is cached until Invalidate.
// Each frame the curve follows the object. The editing operations are the
// level editor's.
//
// Sections: the curve; nodes; editing; engine messages.
public class WaypointPath : MonoBehaviour
{
    // Segments whose handles and chord are parallel within this become lines.
    const float StraightTolerance = 0.001f;
    // Lines drawn per segment by the editor.
    const int GizmoSegmentLines = 100;
    // Where a new node goes after another: ten units along the world forward axis.
    static readonly Vector3 NewNodeStep = new Vector3(0f, 0f, 10f);

    IPathCurve cachedCurve;
    public List<WaypointNode> nodes = new List<WaypointNode>();
    public bool drawGizmos = true;
    int selectedIndex = -1;
    public bool closed;

    // ---- The curve -------------------------------------------------------------------------
    // The built curve; null (and built again on the next call) with fewer than two nodes.
    public IPathCurve Path
    {
        get
        {
            if (cachedCurve == null)
                cachedCurve = BuildCurve(nodes);
            return cachedCurve;
        }
    }

    public void Invalidate()
    {
        cachedCurve = null;
    }

    public bool NeedsRebuild { get { return cachedCurve == null; } }

    public static BezierCurve MakeSegmentCurve(WaypointNode a, WaypointNode b)
    {
        return new BezierCurve(a.position, a.GetOutControlPoint(), b.GetInControlPoint(), b.position);
    }

    // An open path of n nodes has n - 1 segments, a closed one n.
    public IPathCurve BuildCurve(List<WaypointNode> list)
    {
        if (list.Count < 2)
            return null;
        CompositeCurve composite = new CompositeCurve();
        WaypointNode previous = list[0];
        for (int i = 1; i < list.Count; ++i)
        {
            composite.Add(MakeSegmentCurve(previous, list[i]));
            previous = list[i];
        }
        if (closed)
            composite.Add(MakeSegmentCurve(list[list.Count - 1], list[0]));
        composite.ReplaceStraightSegments(StraightTolerance);
        composite.SetOffset(ObjectPlacement.position(this));
        return composite;
    }

    // ---- Nodes -----------------------------------------------------------------------------
    // A closed path answers every index, wrapping around (it needs a node);
    // an open one only those in range.
    public WaypointNode GetNode(int index)
    {
        if ((index >= 0 && index < nodes.Count) || closed)
            return nodes[RandomUtil.WrapIndex(index, nodes.Count)];
        return null;
    }

    public WaypointNode SelectedNode
    {
        get { return selectedIndex >= 0 && selectedIndex < nodes.Count ? nodes[selectedIndex] : null; }
    }

    public void SelectNode(WaypointNode node)
    {
        selectedIndex = nodes.IndexOf(node);
    }

    // ---- Editing ---------------------------------------------------------------------------
    // A node ten units beyond the given one (the last for null), or at the
    // object with its forward direction when there is none; not inserted.
    public WaypointNode CreateNodeAfter(WaypointNode node)
    {
        if (node == null && nodes.Count > 0)
            node = nodes[nodes.Count - 1];
        if (node == null)
            return new WaypointNode(ObjectPlacement.position(this), ObjectPlacement.forward(this));
        Vector3 position = node.position + NewNodeStep;
        return new WaypointNode(position, (position - node.position).normalized);
    }

    // After the node, or at the end when it is absent or null.
    public void InsertNodeAfter(WaypointNode node)
    {
        cachedCurve = null;
        int index = node != null ? nodes.IndexOf(node) : -1;
        if (index < 0)
            index = nodes.Count - 1;
        nodes.Insert(index + 1, CreateNodeAfter(node));
    }

    public void RemoveNode(WaypointNode node)
    {
        cachedCurve = null;
        nodes.Remove(node);
    }

    // The next three keep the built curve: it changes only after Invalidate.
    public void ReverseNodes()
    {
        for (int i = 0; i < nodes.Count; ++i)
            nodes[i].FlipDirection();
        nodes.Reverse();
    }

    // Moves the nodes so that their mean lies at the object's world position.
    public void CentreNodesOnTransform()
    {
        if (nodes.Count == 0)
            return;
        Vector3 sum = Vector3.zero;
        for (int i = 0; i < nodes.Count; ++i)
            sum += nodes[i].position;
        Vector3 shift = ObjectPlacement.position(this) - sum / nodes.Count;
        for (int i = 0; i < nodes.Count; ++i)
            nodes[i].position += shift;
    }

    // Scales positions and handles by the object's local scale, keeping the
    // handles' signs and directions, then sets the scale to one.
    public void BakeScaleIntoNodes()
    {
        Vector3 scale = ObjectPlacement.localScale(this);
        for (int i = 0; i < nodes.Count; ++i)
        {
            WaypointNode node = nodes[i];
            node.position = Vector3.Scale(node.position, scale);
            node.inLength = Mathf.Sign(node.inLength) * Vector3.Scale(node.direction * node.inLength, scale).magnitude;
            node.outLength = Mathf.Sign(node.outLength) * Vector3.Scale(node.direction * node.outLength, scale).magnitude;
        }
        ObjectPlacement.setLocalScale(this, Vector3.one);
    }

    // ---- Engine messages -------------------------------------------------------------------
    void Update()
    {
        SyncOffsetWithTransform();
    }

    // Puts the curve at the object's world position, so that a path follows its object.
    public void SyncOffsetWithTransform()
    {
        IPathCurve curve = Path;
        if (curve != null)
            curve.SetOffset(ObjectPlacement.position(this));
    }

    void OnDrawGizmos()
    {
        if (!drawGizmos)
            return;
        IPathCurve curve = Path;
        if (curve != null)
            curve.DrawGizmos(GizmoSegmentLines);
    }
}
