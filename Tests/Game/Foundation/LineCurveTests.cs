using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // The straight segment: its parameter is its fraction, moves are exact,
    // and the nearest point's parameter is not clamped while the point is.
    [TestFixture]
    public class LineCurveTests
    {
        [TearDown]
        public void Restore()
        {
            GizmoLines.Restore();
        }

        static LineCurve AlongX()
        {
            return new LineCurve(new Vector3(0f, 0f, 0f), new Vector3(10f, 0f, 0f));
        }

        [Test]
        public void PointsTangentAndFractions()
        {
            LineCurve line = AlongX();
            line.SetOffset(new Vector3(0f, 1f, 0f));
            Assert.AreEqual(10f, line.Length);
            Assert.AreEqual(new Vector3(2.5f, 1f, 0f), line.GetPoint(0.25f));
            Assert.AreEqual(new Vector3(15f, 1f, 0f), line.GetPoint(1.5f));
            Assert.AreEqual(new Vector3(10f, 0f, 0f), line.GetTangent(-7f));
            Assert.AreEqual(0.37f, line.GetParameterAtFraction(0.37f, 0));
            Assert.AreEqual(1.2f, line.GetParameterAtFraction(1.2f, 15));
        }

        [Test]
        public void AMovePastTheEndIsExact()
        {
            LineCurve line = AlongX();
            float distance = 0.3f * line.Length, t;
            Vector3 reached = line.AdvanceByDistance(0.9f, ref distance, 15, out t);
            Assert.AreEqual(new Vector3(10f, 0f, 0f), reached);
            Assert.AreEqual(1f, t);
            Assert.AreEqual(0.1f * line.Length, distance, 1e-5f);
            distance = 2f;
            reached = line.AdvanceByDistance(0.5f, ref distance, 15, out t);
            Assert.AreEqual(2f, distance);
            Assert.AreEqual(0.7f, t, 1e-6f);
            Assert.IsTrue(GeometryUtil.Approximately(new Vector3(7f, 0f, 0f), reached, 1e-5f));
        }

        [TestCase(14f, 1.4f, 10f)]
        [TestCase(-3f, -0.3f, 0f)]
        [TestCase(5f, 0.5f, 5f)]
        public void TheNearestPointIsOnTheSegmentWithAnUnclampedParameter(float x, float expectedT, float expectedX)
        {
            LineCurve line = AlongX();
            Vector3 offset = new Vector3(0f, 0f, 5f);
            line.SetOffset(offset);
            Vector3 query = new Vector3(x, 4f, 5f);
            float t;
            Assert.AreEqual(new Vector3(expectedX, 0f, 5f), line.GetClosestPoint(query, 10, out t));
            Assert.AreEqual(expectedT, t, 1e-6f);
            Assert.AreEqual(new Vector3(expectedX, 0f, 5f), line.GetClosestPointSampled(query, 3, out t));
            Assert.AreEqual(expectedT, t, 1e-6f);
            Vector3 bare = LineCurve.ClosestPointOnSegment(query, offset, offset + new Vector3(10f, 0f, 0f), out t);
            Assert.AreEqual(new Vector3(expectedX, 0f, 5f), bare);
            Assert.AreEqual(expectedT, t, 1e-6f);
        }

        [Test]
        public void BoundsReversalAndEnds()
        {
            LineCurve line = new LineCurve(new Vector3(4f, 2f, -1f), new Vector3(-2f, 5f, 3f));
            line.SetOffset(new Vector3(1f, 1f, 1f));
            Bounds box = line.GetBounds(50);
            Assert.AreEqual(new Vector3(-1f, 3f, 0f), box.min);
            Assert.AreEqual(new Vector3(5f, 6f, 4f), box.max);
            Assert.AreEqual(new Vector3(4f, 2f, -1f), line.GetStartPoint());
            Assert.AreEqual(new Vector3(-2f, 5f, 3f), line.GetEndPoint());
            IPathCurve reversed = line.GetReversed();
            Assert.IsInstanceOf<LineCurve>(reversed);
            Assert.AreEqual(new Vector3(-2f, 5f, 3f), reversed.GetPoint(0f));
            Assert.AreEqual(new Vector3(4f, 2f, -1f), reversed.GetPoint(1f));
            Assert.AreEqual(line.Length, reversed.Length);
        }

        [Test]
        public void DrawingIsOneGreenLineBetweenTheOffsetEnds()
        {
            GizmoRecorder recorder = new GizmoRecorder();
            LineCurve line = AlongX();
            line.SetOffset(new Vector3(0f, 3f, 0f));
            line.DrawGizmos(100);
            Assert.AreEqual(1, recorder.lines.Count);
            Assert.AreEqual(new Vector3(0f, 3f, 0f), recorder.lines[0].from);
            Assert.AreEqual(new Vector3(10f, 3f, 0f), recorder.lines[0].to);
            Assert.AreEqual(new Color(0f, 0.7f, 0f, 1f), recorder.lines[0].color);
        }

        // Mended: a line of length 0 answers the fraction 0 instead of NaN.
        [Test]
        public void ALineOfLengthZeroStaysFinite()
        {
            Vector3 p = new Vector3(1f, 2f, 3f);
            LineCurve point = new LineCurve(p, p);
            float t;
            Assert.AreEqual(p, point.GetClosestPoint(new Vector3(9f, 9f, 9f), 10, out t));
            Assert.AreEqual(0f, t);
            Assert.AreEqual(p, LineCurve.ClosestPointOnSegment(Vector3.zero, p, p, out t));
            Assert.AreEqual(0f, t);
            float distance = 4f;
            Assert.AreEqual(p, point.AdvanceByDistance(0.5f, ref distance, 15, out t));
            Assert.AreEqual(0.5f, t);
            Assert.AreEqual(4f, distance);
        }
    }
}
