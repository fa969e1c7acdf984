using NUnit.Framework;

namespace GameTests.Play
{
    // The giant's sideways steering, one frame at a time, at dt 0.02 and the
    // walk speed's side limit (0.64 × 8 = 5.12).
    [TestFixture]
    public class LateralSteeringTests
    {
        const float Dt = 0.02f;
        const float WalkLimit = 5.12f;

        [TestCase(25f, 10f)]
        [TestCase(10.0001f, 10f)]
        [TestCase(-1000f, -10f)]
        [TestCase(3.5f, 3.5f)]
        public void TheWantedOffsetIsTheLocalXHeldToTheBound(float localX, float wanted)
        {
            Assert.AreEqual(wanted, LateralSteering.WantedOffset(localX, 10f));
        }

        [Test]
        public void TheSidewaysSpeedGrowsBy25TimesDtAFrameUpToTheSideLimit()
        {
            float offset = 0f, velocity = 0f, sign = 1f;
            float[] expected = { 0.5f, 1f, 1.5f, 2f, 2.5f, 3f, 3.5f, 4f, 4.5f, 5f, 5.12f, 5.12f };
            float travelled = 0f;
            foreach (float v in expected)
            {
                LateralSteering.Step(ref offset, ref velocity, ref sign, 10f, WalkLimit, Dt);
                Assert.AreEqual(v, velocity, 1e-5f);
                travelled += v * Dt;
                Assert.AreEqual(travelled, offset, 1e-5f, "far from the wanted offset the step is the whole velocity × dt");
            }
        }

        [TestCase(9f, 2f, 10f, 9.025f)]    // 1 unit left: (2 + 0.5) × 0.02 × 1 ÷ 2
        [TestCase(8f, 2f, 10f, 8.05f)]     // exactly 2 units: the whole step
        [TestCase(-9.5f, -3f, -10f, -9.5175f)] // to the left: (-3 - 0.5) × 0.02 × 0.5 ÷ 2
        public void WithinTwoUnitsTheStepShrinksByTheRemainingDistanceOverTwo(float offset, float velocity, float wanted,
                                                                              float after)
        {
            float sign = wanted > offset ? 1f : -1f;
            LateralSteering.Step(ref offset, ref velocity, ref sign, wanted, 12.5f, Dt);
            Assert.AreEqual(after, offset, 1e-6f);
        }

        [Test]
        public void AReversalStartsAgainFromRest()
        {
            float offset = 5f, velocity = 3f, sign = 1f;
            LateralSteering.Step(ref offset, ref velocity, ref sign, -10f, WalkLimit, Dt);
            Assert.AreEqual(0f, velocity);
            Assert.AreEqual(-1f, sign);
            Assert.AreEqual(5f, offset, "the reversal's frame makes no step");
            LateralSteering.Step(ref offset, ref velocity, ref sign, -10f, WalkLimit, Dt);
            Assert.AreEqual(-0.5f, velocity);
            Assert.AreEqual(5f - 0.01f, offset, 1e-6f);
        }

        [TestCase(-1f, -2f, 0f)]  // coming from the left: a reversal to the right
        [TestCase(1f, 1f, 1.5f)]  // already right: the speed grows, the step is still 0
        [TestCase(0f, 0f, 0f)]    // the first frame, before any steering
        public void ADifferenceOfZeroSteersRightWithAStepOfZero(float signBefore, float velocity, float velocityAfter)
        {
            float offset = 4f, sign = signBefore;
            LateralSteering.Step(ref offset, ref velocity, ref sign, 4f, WalkLimit, Dt);
            Assert.AreEqual(1f, sign);
            Assert.AreEqual(velocityAfter, velocity, 1e-6f);
            Assert.AreEqual(4f, offset);
        }

        [Test]
        public void AtSpeedZeroTheGiantDoesNotSlide()
        {
            float offset = 2f, velocity = 4f, sign = 1f;
            LateralSteering.Step(ref offset, ref velocity, ref sign, 10f, 0f, Dt);
            Assert.AreEqual(0f, velocity);
            Assert.AreEqual(2f, offset);
        }
    }
}
