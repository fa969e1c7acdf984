using System.Collections;
using GameTests.Foundation;
using NUnit.Framework;

namespace GameTests.Presentation
{
    // The coroutines of the repeat spawner and the steering-limit blender,
    // stepped by hand on a fake game clock; the player's tests run them
    // through the engine's coroutines and messages.
    [TestFixture]
    public class TriggerRoutineTests
    {
        FakeClock clock;

        [SetUp]
        public void InstallClock()
        {
            clock = new FakeClock(64f, 64f);
        }

        [TearDown]
        public void Restore()
        {
            GameClock.Restore();
        }

        [Test]
        public void TheDefaultsSpawnTenTimesHalfASecondApart()
        {
            RepeatSpawner spawner = PlainBehaviour.Make<RepeatSpawner>();
            Assert.AreEqual(5f, spawner.duration);
            Assert.AreEqual(0.5f, spawner.interval);
            int spawns = 0;
            spawner.spawnOnce = () => ++spawns;
            IEnumerator repeat = spawner.RepeatRoutine();
            int waits = 0;
            while (repeat.MoveNext())
            {
                Assert.IsInstanceOf<OvanaEngine.WaitForSeconds>(repeat.Current);
                ++waits;
                clock.Advance(0.5f);
            }
            Assert.AreEqual(10, spawns);
            Assert.AreEqual(10, waits);
        }

        // Apply takes the mover's limit as the start and starts a blend; on
        // plain mono the two steps are taken by hand.
        static IEnumerator Apply(SteeringLimitBlender blender)
        {
            blender.start = blender.mover.maxLateralOffset;
            IEnumerator blend = blender.BlendRoutine();
            Assert.IsTrue(blend.MoveNext());
            return blend;
        }

        // Frames of 1/64 s, which the clock adds without rounding.
        const float Frame = 1f / 64f;

        [Test]
        public void TwoBlendsBothWriteEveryFrameFromTheValueReachedUntilEachEnds()
        {
            GiantMover mover = PlainBehaviour.Make<GiantMover>();
            Assert.AreEqual(10f, mover.maxLateralOffset, "the mover's default limit");
            SteeringLimitBlender blender = PlainBehaviour.Make<SteeringLimitBlender>();
            Assert.AreEqual(2f, blender.duration);
            blender.mover = mover;
            blender.target = 4f;

            IEnumerator first = Apply(blender);
            Assert.AreEqual(10f, mover.maxLateralOffset, "the first frame is at progress 0");
            for (int frame = 0; frame < 64; ++frame)
            {
                clock.Advance(Frame);
                Assert.IsTrue(first.MoveNext());
            }
            Assert.AreEqual(7f, mover.maxLateralOffset, 1e-5f, "halfway after 1 s");

            IEnumerator second = Apply(blender);
            Assert.AreEqual(7f, blender.start, 1e-5f, "the second starts from the value reached");
            for (int frame = 1; frame < 64; ++frame)
            {
                clock.Advance(Frame);
                float elapsed = Frame * frame;
                // Both lerp from the last start, each on its own timer.
                Assert.IsTrue(first.MoveNext());
                Assert.AreEqual(Lerp(7f, 4f, (1f + elapsed) / 2f), mover.maxLateralOffset, 1e-5f, "the first writes");
                Assert.IsTrue(second.MoveNext());
                Assert.AreEqual(Lerp(7f, 4f, elapsed / 2f), mover.maxLateralOffset, 1e-5f, "the second writes");
            }
            clock.Advance(Frame);
            Assert.IsFalse(first.MoveNext(), "the first ends 2 s after it started");
            Assert.AreEqual(4f, mover.maxLateralOffset, "and writes its target");
            Assert.IsTrue(second.MoveNext());
            Assert.AreEqual(5.5f, mover.maxLateralOffset, 1e-5f, "the second goes on from 7, halfway");
            while (second.MoveNext())
                clock.Advance(Frame);
            Assert.AreEqual(4f, mover.maxLateralOffset, "4 at the end");
        }

        static float Lerp(float from, float to, float t)
        {
            return from + (to - from) * t;
        }
    }
}
