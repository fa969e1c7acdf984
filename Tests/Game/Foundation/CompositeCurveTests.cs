using System;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // Curves chained into one path: which segment a distance falls to,
    // clamping, the straightening pass and the lengths it keeps, the
    // fraction conversion over the whole path, nearest points across
    // segments, reversal, unclamped moves, and a path of length 0.
    [TestFixture]
    public class CompositeCurveTests
    {
        [TearDown]
        public void Restore()
        {
            GizmoLines.Restore();
        }

        static BezierCurve Straight(Vector3 a, Vector3 b)
        {
            return BezierCurveTests.EvenlySpaced(a, b);
        }

        // 10 units along +z, then 20 along +x: both straight, evenly spaced.
        static CompositeCurve Corner()
        {
            CompositeCurve path = new CompositeCurve();
            path.Add(Straight(Vector3.zero, new Vector3(0f, 0f, 10f)));
            path.Add(Straight(new Vector3(0f, 0f, 10f), new Vector3(20f, 0f, 10f)));
            return path;
        }

        static void AreNear(Vector3 expected, Vector3 actual, float tolerance = 1e-4f)
        {
            BezierCurveTests.AreNear(expected, actual, tolerance);
        }

        [Test]
        public void SegmentsStartWhereTheCurvesBeforeThemEnd()
        {
            CompositeCurve path = Corner();
            Assert.AreEqual(2, path.segments.Count);
            Assert.AreEqual(0f, path.segments[0].startDistance);
            Assert.AreEqual(path.segments[0].curve.Length, path.segments[1].startDistance);
            Assert.AreEqual(path.segments[0].curve.Length + path.segments[1].curve.Length, path.Length);
            Assert.AreEqual(30f, path.Length, 30f * 1e-4f);
            PathSegment second = path.segments[1];
            Assert.AreEqual(0.5f, second.GetLocalFraction(second.startDistance + second.curve.Length / 2f), 1e-6f);
            Assert.AreEqual(second.startDistance + 5f, second.GetDistanceAt(5f / second.curve.Length), 1e-5f);
        }

        [Test]
        public void FindSegment()
        {
            CompositeCurve path = Corner();
            PathSegment first = path.segments[0], second = path.segments[1];
            float boundary = second.startDistance;
            Assert.AreSame(second, path.FindSegment(boundary));
            Assert.AreSame(first, path.FindSegment(boundary - 1e-4f));
            Assert.AreSame(first, path.FindSegment(-1f));
            Assert.AreSame(first, path.FindSegment(0f));
            Assert.AreSame(second, path.FindSegment(path.Length + 50f));
            Assert.AreSame(second.curve, path.GetCurveAt(boundary + 1f));
        }

        [Test]
        public void TheParameterIsClampedToThePath()
        {
            CompositeCurve path = new CompositeCurve();
            path.Add(BezierCurveTests.Arch());
            path.Add(new BezierCurve(new Vector3(5f, 0f, 0f), new Vector3(5f, 0f, -3f), new Vector3(9f, 1f, -3f),
                                     new Vector3(12f, 2f, 0f)));
            Vector3 offset = new Vector3(0f, 0f, 100f);
            path.SetOffset(offset);
            Assert.AreEqual(path.GetPoint(0f), path.GetPoint(-0.5f));
            Assert.AreEqual(offset + new Vector3(-5f, 0f, 0f), path.GetPoint(0f));
            Assert.AreEqual(path.GetPoint(1f), path.GetPoint(2f));
            AreNear(offset + new Vector3(12f, 2f, 0f), path.GetPoint(1f), 1e-5f);
            Assert.AreEqual(path.GetTangent(0f), path.GetTangent(-1f));
            Assert.AreEqual(new Vector3(0f, 0f, 30f), path.GetTangent(0f));
            Assert.AreEqual(new Vector3(-5f, 0f, 0f), path.GetStartPoint());
            Assert.AreEqual(new Vector3(12f, 2f, 0f), path.GetEndPoint());
        }

        // The tangent is the segment curve's own derivative: at the corner's second segment (0, 0, 20)... along x.
        [Test]
        public void TheTangentIsNotRescaledToThePath()
        {
            CompositeCurve path = Corner();
            AreNear(new Vector3(0f, 0f, 10f), path.GetTangent(0.1f), 1e-3f);
            AreNear(new Vector3(20f, 0f, 0f), path.GetTangent(0.9f), 1e-3f);
        }

        [Test]
        public void StraightSegmentsAreUniformInDistanceOverTheWholePath()
        {
            CompositeCurve path = Corner();
            for (int i = 0; i <= 10; ++i)
            {
                float u = i / 10f;
                Assert.AreEqual(u, path.GetParameterAtFraction(u, 15), 1e-4f, "u " + u);
            }
            // Clamped: beyond the end is the end.
            Assert.AreEqual(path.GetParameterAtFraction(1f, 15), path.GetParameterAtFraction(1.5f, 15));
            AreNear(new Vector3(20f, 0f, 10f), path.GetPoint(path.GetParameterAtFraction(1f, 15)), 1e-3f);
            AreNear(new Vector3(5f, 0f, 10f), path.GetPoint(path.GetParameterAtFraction(0.5f, 15)), 1e-3f);
        }

        // ---- Straightening ----
        [Test]
        public void ReplaceStraightSegmentsMakesOnlyChordControlsLines()
        {
            CompositeCurve path = new CompositeCurve();
            BezierCurve onChord = new BezierCurve(Vector3.zero, new Vector3(0f, 0f, 1f), new Vector3(0f, 0f, 9f),
                                                  new Vector3(0f, 0f, 10f));
            // The first control leg bends 3 degrees off the chord.
            float angle = 3f * (float)Math.PI / 180f;
            Vector3 bentLeg = new Vector3(Mathf.Sin(angle), 0f, Mathf.Cos(angle));
            BezierCurve bent = new BezierCurve(new Vector3(0f, 0f, 10f), new Vector3(0f, 0f, 10f) + bentLeg,
                                               new Vector3(0f, 0f, 19f), new Vector3(0f, 0f, 20f));
            LineCurve line = new LineCurve(new Vector3(0f, 0f, 20f), new Vector3(0f, 0f, 30f));
            // Controls on the chord but pointing backwards are no straight run.
            BezierCurve backwards = new BezierCurve(new Vector3(0f, 0f, 30f), new Vector3(0f, 0f, 29f),
                                                    new Vector3(0f, 0f, 41f), new Vector3(0f, 0f, 40f));
            path.Add(onChord);
            path.Add(bent);
            path.Add(line);
            path.Add(backwards);
            float[] starts = new float[4];
            for (int i = 0; i < 4; ++i)
                starts[i] = path.segments[i].startDistance;
            float total = path.Length;
            path.SetOffset(new Vector3(1f, 0f, 0f));
            path.ReplaceStraightSegments(0.001f);
            Assert.IsInstanceOf<LineCurve>(path.segments[0].curve);
            Assert.AreSame(bent, path.segments[1].curve);
            Assert.AreSame(line, path.segments[2].curve);
            Assert.AreSame(backwards, path.segments[3].curve);
            // The distances keep the Bezier lengths.
            for (int i = 0; i < 4; ++i)
                Assert.AreEqual(starts[i], path.segments[i].startDistance);
            Assert.AreEqual(total, path.Length);
            Assert.AreEqual(onChord.Length, path.segments[1].startDistance);
            // The new line has no offset until the path's is set again.
            LineCurve replaced = (LineCurve)path.segments[0].curve;
            Assert.AreEqual(new Vector3(0f, 0f, 10f), replaced.GetPoint(1f));
            Assert.AreEqual(Vector3.zero, replaced.start);
        }

        [Test]
        public void ABendOfATenthOfADegreeIsStraightAtThatTolerance()
        {
            float angle = 0.1f * (float)Math.PI / 180f;
            CompositeCurve path = new CompositeCurve();
            path.Add(new BezierCurve(Vector3.zero, new Vector3(Mathf.Sin(angle), 0f, Mathf.Cos(angle)),
                                     new Vector3(0f, 0f, 9f), new Vector3(0f, 0f, 10f)));
            path.ReplaceStraightSegments(0.001f);
            Assert.IsInstanceOf<LineCurve>(path.segments[0].curve);
        }

        // ---- Nearest points ----
        [Test]
        public void TheNearestPointAcrossSegments()
        {
            CompositeCurve path = Corner();
            PathSegment second = path.segments[1];
            float t;
            Vector3 nearest = path.GetClosestPoint(new Vector3(12f, 3f, 14f), 10, out t);
            AreNear(new Vector3(12f, 0f, 10f), nearest, 0.05f);
            Assert.That(t, Is.InRange(second.startDistance / path.Length,
                                      (second.startDistance + second.curve.Length) / path.Length));
            Assert.AreEqual(nearest, path.GetPoint(t));
            // Equally near the first segment's end and the second's start: the earlier segment.
            path.GetClosestPointSampled(new Vector3(-3f, 0f, 13f), 8, out t);
            Assert.AreEqual(path.segments[0].GetDistanceAt(1f) / path.Length, t);
            nearest = path.GetClosestPointSampled(new Vector3(-1f, 0f, 4f), 10, out t);
            AreNear(new Vector3(0f, 0f, 4f), nearest, 1e-3f);
            Assert.AreEqual(0.4f / 3f, t, 1e-4f);
        }

        [Test]
        public void AnEmptyPathAnswersItsInitialValues()
        {
            GizmoRecorder recorder = new GizmoRecorder();
            CompositeCurve path = new CompositeCurve();
            float t = 7f;
            Assert.AreEqual(Vector3.zero, path.GetClosestPoint(Vector3.one, 10, out t));
            Assert.AreEqual(0f, t);
            Assert.AreEqual(Vector3.zero, path.GetClosestPointSampled(Vector3.one, 10, out t));
            path.SetOffset(Vector3.one);
            path.DrawGizmos(100);
            Assert.AreEqual(0, recorder.lines.Count);
            Bounds box = path.GetBounds(4);
            box.Encapsulate(new Vector3(1f, 2f, 3f));
            Assert.AreEqual(new Vector3(1f, 2f, 3f), box.min);
            Assert.AreEqual(0f, path.Length);
        }

        // ---- Reversal, bounds, drawing ----
        [Test]
        public void TheReversedPathStartsWithTheReversedLastSegment()
        {
            CompositeCurve path = Corner();
            path.Add(new LineCurve(new Vector3(20f, 0f, 10f), new Vector3(20f, 0f, 0f)));
            CompositeCurve reversed = (CompositeCurve)path.GetReversed();
            Assert.AreEqual(3, reversed.segments.Count);
            Assert.IsInstanceOf<LineCurve>(reversed.segments[0].curve);
            Assert.AreEqual(new Vector3(20f, 0f, 0f), reversed.GetStartPoint());
            Assert.AreEqual(Vector3.zero, reversed.GetEndPoint());
            float sum = 0f;
            for (int i = 0; i < 3; ++i)
                sum += reversed.segments[i].curve.Length;
            Assert.AreEqual(sum, reversed.Length);
            AreNear(path.GetPoint(0.25f), reversed.GetPoint(0.75f), 1e-2f);
        }

        [Test]
        public void BoundsAndDrawingCoverEverySegment()
        {
            GizmoRecorder recorder = new GizmoRecorder();
            CompositeCurve path = Corner();
            path.Add(new LineCurve(new Vector3(20f, 0f, 10f), new Vector3(20f, -4f, 10f)));
            path.SetOffset(new Vector3(0f, 1f, 0f));
            Bounds box = path.GetBounds(3);
            AreNear(new Vector3(0f, -3f, 0f), box.min, 1e-5f);
            AreNear(new Vector3(20f, 1f, 10f), box.max, 1e-5f);
            path.DrawGizmos(10);
            Assert.AreEqual(12 + 12 + 1, recorder.lines.Count);
            Assert.AreEqual(new Vector3(20f, -3f, 10f), recorder.lines[24].to);
        }

        // ---- Moves ----
        [Test]
        public void AMoveBeyondTheEndIsNotClamped()
        {
            CompositeCurve path = Corner();
            float distance = 6f, t;
            Vector3 reached = path.AdvanceByDistance(0.9f, ref distance, 15, out t);
            Assert.AreEqual(6f, distance);
            AreNear(new Vector3(23f, 0f, 10f), reached, 1e-2f);
            Assert.Greater(t, 1f);
            distance = 3f;
            reached = path.AdvanceByDistance(0.2f, ref distance, 15, out t);
            AreNear(new Vector3(0f, 0f, 9f), reached, 1e-3f);
            Assert.AreEqual(0.3f, t, 1e-4f);
            distance = 5f;
            reached = path.AdvanceByDistance(0.2f, ref distance, 15, out t);
            AreNear(new Vector3(1f, 0f, 10f), reached, 1e-3f);
        }

        // ---- Zero divisions (mended) ----
        // Segments of length 0 (coincident waypoints) and a path of length 0
        // answer the fraction 0 where they would divide by 0.
        [Test]
        public void APathOfLengthZeroAnswersFiniteValues()
        {
            Vector3 p = new Vector3(4f, 0f, 4f);
            CompositeCurve path = new CompositeCurve();
            path.Add(new BezierCurve(p, p, p, p));
            path.Add(new LineCurve(p, p));
            Assert.AreEqual(0f, path.Length);
            Assert.AreEqual(0f, path.GetParameterAtFraction(0.6f, 15));
            Assert.AreEqual(p, path.GetPoint(0.6f));
            float distance = 3f, t;
            Assert.AreEqual(p, path.AdvanceByDistance(0.5f, ref distance, 15, out t));
            Assert.AreEqual(0f, t);
            Assert.AreEqual(p, path.GetClosestPoint(Vector3.zero, 10, out t));
            Assert.AreEqual(0f, t);
            Assert.AreEqual(0f, path.segments[0].GetLocalFraction(2f));
        }

        [Test]
        public void AZeroLengthSegmentInsideAPathIsSteppedOver()
        {
            CompositeCurve path = new CompositeCurve();
            Vector3 p = new Vector3(0f, 0f, 10f);
            path.Add(Straight(Vector3.zero, p));
            path.Add(new BezierCurve(p, p, p, p));
            path.Add(Straight(p, new Vector3(0f, 0f, 20f)));
            for (int i = 0; i <= 20; ++i)
            {
                float t = path.GetParameterAtFraction(i / 20f, 15);
                Vector3 point = path.GetPoint(t);
                Assert.IsFalse(float.IsNaN(t) || float.IsNaN(point.z), "u " + i / 20f);
                Assert.AreEqual(i, point.z, 2e-3f);
            }
        }
    }
}
