using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // Waypoint paths on plain mono, their object placed through the
    // placement seam: the built curve and its cache, the wrap of GetNode,
    // the editing operations, the per-frame offset and the editor drawing.
    [TestFixture]
    public class WaypointPathTests
    {
        Vector3 objectPosition;
        Vector3 objectForward;
        Vector3 objectScale;

        [SetUp]
        public void PlaceObject()
        {
            objectPosition = new Vector3(100f, 0f, 50f);
            objectForward = new Vector3(1f, 0f, 0f);
            objectScale = Vector3.one;
            ObjectPlacement.position = owner => objectPosition;
            ObjectPlacement.forward = owner => objectForward;
            ObjectPlacement.localScale = owner => objectScale;
            ObjectPlacement.setLocalScale = (owner, scale) => objectScale = scale;
        }

        [TearDown]
        public void Restore()
        {
            ObjectPlacement.Restore();
            GizmoLines.Restore();
        }

        static WaypointNode Node(float x, float y, float z, float dx = 0f, float dy = 0f, float dz = 1f)
        {
            return new WaypointNode(new Vector3(x, y, z), new Vector3(dx, dy, dz).normalized);
        }

        static WaypointPath PathOf(params WaypointNode[] nodes)
        {
            WaypointPath path = PlainBehaviour.Make<WaypointPath>();
            path.nodes.AddRange(nodes);
            return path;
        }

        // Three nodes with a bend at the middle one.
        static WaypointPath Bent()
        {
            return PathOf(Node(0f, 0f, 0f), Node(0f, 0f, 10f, 1f, 0f, 1f), Node(10f, 0f, 20f, 1f, 0f, 0f));
        }

        static CompositeCurve Built(WaypointPath path)
        {
            return (CompositeCurve)path.Path;
        }

        [Test]
        public void ANewPathHasTheSceneDefaults()
        {
            WaypointPath path = PlainBehaviour.Make<WaypointPath>();
            Assert.IsNotNull(path.nodes);
            Assert.AreEqual(0, path.nodes.Count);
            Assert.IsTrue(path.drawGizmos);
            Assert.IsFalse(path.closed);
            Assert.IsNull(path.SelectedNode);
            Assert.IsTrue(path.NeedsRebuild);
            WaypointNode node = new WaypointNode(Vector3.one, Vector3.forward);
            Assert.AreEqual(-1f, node.inLength);
            Assert.AreEqual(1f, node.outLength);
        }

        // ---- The built curve ----
        [Test]
        public void OpenPathsHaveOneSegmentFewerThanNodesClosedOnesAsMany()
        {
            WaypointPath path = Bent();
            CompositeCurve open = Built(path);
            Assert.AreEqual(2, open.segments.Count);
            path.closed = true;
            path.Invalidate();
            CompositeCurve closed = Built(path);
            Assert.AreEqual(3, closed.segments.Count);
            IPathCurve back = closed.segments[2].curve;
            Assert.AreEqual(new Vector3(10f, 0f, 20f), back.GetStartPoint());
            Assert.AreEqual(Vector3.zero, back.GetEndPoint());
        }

        [Test]
        public void SegmentsRunFromNodeToNodeThroughTheirHandles()
        {
            WaypointPath path = Bent();
            path.nodes[1].inLength = -2f;
            path.nodes[1].outLength = 3f;
            BezierCurve segment = WaypointPath.MakeSegmentCurve(path.nodes[1], path.nodes[2]);
            Assert.AreEqual(path.nodes[1].position, segment.start);
            Assert.AreEqual(path.nodes[1].GetOutControlPoint(), segment.control1);
            Assert.AreEqual(path.nodes[2].GetInControlPoint(), segment.control2);
            Assert.AreEqual(path.nodes[2].position, segment.end);
            Assert.AreEqual(BezierCurve.DefaultIntegrationSteps, segment.integrationSteps);
            BezierCurve built = (BezierCurve)Built(path).segments[1].curve;
            Assert.AreEqual(segment.control1, built.control1);
            Assert.AreEqual(segment.Length, built.Length);
        }

        [Test]
        public void TheCurveStandsAtTheObjectsWorldPosition()
        {
            WaypointPath path = Bent();
            IPathCurve curve = path.Path;
            Assert.AreEqual(objectPosition + path.nodes[0].position, curve.GetPoint(0f));
            Assert.AreEqual(path.nodes[0].position, curve.GetStartPoint());
            BezierCurveTests.AreNear(objectPosition + path.nodes[2].position, curve.GetPoint(1f), 1e-3f);
            float sum = 0f;
            foreach (PathSegment segment in Built(path).segments)
                sum += segment.curve.Length;
            Assert.AreEqual(sum, curve.Length, 1e-4f);
        }

        [Test]
        public void CollinearNodesWithUnitHandlesBuildOnlyLines()
        {
            WaypointPath path = PathOf(Node(0f, 0f, 0f), Node(0f, 0f, 4f), Node(0f, 0f, 9f), Node(0f, 0f, 20f));
            foreach (PathSegment segment in Built(path).segments)
                Assert.IsInstanceOf<LineCurve>(segment.curve);
            // The lines take the path's offset with the other segments.
            BezierCurveTests.AreNear(objectPosition + new Vector3(0f, 0f, 20f), path.Path.GetPoint(1f), 1e-3f);
            Assert.AreEqual(20f, path.Path.Length, 1e-3f);
            // One turned node keeps its two segments Bezier curves.
            path.nodes[1].direction = new Vector3(0.3f, 0f, 1f).normalized;
            path.Invalidate();
            List<PathSegment> segments = Built(path).segments;
            Assert.IsInstanceOf<BezierCurve>(segments[0].curve);
            Assert.IsInstanceOf<BezierCurve>(segments[1].curve);
            Assert.IsInstanceOf<LineCurve>(segments[2].curve);
        }

        [Test]
        public void TheCurveIsBuiltOnceUntilInvalidated()
        {
            WaypointPath path = Bent();
            IPathCurve first = path.Path;
            Assert.IsFalse(path.NeedsRebuild);
            Assert.AreSame(first, path.Path);
            // Edits that keep the cache.
            path.ReverseNodes();
            path.CentreNodesOnTransform();
            path.BakeScaleIntoNodes();
            Assert.AreSame(first, path.Path);
            path.Invalidate();
            Assert.IsTrue(path.NeedsRebuild);
            IPathCurve second = path.Path;
            Assert.AreNotSame(first, second);
            Assert.AreEqual(objectPosition + path.nodes[0].position, second.GetPoint(0f));
            // Edits that drop it.
            path.InsertNodeAfter(null);
            Assert.IsTrue(path.NeedsRebuild);
            Assert.AreEqual(3, Built(path).segments.Count);
            path.RemoveNode(path.nodes[0]);
            Assert.IsTrue(path.NeedsRebuild);
            Assert.AreEqual(2, Built(path).segments.Count);
        }

        [Test]
        public void FewerThanTwoNodesBuildNothingAndTryAgain()
        {
            WaypointPath path = PathOf(Node(0f, 0f, 0f));
            Assert.IsNull(path.Path);
            Assert.IsTrue(path.NeedsRebuild);
            path.SyncOffsetWithTransform();
            PlainBehaviour.Send(path, "OnDrawGizmos");
            path.nodes.Add(Node(0f, 0f, 5f));
            Assert.IsNotNull(path.Path);
        }

        // ---- Nodes ----
        [Test]
        public void GetNodeWrapsOnlyOnClosedPaths()
        {
            WaypointPath path = Bent();
            int count = path.nodes.Count;
            Assert.AreSame(path.nodes[1], path.GetNode(1));
            Assert.IsNull(path.GetNode(-1));
            Assert.IsNull(path.GetNode(count));
            path.closed = true;
            Assert.AreSame(path.nodes[count - 1], path.GetNode(-1));
            Assert.AreSame(path.nodes[0], path.GetNode(count));
            Assert.AreSame(path.nodes[1], path.GetNode(-2 * count + 1));
        }

        [Test]
        public void Selection()
        {
            WaypointPath path = Bent();
            path.SelectNode(path.nodes[2]);
            Assert.AreSame(path.nodes[2], path.SelectedNode);
            path.SelectNode(new WaypointNode(Vector3.zero, Vector3.forward));
            Assert.IsNull(path.SelectedNode);
            path.SelectNode(path.nodes[2]);
            path.nodes.RemoveAt(2);
            Assert.IsNull(path.SelectedNode);
        }

        [Test]
        public void ControlPointsTurnBothHandles()
        {
            WaypointNode node = new WaypointNode(new Vector3(1f, 0f, 0f), new Vector3(0f, 0f, 1f));
            node.inLength = -2f;
            Assert.AreEqual(new Vector3(1f, 0f, -2f), node.GetInControlPoint());
            Assert.AreEqual(new Vector3(1f, 0f, 1f), node.GetOutControlPoint());
            node.SetOutControlPoint(new Vector3(4f, 0f, 0f));
            Assert.AreEqual(new Vector3(1f, 0f, 0f), node.direction);
            Assert.AreEqual(3f, node.outLength);
            Assert.AreEqual(-2f, node.inLength);
            Assert.AreEqual(new Vector3(-1f, 0f, 0f), node.GetInControlPoint());
            node.SetInControlPoint(new Vector3(1f, 5f, 0f));
            Assert.AreEqual(new Vector3(0f, -1f, 0f), node.direction);
            Assert.AreEqual(-5f, node.inLength);
            Assert.AreEqual(3f, node.outLength);
            // The node's own position changes nothing.
            node.SetOutControlPoint(node.position);
            node.SetInControlPoint(node.position);
            Assert.AreEqual(new Vector3(0f, -1f, 0f), node.direction);
            Assert.AreEqual(-5f, node.inLength);
            Assert.AreEqual(3f, node.outLength);
        }

        // ---- Editing ----
        [Test]
        public void ReversingSwapsTheHandlesSides()
        {
            WaypointNode a = Node(0f, 0f, 0f), b = Node(0f, 0f, 10f);
            a.inLength = b.inLength = -2f;
            WaypointPath path = PathOf(a, b);
            Vector3 aOut = a.GetOutControlPoint(), bOut = b.GetOutControlPoint();
            path.ReverseNodes();
            Assert.AreSame(b, path.nodes[0]);
            Assert.AreSame(a, path.nodes[1]);
            Assert.AreEqual(-2f, a.inLength);
            Assert.AreEqual(1f, a.outLength);
            // The incoming control point lies 2 units on the side where the outgoing one was.
            Assert.AreEqual(a.position + (aOut - a.position) * 2f, a.GetInControlPoint());
            Assert.AreEqual(b.position + (bOut - b.position) * 2f, b.GetInControlPoint());
            Assert.AreEqual(new Vector3(0f, 0f, 9f), b.GetOutControlPoint());
        }

        [Test]
        public void BakingTheScaleScalesPositionsAndHandlesAndResetsIt()
        {
            WaypointNode along = Node(3f, 1f, 2f, 1f, 0f, 0f);
            along.inLength = -2f;
            WaypointNode across = Node(-1f, 4f, 5f, 0f, 0f, 1f);
            WaypointNode slanted = Node(0f, 0f, 0f, 1f, 0f, 1f);
            WaypointPath path = PathOf(along, across, slanted);
            objectScale = new Vector3(2f, 1f, 1f);
            path.BakeScaleIntoNodes();
            Assert.AreEqual(Vector3.one, objectScale);
            Assert.AreEqual(new Vector3(6f, 1f, 2f), along.position);
            Assert.AreEqual(new Vector3(-2f, 4f, 5f), across.position);
            Assert.AreEqual(-4f, along.inLength);
            Assert.AreEqual(2f, along.outLength);
            Assert.AreEqual(-1f, across.inLength);
            Assert.AreEqual(1f, across.outLength);
            Assert.AreEqual(new Vector3(1f, 0f, 0f), along.direction);
            // A handle at 45 degrees: its x part doubles, |(2, 0, 1)| / √2.
            Assert.AreEqual(Mathf.Sqrt(2.5f), slanted.outLength, 1e-5f);
            Assert.AreEqual(-Mathf.Sqrt(2.5f), slanted.inLength, 1e-5f);
        }

        [Test]
        public void CentringPutsTheNodesMeanAtTheObject()
        {
            WaypointPath path = PathOf(Node(0f, 0f, 0f), Node(4f, 2f, 0f), Node(2f, 4f, 6f));
            path.CentreNodesOnTransform();
            Vector3 mean = (path.nodes[0].position + path.nodes[1].position + path.nodes[2].position) / 3f;
            BezierCurveTests.AreNear(objectPosition, mean, 1e-4f);
            Assert.AreEqual(new Vector3(2f, -2f, -6f), path.nodes[1].position - path.nodes[2].position);
            WaypointPath empty = PathOf();
            empty.CentreNodesOnTransform();
            Assert.AreEqual(0, empty.nodes.Count);
        }

        [Test]
        public void NewNodesGoTenUnitsForwardOrAtTheObject()
        {
            WaypointPath path = PathOf();
            WaypointNode first = path.CreateNodeAfter(null);
            Assert.AreEqual(objectPosition, first.position);
            Assert.AreEqual(objectForward, first.direction);
            Assert.AreEqual(0, path.nodes.Count);
            path.InsertNodeAfter(null);
            path.InsertNodeAfter(null);
            Assert.AreEqual(2, path.nodes.Count);
            Assert.AreEqual(objectPosition + new Vector3(0f, 0f, 10f), path.nodes[1].position);
            Assert.AreEqual(new Vector3(0f, 0f, 1f), path.nodes[1].direction);
            Assert.AreEqual(-1f, path.nodes[1].inLength);
            Assert.AreEqual(1f, path.nodes[1].outLength);
            // After a given node, inserted right behind it.
            path.InsertNodeAfter(path.nodes[0]);
            Assert.AreEqual(3, path.nodes.Count);
            Assert.AreEqual(path.nodes[2].position, path.nodes[1].position);
            // After a node of another list: at the end.
            path.InsertNodeAfter(Node(50f, 0f, 0f));
            Assert.AreEqual(new Vector3(50f, 0f, 10f), path.nodes[3].position);
            WaypointNode removed = path.nodes[3];
            path.RemoveNode(removed);
            path.RemoveNode(removed);
            Assert.AreEqual(3, path.nodes.Count);
        }

        // ---- The per-frame offset and the drawing ----
        [Test]
        public void EachFrameTheCurveFollowsItsObject()
        {
            WaypointPath path = Bent();
            IPathCurve curve = path.Path;
            objectPosition = new Vector3(-7f, 3f, 2f);
            Assert.AreEqual(new Vector3(100f, 0f, 50f), curve.GetPoint(0f));
            PlainBehaviour.Send(path, "Update");
            Assert.AreSame(curve, path.Path);
            Assert.AreEqual(objectPosition, curve.GetPoint(0f));
            float t;
            Assert.AreEqual(objectPosition, curve.GetClosestPoint(objectPosition + new Vector3(-1f, 0f, 0f), 10, out t));
            Assert.AreEqual(0f, t);
        }

        [Test]
        public void TheEditorDrawsEverySegmentInAHundredLines()
        {
            GizmoRecorder recorder = new GizmoRecorder();
            WaypointPath path = PathOf(Node(0f, 0f, 0f), Node(0f, 0f, 10f), Node(10f, 0f, 20f, 1f, 0f, 0f));
            PlainBehaviour.Send(path, "OnDrawGizmos");
            // A line segment, then a Bezier segment with its handles.
            Assert.AreEqual(1 + 102, recorder.lines.Count);
            Assert.AreEqual(objectPosition, recorder.lines[0].from);
            path.drawGizmos = false;
            PlainBehaviour.Send(path, "OnDrawGizmos");
            Assert.AreEqual(103, recorder.lines.Count);
        }
    }
}
