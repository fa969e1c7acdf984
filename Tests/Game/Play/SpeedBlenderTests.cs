using System.Collections;
using GameTests.Foundation;
using NUnit.Framework;

namespace GameTests.Play
{
    // The speed blender's coroutine stepped by hand on a fake game clock, a
    // frame of 0.02 s at a time, and its side speed limit.
    [TestFixture]
    public class SpeedBlenderTests
    {
        float now;

        [SetUp]
        public void InstallClock()
        {
            now = 10f;
            GameClock.gameTime = () => now;
        }

        [TearDown]
        public void Restore()
        {
            GameClock.Restore();
        }

        [Test]
        public void AnUnsetSpeedJumpsToTheTargetInTheFirstStep()
        {
            SpeedBlender blender = PlainBehaviour.Make<SpeedBlender>();
            Assert.AreEqual(SpeedBlender.Unset, blender.Speed);
            IEnumerator blend = blender.BlendRoutine(blender.Speed, 8f, 5f);
            Assert.IsFalse(blend.MoveNext(), "the blend ends in its first step");
            Assert.AreEqual(8f, blender.Speed);
        }

        [Test]
        public void RunToStopOverATenthFallsLinearlyAndEndsOnZeroExactly()
        {
            SpeedBlender blender = PlainBehaviour.Make<SpeedBlender>();
            blender.Speed = 12.5f;
            IEnumerator blend = blender.BlendRoutine(12.5f, 0f, 0.1f);
            Assert.IsTrue(blend.MoveNext());
            Assert.AreEqual(12.5f, blender.Speed);
            int frames = 0;
            float previous = blender.Speed;
            while (true)
            {
                now += 0.02f;
                bool running = blend.MoveNext();
                if (!running)
                    break;
                Assert.Less(blender.Speed, previous);
                Assert.AreEqual(12.5f * (1f - (0.02f * ++frames) / 0.1f), blender.Speed, 0.01f);
                previous = blender.Speed;
            }
            Assert.AreEqual(0f, blender.Speed, "exactly the target");
            Assert.That(frames, Is.InRange(4, 5));
        }

        [Test]
        public void ABlendOfZeroSecondsSetsTheTargetInItsFirstStep()
        {
            SpeedBlender blender = PlainBehaviour.Make<SpeedBlender>();
            blender.Speed = 3f;
            IEnumerator blend = blender.BlendRoutine(3f, 12.5f, 0f);
            Assert.IsFalse(blend.MoveNext());
            Assert.AreEqual(12.5f, blender.Speed);
        }

        [TestCase(12.5f, 8f)]
        [TestCase(8f, 5.12f)]
        [TestCase(0f, 0f)]
        public void TheSideSpeedLimitIs064OfTheSpeed(float speed, float limit)
        {
            SpeedBlender blender = PlainBehaviour.Make<SpeedBlender>();
            blender.Speed = speed;
            Assert.AreEqual(limit, blender.SideSpeedLimit);
        }
    }
}
