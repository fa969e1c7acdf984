using System;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // One cubic segment: ends, the length integral and its Runge-Kutta
    // inverse, moves past the end, both nearest-point searches with their
    // tie rules, the offset, reversal, continuation and drawing.
    [TestFixture]
    public class BezierCurveTests
    {
        [TearDown]
        public void Restore()
        {
            GizmoLines.Restore();
        }

        // P0 to P3 with the controls at the thirds of the chord: a straight curve of constant speed.
        internal static BezierCurve EvenlySpaced(Vector3 p0, Vector3 p3)
        {
            return new BezierCurve(p0, p0 + (p3 - p0) / 3f, p0 + (p3 - p0) * (2f / 3f), p3);
        }

        // An arch from (-5, 0, 0) to (5, 0, 0) bulging toward +z; its middle is (0, 0, 7.5).
        internal static BezierCurve Arch()
        {
            return new BezierCurve(new Vector3(-5f, 0f, 0f), new Vector3(-5f, 0f, 10f), new Vector3(5f, 0f, 10f),
                                   new Vector3(5f, 0f, 0f));
        }

        internal static void AreNear(Vector3 expected, Vector3 actual, float tolerance = 1e-4f)
        {
            Assert.IsTrue(GeometryUtil.Approximately(expected, actual, tolerance), "expected (" + expected.x + ", " +
                          expected.y + ", " + expected.z + "), got (" + actual.x + ", " + actual.y + ", " + actual.z + ")");
        }

        static float DenseNearestDistance(IPathCurve curve, Vector3 point)
        {
            float best = float.PositiveInfinity;
            for (int i = 0; i <= 20000; ++i)
                best = Math.Min(best, (curve.GetPoint(i / 20000f) - point).magnitude);
            return best;
        }

        // ---- Ends and extrapolation ----
        [Test]
        public void TheEndsAreTheOffsetFirstAndLastPoints()
        {
            BezierCurve curve = new BezierCurve(new Vector3(1f, 2f, 3f), new Vector3(4f, 0f, 1f), new Vector3(-2f, 5f, 2f),
                                                new Vector3(7f, -1f, 9f));
            Vector3 offset = new Vector3(10f, 20f, 30f);
            curve.SetOffset(offset);
            Assert.AreEqual(offset + new Vector3(1f, 2f, 3f), curve.GetPoint(0f));
            Assert.AreEqual(offset + new Vector3(7f, -1f, 9f), curve.GetPoint(1f));
            // Outside 0..1 the cubic extrapolates: an evenly spaced line goes on along its chord.
            BezierCurve line = EvenlySpaced(Vector3.zero, new Vector3(3f, 0f, 0f));
            AreNear(new Vector3(6f, 0f, 0f), line.GetPoint(2f));
            AreNear(new Vector3(-1.5f, 0f, 0f), line.GetPoint(-0.5f));
        }

        [Test]
        public void TheTangentIsTheUnnormalisedDerivative()
        {
            BezierCurve arch = Arch();
            Assert.AreEqual(new Vector3(0f, 0f, 30f), arch.GetTangent(0f));
            Assert.AreEqual(new Vector3(0f, 0f, -30f), arch.GetTangent(1f));
            Assert.AreEqual(new Vector3(15f, 0f, 0f), arch.GetTangent(0.5f));
            // Against a central difference of the point.
            float h = 1e-3f;
            Vector3 numeric = (arch.GetPoint(0.3f + h) - arch.GetPoint(0.3f - h)) / (2f * h);
            AreNear(numeric, arch.GetTangent(0.3f), 0.02f);
        }

        // ---- Length and fractions ----
        [TestCase(0f, 0f, 0f, 30f, 0f, 0f)]
        [TestCase(-2f, 1f, 5f, 4f, 7f, -3f)]
        [TestCase(0f, 0f, 0f, 0.001f, 0f, 0f)]
        [TestCase(100f, 0f, 100f, 1100f, 0f, -900f)]
        public void AnEvenlySpacedCurveIsAsLongAsItsChordAndUniformInDistance(float x0, float y0, float z0, float x3,
                                                                              float y3, float z3)
        {
            Vector3 p0 = new Vector3(x0, y0, z0), p3 = new Vector3(x3, y3, z3);
            BezierCurve curve = EvenlySpaced(p0, p3);
            float chord = (p3 - p0).magnitude;
            Assert.AreEqual(0f, (curve.Length - chord) / chord, 1e-4f);
            foreach (float u in new[] { 0.1f, 0.25f, 0.5f, 0.8f, 1f })
                Assert.AreEqual(u, curve.GetParameterAtFraction(u, 15), 1e-4f, "u " + u);
        }

        [Test]
        public void TheFractionZeroIsTheStartInAnyNumberOfSteps()
        {
            BezierCurve arch = Arch();
            foreach (int steps in new[] { 0, 1, 15, 100 })
                Assert.AreEqual(0f, arch.GetParameterAtFraction(0f, steps));
            Assert.AreEqual(0f, arch.GetParameterAtFraction(0.7f, 0));
            Assert.AreEqual(1f, arch.GetParameterAtFraction(1f, 15), 1e-3f);
        }

        // On the arch, equal fractions are equal distances along the curve, not equal parameters.
        [Test]
        public void TheConversionMakesDistancesEqualOnABentCurve()
        {
            BezierCurve arch = Arch();
            float t = arch.GetParameterAtFraction(0.25f, 15);
            Assert.Greater(Math.Abs(t - 0.25f), 1e-3f);
            Assert.AreEqual(0.25f * arch.Length, arch.IntegrateLength(0f, t, 10000f), arch.Length * 1e-3f);
            // The arch's middle is halfway along it by symmetry.
            Assert.AreEqual(0.5f, arch.GetParameterAtFraction(0.5f, 15), 1e-4f);
        }

        [Test]
        public void AMovePastTheEndKeepsTheOvershootAndGivesTheEndPoint()
        {
            BezierCurve curve = EvenlySpaced(new Vector3(1f, 0f, 0f), new Vector3(1f, 0f, 20f));
            float distance = 0.3f * curve.Length;
            float t;
            Vector3 reached = curve.AdvanceByDistance(0.9f, ref distance, 15, out t);
            Assert.AreEqual(0.1f * curve.Length, distance, 1e-4f);
            AreNear(new Vector3(1f, 0f, 20f), reached, 1e-3f);
            Assert.AreEqual(1f, t, 1e-4f);
            // Before the start the same, with the overshoot taken off the other way.
            distance = -0.5f * curve.Length;
            reached = curve.AdvanceByDistance(0.2f, ref distance, 15, out t);
            Assert.AreEqual(-0.2f * curve.Length, distance, 1e-4f);
            Assert.AreEqual(0f, t);
            AreNear(new Vector3(1f, 0f, 0f), reached);
            // A move that stays on the curve keeps the distance.
            distance = 0.25f * curve.Length;
            reached = curve.AdvanceByDistance(0.5f, ref distance, 15, out t);
            Assert.AreEqual(0.25f * curve.Length, distance);
            AreNear(new Vector3(1f, 0f, 15f), reached, 1e-3f);
        }

        // ---- Nearest points ----
        // Four samples: t 0, 0.25, 0.5, 0.75 and 1, each found exactly.
        [TestCase(0f, 0f)]
        [TestCase(1f, 0.25f)]
        [TestCase(2.1f, 0.5f)]
        [TestCase(2.9f, 0.75f)]
        [TestCase(9f, 1f)]
        // Halfway between two samples: the earlier.
        [TestCase(0.5f, 0f)]
        [TestCase(1.5f, 0.25f)]
        [TestCase(3.5f, 0.75f)]
        public void SamplesAreEvenlySpacedAndTiesGoToTheEarlier(float x, float expected)
        {
            BezierCurve curve = EvenlySpaced(Vector3.zero, new Vector3(4f, 0f, 0f));
            float t;
            Vector3 nearest = curve.GetClosestPointSampled(new Vector3(x, 3f, 0f), 4, out t);
            Assert.AreEqual(expected, t);
            AreNear(curve.GetPoint(expected), nearest, 1e-5f);
        }

        // With no iterations only t 0, 0.5 and 1 compete; start and end
        // equally far give the middle, even though it is farther than both.
        [Test]
        public void WithoutIterationsEqualEndsGiveTheMiddle()
        {
            BezierCurve arch = Arch();
            Vector3 below = new Vector3(0f, 0f, -10f);
            float t;
            Vector3 nearest = arch.GetClosestPoint(below, 0, out t);
            Assert.AreEqual(0.5f, t);
            Assert.AreEqual(arch.GetPoint(0.5f), nearest);
            Assert.Greater((nearest - below).sqrMagnitude, (arch.GetPoint(0f) - below).sqrMagnitude);
            // A strictly nearer end wins.
            arch.GetClosestPoint(new Vector3(-6f, 0f, -10f), 0, out t);
            Assert.AreEqual(0f, t);
            arch.GetClosestPoint(new Vector3(6f, 0f, -10f), 0, out t);
            Assert.AreEqual(1f, t);
        }

        [Test]
        public void RefinementFindsTheNearestPointWithinTheCurve()
        {
            BezierCurve arch = Arch();
            arch.SetOffset(new Vector3(0f, 1f, 0f));
            System.Random random = new System.Random(94);
            for (int i = 0; i < 200; ++i)
            {
                Vector3 query = new Vector3((float)random.NextDouble() * 16f - 8f, 1f, (float)random.NextDouble() * 10f);
                float t;
                Vector3 nearest = arch.GetClosestPoint(query, 10, out t);
                Assert.That(t, Is.InRange(0f, 1f));
                Assert.AreEqual(arch.GetPoint(t), nearest);
                // Within the last window's spacing of the best point.
                Assert.AreEqual(DenseNearestDistance(arch, query), (nearest - query).magnitude, 0.05f, "query " + i);
            }
            // Points beyond either end find that end.
            float beyond;
            arch.GetClosestPoint(new Vector3(-9f, 1f, -3f), 10, out beyond);
            Assert.AreEqual(0f, beyond);
            arch.GetClosestPoint(new Vector3(9f, 1f, -3f), 10, out beyond);
            Assert.AreEqual(1f, beyond);
        }

        [Test]
        public void ANegativeIterationCountEndsTheSearchAtOnce()
        {
            float t;
            Arch().GetClosestPoint(new Vector3(-6f, 0f, -10f), -3, out t);
            Assert.AreEqual(0f, t);
        }

        // ---- Offset ----
        [Test]
        public void TheOffsetMovesPointsBoundsAndNearestPointsOnly()
        {
            BezierCurve plain = Arch(), moved = Arch();
            Vector3 v = new Vector3(3f, -4f, 12f);
            moved.SetOffset(v);
            foreach (float t in new[] { 0f, 0.3f, 1f })
            {
                AreNear(plain.GetPoint(t) + v, moved.GetPoint(t), 1e-5f);
                Assert.AreEqual(plain.GetTangent(t), moved.GetTangent(t));
            }
            Assert.AreEqual(plain.GetStartPoint(), moved.GetStartPoint());
            Assert.AreEqual(plain.GetEndPoint(), moved.GetEndPoint());
            Assert.AreEqual(new Vector3(-5f, 0f, 0f), moved.GetStartPoint());
            AreNear(plain.GetBounds(8).center + v, moved.GetBounds(8).center, 1e-5f);
            AreNear(plain.GetBounds(8).size, moved.GetBounds(8).size, 1e-5f);
            Vector3 query = new Vector3(1f, 2f, 3f);
            float tPlain, tMoved;
            Vector3 a = plain.GetClosestPoint(query, 10, out tPlain), b = moved.GetClosestPoint(query + v, 10, out tMoved);
            Assert.AreEqual(tPlain, tMoved);
            AreNear(a + v, b, 1e-5f);
            a = plain.GetClosestPointSampled(query, 12, out tPlain);
            b = moved.GetClosestPointSampled(query + v, 12, out tMoved);
            Assert.AreEqual(tPlain, tMoved);
            AreNear(a + v, b, 1e-5f);
        }

        // ---- Bounds ----
        [Test]
        public void BoundsHoldBothEndsAndTheSamplesBetween()
        {
            BezierCurve arch = Arch();
            // One sample: t 0.5, the top of the arch.
            Bounds one = arch.GetBounds(1);
            AreNear(new Vector3(-5f, 0f, 0f), one.min);
            AreNear(new Vector3(5f, 0f, 7.5f), one.max);
            // None: only the ends.
            Bounds none = arch.GetBounds(0);
            AreNear(new Vector3(5f, 0f, 0f), none.max);
        }

        // ---- Reversal and continuation ----
        [Test]
        public void TheReversedCurveRunsBackAlongTheSamePoints()
        {
            BezierCurve curve = new BezierCurve(new Vector3(0f, 0f, 0f), new Vector3(2f, 3f, 0f), new Vector3(5f, -1f, 2f),
                                                new Vector3(6f, 0f, 6f), 2000f);
            IPathCurve reversed = curve.GetReversed();
            Vector3 offset = new Vector3(1f, 1f, 1f);
            curve.SetOffset(offset);
            Assert.AreEqual(Vector3.zero, reversed.GetPoint(0f) - new Vector3(6f, 0f, 6f), "the reversed curve has no offset");
            reversed.SetOffset(offset);
            for (int i = 0; i <= 10; ++i)
                AreNear(curve.GetPoint(1f - i / 10f), reversed.GetPoint(i / 10f), 1e-5f);
            Assert.AreEqual(BezierCurve.DefaultIntegrationSteps, ((BezierCurve)reversed).integrationSteps);
            Assert.AreEqual(new Vector3(6f, 0f, 6f), reversed.GetStartPoint());
            Assert.AreEqual(curve.Length, reversed.Length, curve.Length * 1e-3f);
        }

        [Test]
        public void TheContinuationLeavesTheEndTheWayTheCurveArrives()
        {
            BezierCurve curve = new BezierCurve(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 4f), new Vector3(6f, 0f, 6f),
                                                new Vector3(10f, 0f, 6f), 500f);
            BezierCurve next = curve.GetContinuation();
            Assert.AreEqual(curve.end, next.start);
            Assert.AreEqual(500f, next.integrationSteps);
            Assert.AreEqual(new Vector3(14f, 0f, 6f), next.control1);
            AreNear(curve.GetTangent(1f).normalized, next.GetTangent(0f).normalized, 1e-5f);
            // The mirror plane is x = 10, across the arriving direction.
            AreNear(new Vector3(20f, 0f, 0f), next.end);
            AreNear(new Vector3(20f, 0f, 4f), next.control2);
            Assert.AreEqual(curve.Length, next.Length, curve.Length * 1e-3f);
        }

        // ---- Drawing ----
        [Test]
        public void DrawingIsTheCurveInLinesThenBothHandles()
        {
            GizmoRecorder recorder = new GizmoRecorder();
            BezierCurve arch = Arch();
            Vector3 offset = new Vector3(0f, 2f, 0f);
            arch.SetOffset(offset);
            arch.DrawGizmos(100);
            Assert.AreEqual(102, recorder.lines.Count);
            for (int i = 0; i < 100; ++i)
            {
                Assert.AreEqual(new Color(0f, 0f, 1f, 1f), recorder.lines[i].color);
                AreNear(arch.GetPoint(i / 100f), recorder.lines[i].from, 1e-5f);
                if (i > 0)
                    Assert.AreEqual(recorder.lines[i - 1].to, recorder.lines[i].from);
            }
            AreNear(arch.GetPoint(1f), recorder.lines[99].to, 1e-5f);
            Color handle = new Color(0.4f, 0f, 0f, 0.4f);
            Assert.AreEqual(handle, recorder.lines[100].color);
            Assert.AreEqual(handle, recorder.lines[101].color);
            Assert.AreEqual(offset + arch.start, recorder.lines[100].from);
            Assert.AreEqual(offset + arch.control1, recorder.lines[100].to);
            Assert.AreEqual(offset + arch.end, recorder.lines[101].from);
            Assert.AreEqual(offset + arch.control2, recorder.lines[101].to);
        }

        // ---- Zero divisions (mended) ----
        // Coincident points give a curve of length 0, which answers u; a
        // handle of length 0 makes the tangent vanish at that end, where a
        // Runge-Kutta stage takes the mean speed. Results stay finite.
        [Test]
        public void ACurveOfLengthZeroAnswersTheFractionItself()
        {
            Vector3 p = new Vector3(2f, 3f, 4f);
            BezierCurve point = new BezierCurve(p, p, p, p);
            Assert.AreEqual(0f, point.Length);
            Assert.AreEqual(0.3f, point.GetParameterAtFraction(0.3f, 15));
            float distance = 5f, t;
            AreNear(p, point.AdvanceByDistance(0.4f, ref distance, 15, out t), 1e-5f);
            Assert.AreEqual(0.4f, t);
            Assert.AreEqual(5f, distance);
        }

        [TestCase(true, false)]
        [TestCase(false, true)]
        [TestCase(true, true)]
        public void AZeroHandleKeepsTheConversionFinite(bool zeroStartHandle, bool zeroEndHandle)
        {
            Vector3 p0 = Vector3.zero, p3 = new Vector3(0f, 0f, 12f);
            BezierCurve curve = new BezierCurve(p0, zeroStartHandle ? p0 : new Vector3(0f, 0f, 4f),
                                                zeroEndHandle ? p3 : new Vector3(0f, 0f, 8f), p3);
            Assert.AreEqual(0f, curve.GetTangent(zeroStartHandle ? 0f : 1f).magnitude);
            Assert.AreEqual(12f, curve.Length, 1e-2f);
            float previous = 0f;
            for (int i = 1; i <= 20; ++i)
            {
                float t = curve.GetParameterAtFraction(i / 20f, 15);
                Assert.IsFalse(float.IsNaN(t) || float.IsInfinity(t), "u " + i / 20f);
                Assert.Greater(t, previous);
                previous = t;
            }
            float distance = 3f, reached;
            Vector3 point = curve.AdvanceByDistance(0f, ref distance, 15, out reached);
            Assert.IsFalse(float.IsNaN(point.z) || float.IsNaN(reached));
        }
    }
}
