using System;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // The four presets at known points and beyond their ends, the kinds that
    // name them, the timing curve's coefficients and argument order, and an
    // evaluation that allocates nothing.
    [TestFixture]
    public class EasingTests
    {
        static Easing Preset(string name)
        {
            return (Easing)typeof(Easing).GetField(name).GetValue(null);
        }

        public static readonly string[] Presets = { "EaseIn", "EaseOut", "EaseInOut", "EaseInOutGentle" };

        // The curves' values at x 0.25, 0.5 and 0.75.
        [TestCase("EaseOut", 0.514f, 0.831f, 0.946f)]
        [TestCase("EaseIn", 0.115f, 0.242f, 0.413f)]
        [TestCase("EaseInOut", 0.129f, 0.5f, 0.871f)]
        [TestCase("EaseInOutGentle", 0.225f, 0.5f, 0.775f)]
        public void ThePresetsAtAQuarterAHalfAndThreeQuarters(string preset, float quarter, float half,
                                                             float threeQuarters)
        {
            Easing easing = Preset(preset);
            Assert.AreEqual(quarter, easing.Evaluate(0.25f), 0.001f);
            Assert.AreEqual(half, easing.Evaluate(0.5f), 0.001f);
            Assert.AreEqual(threeQuarters, easing.Evaluate(0.75f), 0.001f);
        }

        [Test]
        public void EveryPresetRunsFromZeroToOneAndHoldsItsEndsBeyond(
            [ValueSource("Presets")] string preset)
        {
            Easing easing = Preset(preset);
            Assert.AreEqual(0f, easing.Evaluate(0f), 1e-6f);
            Assert.AreEqual(1f, easing.Evaluate(1f), 1e-6f);
            Assert.AreEqual(1f, easing.Evaluate(1.5f), 1e-6f);
            Assert.AreEqual(0f, easing.Evaluate(-0.5f), 1e-6f);
            // Far outside too: a first guess of x itself would overflow the
            // cubic to infinities whose difference is NaN.
            foreach (float far in new[] { 1e13f, 1e20f, float.MaxValue, float.PositiveInfinity })
            {
                Assert.AreEqual(1f, easing.Evaluate(far), 1e-6f, "x = " + far);
                Assert.AreEqual(0f, easing.Evaluate(-far), 1e-6f, "x = " + -far);
            }
        }

        [TestCase(-1, null)]
        [TestCase(0, null)]
        [TestCase(1, "EaseIn")]
        [TestCase(2, "EaseOut")]
        [TestCase(3, "EaseInOut")]
        [TestCase(4, "EaseInOutGentle")]
        [TestCase(5, null)]
        [TestCase(int.MaxValue, null)]
        public void GetPresetByKind(int kind, string preset)
        {
            Assert.AreSame(preset == null ? null : Preset(preset), Easing.GetPreset(kind));
            if (preset != null)
                Assert.AreEqual(preset, ((EasingKind)kind).ToString());
        }

        [Test]
        public void TheKindsAreFixedNumbers()
        {
            Assert.AreEqual(typeof(int), Enum.GetUnderlyingType(typeof(EasingKind)));
            Assert.AreEqual(0, (int)EasingKind.Linear);
            Assert.AreEqual(4, (int)EasingKind.EaseInOutGentle);
            Assert.AreEqual(5, Enum.GetValues(typeof(EasingKind)).Length);
        }

        [Test]
        public void SetPointsTakesTheStartTheEndThenTheControls()
        {
            // Start (1, 2), end (4, 8), controls (2, 3) and (3, 5).
            CubicTimingCurve curve = new CubicTimingCurve(1f, 2f, 4f, 8f, 2f, 3f, 3f, 5f);
            Assert.AreEqual(1f, curve.SampleX(0f), 1e-6f);
            Assert.AreEqual(2f, curve.SampleY(0f), 1e-6f);
            Assert.AreEqual(4f, curve.SampleX(1f), 1e-5f);
            Assert.AreEqual(8f, curve.SampleY(1f), 1e-5f);
            // The Bezier midpoint (P0 + 3 P1 + 3 P2 + P3) / 8.
            Assert.AreEqual((1f + 6f + 9f + 4f) / 8f, curve.SampleX(0.5f), 1e-5f);
            Assert.AreEqual((2f + 9f + 15f + 8f) / 8f, curve.SampleY(0.5f), 1e-5f);
            // The controls lie evenly on the x axis: x(t) = 1 + 3 t, slope 3.
            Assert.AreEqual(0f, curve.ax, 1e-6f);
            Assert.AreEqual(0f, curve.bx, 1e-6f);
            Assert.AreEqual(3f, curve.cx, 1e-6f);
            Assert.AreEqual(1f / 3f, curve.GetInverseSlopeX(0.7f), 1e-6f);
        }

        [Test]
        public void TheFourArgumentCurveRunsFromTheOriginToOne()
        {
            CubicTimingCurve curve = new CubicTimingCurve(0.42f, 0f, 0.58f, 1f);
            CubicTimingCurve full = new CubicTimingCurve(0f, 0f, 1f, 1f, 0.42f, 0f, 0.58f, 1f);
            Assert.AreEqual(full.ax, curve.ax);
            Assert.AreEqual(full.by, curve.by);
            Assert.AreEqual(0f, curve.dx);
            Assert.AreEqual(Easing.EaseInOut.curve.Evaluate(0.3f), curve.Evaluate(0.3f));
        }

        [Test]
        public void AFlatStartKeepsTheStepFinite()
        {
            // Both controls on the start: dx/dt is 0 at t = 0, and the first
            // inverse slope is bounded instead of infinite.
            CubicTimingCurve curve = new CubicTimingCurve(0f, 0f, 0f, 1f);
            Assert.IsTrue(float.IsInfinity(curve.GetInverseSlopeX(0f)));
            float y = curve.Evaluate(0f);
            Assert.AreEqual(0f, y);
            Assert.That(curve.Evaluate(0.001f), Is.InRange(0f, 1f));
        }

        [Test]
        public void EvaluatingAllocatesNothing()
        {
            float sum = 0f;
            Action evaluate = () =>
            {
                for (int i = 0; i < 10000; ++i)
                    sum += Easing.EaseInOut.Evaluate(i / 10000f) + Easing.GetPreset(i % 5 == 0 ? 1 : 2).Evaluate(0.5f);
            };
            evaluate();
            long before = GC.GetAllocatedBytesForCurrentThread();
            evaluate();
            Assert.AreEqual(0, GC.GetAllocatedBytesForCurrentThread() - before);
            Assert.IsFalse(float.IsNaN(sum));
        }
    }
}
