using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Presentation
{
    // The tossed unit's hop: its way away from the giant, its length and
    // its arch.
    [TestFixture]
    public class TossPlanTests
    {
        const float Tolerance = 1e-4f;

        [TestCase(0f)]
        [TestCase(-5f)]
        [TestCase(5f)]
        public void AUnitInFrontOfTheGiantHopsAlongPlusZ(float r)
        {
            Vector3 direction = TossPlan.Direction(new Vector3(0f, 0f, 10f), Vector3.zero, TossPlan.Yaw(r));
            Assert.That(direction.magnitude, Is.EqualTo(1f).Within(Tolerance), "length 1");
            Assert.That(direction.y, Is.EqualTo(0f), "horizontal");
            Assert.That(direction.z, Is.EqualTo(1f).Within(1e-5f));
            // The yaw step is tiny: at most 5 x 0.0174533 degrees.
            Assert.That(System.Math.Abs(direction.x), Is.LessThanOrEqualTo(0.0016f));
        }

        [Test]
        public void HeightDoesNotTiltTheHop()
        {
            Vector3 direction = TossPlan.Direction(new Vector3(3f, 7f, -5f), new Vector3(0f, 0f, 0f), 0f);
            Assert.That(direction.x, Is.EqualTo(1f).Within(Tolerance));
            Assert.That(direction.y, Is.EqualTo(0f));
        }

        [Test]
        public void AUnitAtTheReferencePointHopsInPlace()
        {
            Vector3 direction = TossPlan.Direction(new Vector3(2f, 1f, -5f), new Vector3(2f, 0f, 0f), TossPlan.Yaw(3f));
            Assert.That(direction, Is.EqualTo(Vector3.zero));
        }

        [TestCase(1f, 25f)]
        [TestCase(0.8f, 20f)]
        [TestCase(1.2f, 30f)]
        public void TheHopIsTwentyFiveTimesTheScale(float scale, float expected)
        {
            Vector3 hop = TossPlan.Displacement(Vector3.forward, 1.25f, 20f * scale);
            Assert.That(hop.z, Is.EqualTo(expected).Within(Tolerance));
        }

        [Test]
        public void AWeakHitHopsASixthOfTheWay()
        {
            float weak = TossPlan.WeakFactor;
            Vector3 hop = TossPlan.Displacement(Vector3.forward, 1.25f * weak, 20f * weak);
            Assert.That(hop.z / 25f, Is.EqualTo(0.16f).Within(Tolerance));
        }

        [TestCase(3f)]
        [TestCase(6f)]
        public void TheArchPeaksAtHalfTime(float height)
        {
            Vector3 start = new Vector3(0f, 0f, 10f);
            Vector3 end = new Vector3(0f, 0f, 35f);
            Vector3 half = TossPlan.PositionAt(start, end, height, 0.5f);
            Assert.That(half.y, Is.EqualTo(height).Within(Tolerance));
            Assert.That(half.z, Is.InRange(10f, 35f));
            Vector3 landed = TossPlan.PositionAt(start, end, height, 1f);
            Assert.That(landed.z, Is.EqualTo(35f).Within(Tolerance));
            Assert.That(landed.y, Is.EqualTo(0f).Within(Tolerance));
            Assert.That(TossPlan.PositionAt(start, end, height, 0f).z, Is.EqualTo(10f).Within(Tolerance));
        }
    }
}
