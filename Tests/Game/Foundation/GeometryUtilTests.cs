using System;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // The geometry helpers at their edges: digits of negative values, the
    // square wave's negative half, wrapping by more than one range, strict
    // tolerances, angles at 180, the empty box, the reflection's distance.
    [TestFixture]
    public class GeometryUtilTests
    {
        static void AreNear(Vector3 expected, Vector3 actual, float tolerance = 1e-5f)
        {
            Assert.IsTrue(GeometryUtil.Approximately(expected, actual, tolerance), "expected " + expected.x + " " +
                          expected.y + " " + expected.z + ", got " + actual.x + " " + actual.y + " " + actual.z);
        }

        // ---- Numbers ----
        [TestCase(1234, 0, 4)]
        [TestCase(1234, 2, 2)]
        [TestCase(1234, 5, 0)]
        [TestCase(-1234, 0, -4)]
        [TestCase(-1234, 3, -1)]
        public void DigitAt(int value, int position, int digit)
        {
            Assert.AreEqual(digit, GeometryUtil.DigitAt(value, position));
        }

        [TestCase(0, 0, true)]
        [TestCase(0, 1, false)]
        [TestCase(5, 1, false)]
        [TestCase(10, 1, true)]
        [TestCase(-5, 0, false)]
        [TestCase(-10, 1, false)]
        public void HasDigitAt(int value, int position, bool has)
        {
            Assert.AreEqual(has, GeometryUtil.HasDigitAt(value, position));
        }

        [TestCase(0.25f, -1f, 1f)]
        [TestCase(0.5f, 1f, 0f)]
        [TestCase(0.75f, 1f, 0f)]
        [TestCase(1.25f, -1f, 1f)]
        [TestCase(-0.25f, -1f, 1f)]
        [TestCase(-0.75f, -1f, 1f)]
        public void SquareWaves(float x, float wave, float wave01)
        {
            Assert.AreEqual(wave, GeometryUtil.SquareWave(x));
            Assert.AreEqual(wave01, GeometryUtil.SquareWave01(x));
        }

        [Test]
        public void WrapsAndOffsets()
        {
            Assert.AreEqual(4, GeometryUtil.Wrap(-1, 5));
            Assert.AreEqual(2, GeometryUtil.Wrap(7, 5));
            Assert.AreEqual(2, GeometryUtil.WrapOffset(4, 3, 5));
            Assert.AreEqual(1.5f, GeometryUtil.WrapOffset(-0.5f, 0f, 2f));
            Assert.AreEqual(0.5f, GeometryUtil.WrapOffset(1.5f, 1f, 2f));
            Assert.Throws<DivideByZeroException>(() => GeometryUtil.Wrap(3, 0));
            Assert.Throws<DivideByZeroException>(() => GeometryUtil.WrapOffset(3, 1, 0));
        }

        // The float form gives the int form's values, also for overshoots longer than the range.
        [TestCase(-3, 7)]
        [TestCase(-10, 10)]
        [TestCase(-13, 7)]
        [TestCase(11, 1)]
        [TestCase(10, 10)]
        [TestCase(0, 0)]
        [TestCase(25, 5)]
        public void WrapRange(int value, int wrapped)
        {
            Assert.AreEqual(wrapped, GeometryUtil.WrapRange(value, 0, 10));
            Assert.AreEqual((float)wrapped, GeometryUtil.WrapRange((float)value, 0f, 10f));
        }

        [Test]
        public void WrapRangeOfAnEmptyRangeDividesByZero()
        {
            Assert.AreEqual(4, GeometryUtil.WrapRange(4, 4, 4));
            Assert.Throws<DivideByZeroException>(() => GeometryUtil.WrapRange(5, 4, 4));
        }

        // ---- Tolerant comparison ----
        [Test]
        public void ComparisonsAreStrict()
        {
            Assert.IsFalse(GeometryUtil.Approximately(1f, 1.5f, 0.5f));
            Assert.IsTrue(GeometryUtil.Approximately(1f, 1.25f, 0.5f));
            Assert.IsTrue(GeometryUtil.Approximately(new Vector3(1f, 2f, 3f), new Vector3(1.005f, 2f, 2.995f)));
            Assert.IsFalse(GeometryUtil.Approximately(new Vector3(1f, 2f, 3f), new Vector3(1f, 2f, 3.02f)));
            Assert.IsFalse(GeometryUtil.Approximately(new Vector3(0f, 0f, 0f), new Vector3(0f, 0.5f, 0f), 0.5f));
        }

        // Four components compare alike, w included, for vectors and quaternions.
        [TestCase(0.005f, true)]
        [TestCase(0.02f, false)]
        public void FourComponentComparisons(float wDifference, bool near)
        {
            Assert.AreEqual(near, GeometryUtil.Approximately(new Vector4(1f, 2f, 3f, 4f),
                                                             new Vector4(1f, 2f, 3f, 4f + wDifference)));
            Assert.AreEqual(near, GeometryUtil.Approximately(new Quaternion(0f, 0.6f, 0f, 0.8f),
                                                             new Quaternion(0f, 0.6f, 0f, 0.8f + wDifference)));
            Assert.AreEqual(near, GeometryUtil.Approximately(new Vector4(0f, 0f, 0f, 0f),
                                                             new Vector4(0f, 0f, 0f, wDifference), 0.01f));
            Assert.IsFalse(GeometryUtil.Approximately(new Quaternion(0f, 0f, 0f, 1f), new Quaternion(0.5f, 0f, 0f, 1f), 0.5f));
        }

        // ---- Angles ----
        [Test]
        public void AnglesAboutAnAxis()
        {
            Vector3 x = new Vector3(1f, 0f, 0f), z = new Vector3(0f, 0f, 1f);
            Assert.AreEqual(0f, GeometryUtil.Angle360Up(x, x * 3f));
            Assert.AreEqual(180f, GeometryUtil.Angle360Up(x, -x), 1e-4f);
            Assert.AreEqual(180f, GeometryUtil.SignedAngleUp(x, -x), 1e-4f);
            Assert.AreEqual(180f, GeometryUtil.SignedAngle(z, -z, Vector3.up), 1e-4f);
            // From x to z about y is three quarters of a turn, so -90 signed.
            Assert.AreEqual(270f, GeometryUtil.Angle360Up(x, z), 1e-4f);
            Assert.AreEqual(-90f, GeometryUtil.SignedAngleUp(x, z), 1e-4f);
            Assert.AreEqual(90f, GeometryUtil.SignedAngleUp(z, x), 1e-4f);
            // A reversed axis turns the other way.
            Assert.AreEqual(90f, GeometryUtil.SignedAngle(x, z, Vector3.down), 1e-4f);
        }

        // ---- Vectors ----
        [Test]
        public void VectorHelpers()
        {
            Vector3 v = new Vector3(1f, 2f, 3f);
            Assert.AreEqual(new Vector3(1f, 0f, 3f), GeometryUtil.FlattenY(v));
            Assert.AreEqual(new Vector3(0f, 2f, 3f), GeometryUtil.FlattenX(v));
            Assert.AreEqual(new Vector3(1f, 2f, 0f), GeometryUtil.FlattenZ(v));
            Assert.AreEqual(new Vector2(1f, 3f), GeometryUtil.ToXZ(v));
            Assert.AreEqual(new Vector2(1f, 3f), GeometryUtil.XZ(v));
            Assert.AreEqual(new Vector3(2f, 2f, 2f), GeometryUtil.Midpoint(v, new Vector3(3f, 2f, 1f)));
            Assert.AreEqual(new Vector2(4f, -2f), GeometryUtil.LerpUnclamped(new Vector2(0f, 0f), new Vector2(2f, -1f), 2f));
            Assert.AreEqual(new Vector3(1f, 4f, 9f),
                            GeometryUtil.CombineAxes(v, new Vector3(1f, 0f, 0f), new Vector3(0f, 2f, 0f), new Vector3(0f, 0f, 3f)));
            // A quarter turn about y (x goes to -z) about the pivot (1, 0, 0).
            Quaternion quarter = new Quaternion(0f, Mathf.Sqrt(0.5f), 0f, Mathf.Sqrt(0.5f));
            AreNear(new Vector3(1f, 0f, -1f), GeometryUtil.RotateAround(new Vector3(2f, 0f, 0f), new Vector3(1f, 0f, 0f), quarter));
        }

        [Test]
        public void CentroidOfNoPointsIsNaNAndOfNullRaises()
        {
            Assert.AreEqual(new Vector3(2f, 1f, 0f),
                            GeometryUtil.Centroid(new[] { new Vector3(0f, 0f, 0f), new Vector3(4f, 2f, 0f), new Vector3(2f, 1f, 0f) }));
            Vector3 empty = GeometryUtil.Centroid(new Vector3[0]);
            Assert.IsTrue(float.IsNaN(empty.x) && float.IsNaN(empty.y) && float.IsNaN(empty.z));
            Assert.Throws<NullReferenceException>(() => GeometryUtil.Centroid(null));
        }

        [Test]
        public void ClampMagnitudeKeepsAVectorOfTheMaximumLength()
        {
            Vector3 v = new Vector3(3f, 0f, 4f);
            Assert.AreEqual(v, GeometryUtil.ClampMagnitude(v, 5f));
            Assert.AreEqual(v, GeometryUtil.ClampMagnitude(v, 6f));
            AreNear(new Vector3(1.5f, 0f, 2f), GeometryUtil.ClampMagnitude(v, 2.5f));
            Vector2 w = new Vector2(3f, 4f);
            Assert.AreEqual(w, GeometryUtil.ClampMagnitude(w, 5f));
            Assert.AreEqual(new Vector2(0.6f, 0.8f), GeometryUtil.ClampMagnitude(w, 1f));
        }

        [Test]
        public void DirectionsAndSafeNormalisation()
        {
            Vector3 fallback = new Vector3(0f, 1f, 0f);
            Assert.IsFalse(GeometryUtil.IsValidDirection(Vector3.zero));
            Assert.IsFalse(GeometryUtil.IsValidDirection(new Vector3(float.NaN, 1f, 0f)));
            Assert.IsTrue(GeometryUtil.IsValidDirection(new Vector3(float.PositiveInfinity, 0f, 0f)));
            Assert.AreEqual(fallback, GeometryUtil.SafeNormalize(Vector3.zero, fallback));
            Assert.AreEqual(fallback, GeometryUtil.SafeNormalize(new Vector3(0f, float.NaN, 0f), fallback));
            Assert.AreEqual(Vector3.zero, GeometryUtil.SafeNormalize(Vector3.zero));
            AreNear(new Vector3(0.6f, 0f, 0.8f), GeometryUtil.SafeNormalize(new Vector3(3f, 0f, 4f), fallback));
        }

        // ---- Lines on the ground ----
        [Test]
        public void LinesIntersectOnTheGroundAtTheFirstLinesHeight()
        {
            Vector2 a = new Vector2(0f, 0f), b = new Vector2(10f, 0f), c = new Vector2(5f, -5f), d = new Vector2(5f, 5f);
            Assert.AreEqual(0.5f, GeometryUtil.LineIntersectionT(a, b, c, d));
            Assert.AreEqual(0.5f, GeometryUtil.LineIntersectionU(a, b, c, d));
            Assert.AreEqual(0.25f, GeometryUtil.LineIntersectionU(a, b, c, new Vector2(5f, 15f)));
            Vector3 crossing = GeometryUtil.IntersectLinesXZ(new Vector3(0f, 5f, 0f), new Vector3(10f, 5f, 0f),
                                                             new Vector3(5f, 0f, -5f), new Vector3(5f, 9f, 5f));
            Assert.AreEqual(new Vector3(5f, 5f, 0f), crossing);
            Vector3 parallel = GeometryUtil.IntersectLinesXZ(new Vector3(0f, 0f, 0f), new Vector3(10f, 0f, 0f),
                                                             new Vector3(0f, 0f, 1f), new Vector3(10f, 0f, 1f));
            Assert.IsTrue(float.IsInfinity(parallel.x) || float.IsNaN(parallel.x));
        }

        // ---- Rectangles and bounds ----
        [Test]
        public void RectangleArithmetic()
        {
            Rect r = new Rect(10f, 20f, 30f, 40f);
            Assert.AreEqual(new Vector2(25f, 40f), GeometryUtil.CenterOfRect(r));
            Assert.AreEqual(new Rect(12f, 22f, 26f, 36f), GeometryUtil.InsetRect(r, 2f));
            Assert.AreEqual(new Rect(5f, 18f, 40f, 44f), GeometryUtil.GrowRect(r, new Vector2(10f, 4f)));
            Assert.AreEqual(new Rect(0f, 20f, 40f, 50f), GeometryUtil.UnionRect(r, new Rect(0f, 50f, 5f, 20f)));
            Rect other = new Rect(20f, 40f, 50f, 60f);
            Assert.AreEqual(other, GeometryUtil.LerpRect(r, other, 3f));
            Assert.AreEqual(r, GeometryUtil.LerpRect(r, other, -1f));
            Assert.AreEqual(new Rect(15f, 30f, 40f, 50f), GeometryUtil.LerpRect(r, other, 0.5f));
            Rect frame = new Rect(0f, 0f, 100f, 200f);
            Rect normalized = GeometryUtil.NormalizeRect(r, frame);
            AreNear(new Vector3(0.1f, 0.1f, 0f), new Vector3(normalized.x, normalized.y, 0f));
            AreNear(new Vector3(0.3f, 0.2f, 0f), new Vector3(normalized.width, normalized.height, 0f));
            Vector2 n = GeometryUtil.InverseLerp(new Vector2(25f, 60f), frame);
            Assert.AreEqual(new Vector2(0.25f, 0.3f), n);
            Assert.AreEqual(n, GeometryUtil.InverseLerp(new Vector2(25f, 60f), new Vector2(0f, 0f), new Vector2(100f, 200f)));
            AreNear(new Vector2(25f, 60f), GeometryUtil.Lerp(n, new Vector2(0f, 0f), new Vector2(100f, 200f)));
        }

        [Test]
        public void TheEmptyBoxTakesItsFirstPointAsMinimumAndMaximum()
        {
            Vector3 p = new Vector3(3f, -2f, 7f);
            Bounds box = GeometryUtil.EmptyBounds();
            box.Encapsulate(p);
            Assert.AreEqual(p, box.min);
            Assert.AreEqual(p, box.max);
            box.Encapsulate(new Vector3(-1f, 0f, 9f));
            Assert.AreEqual(new Vector3(-1f, -2f, 7f), box.min);
            Assert.AreEqual(new Vector3(3f, 0f, 9f), box.max);
            // A box encapsulated into an empty one becomes it.
            Bounds outer = GeometryUtil.EmptyBounds();
            outer.Encapsulate(box);
            Assert.AreEqual(box.min, outer.min);
            Assert.AreEqual(box.max, outer.max);
            Assert.AreEqual(new Vector3(1f, 0.5f, 0.5f), GeometryUtil.NormalizedInBounds(new Vector3(3f, -1f, 8f), box));
        }

        // ---- Planes and reflection ----
        [Test]
        public void PlaneBasisReference()
        {
            Vector3 first, second;
            GeometryUtil.PlaneBasis(new Vector3(0f, 1f, 0f), out first, out second);
            Assert.AreEqual(new Vector3(-1f, 0f, 0f), second);
            Assert.AreEqual(new Vector3(0f, 0f, 1f), first);
            GeometryUtil.PlaneBasis(new Vector3(1f, 0f, 0f), out first, out second);
            Assert.AreEqual(new Vector3(0f, 0f, -1f), second);
            Assert.AreEqual(new Vector3(0f, 1f, 0f), first);
            // Not normalised.
            GeometryUtil.PlaneBasis(new Vector3(2f, 0f, 0f), out first, out second);
            Assert.AreEqual(new Vector3(0f, 0f, -2f), second);
            Assert.AreEqual(new Vector3(0f, 4f, 0f), first);
            Assert.AreEqual(new Vector2(-2f, 3f), GeometryUtil.PlaneCoordinates(new Vector3(0f, 1f, 0f), new Vector3(2f, 5f, 3f)));
        }

        // The plane y = 2 from a normal of length 2: the stored distance is -2.
        [Test]
        public void ReflectionUsesTheNormalisedNormalAndTheStoredDistance()
        {
            Plane plane = new Plane(new Vector3(0f, 2f, 0f), new Vector3(0f, 1f, 0f));
            Assert.AreEqual(-2f, plane.distance);
            AreNear(new Vector3(3f, 4f, 4f), GeometryUtil.ReflectPoint(plane, new Vector3(3f, 0f, 4f)));
            Matrix4x4 m = GeometryUtil.ReflectionMatrix(plane);
            Assert.AreEqual(new Vector4(0f, 0f, 0f, 1f), new Vector4(m[3, 0], m[3, 1], m[3, 2], m[3, 3]));
            Assert.AreEqual(4f, m[1, 3]);
            Plane slanted = new Plane(new Vector3(1f, 1f, 0f), Vector3.zero);
            AreNear(new Vector3(-1f, 0f, 5f), GeometryUtil.ReflectPoint(slanted, new Vector3(0f, 1f, 5f)));
            AreNear(new Vector3(3f, 2f, 4f), GeometryUtil.ClosestPointOnPlane(plane, new Vector3(3f, -6f, 4f)));
            AreNear(new Vector3(3f, 0f, 4f), GeometryUtil.ProjectOnPlane(plane, new Vector3(3f, -6f, 4f)));
        }
    }
}
