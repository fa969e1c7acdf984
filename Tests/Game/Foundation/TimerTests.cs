using System.Collections;
using NUnit.Framework;

namespace GameTests.Foundation
{
    // The timer on a fake clock: its span, progress, elapsed and remaining
    // time at and past the edges, the clock it reads, changes to copies, and
    // the wait's coroutine.
    [TestFixture]
    public class TimerTests
    {
        FakeClock clock;

        [SetUp]
        public void InstallTheClock()
        {
            clock = new FakeClock(100f, 40f);
        }

        [TearDown]
        public void RestoreTheEngine()
        {
            GameClock.Restore();
        }

        [Test]
        public void WithTheEnginesClocksBackATimerAsksTheEngine()
        {
            // The engine's clocks are read directly while they are installed:
            // on plain mono, where they do not exist, that raises.
            GameClock.Restore();
            Assert.Throws<System.MissingMethodException>(() => new Timer(1f));
            Assert.Throws<System.MissingMethodException>(() => new Timer(1f, true));
            clock = new FakeClock(7f, 3f);
            Assert.AreEqual(3f, new Timer(1f, true).startTime);
        }

        [Test]
        public void ADurationOfZeroIsFinishedAtOnce()
        {
            Timer timer = new Timer(0f);
            Assert.IsTrue(timer.IsFinished);
            Assert.IsFalse(timer);
            Assert.AreEqual(1f, timer.Progress);
            int loops = 0;
            while (timer)
                ++loops;
            Assert.AreEqual(0, loops);
        }

        // duration, shortened by, seconds later: progress, elapsed, remaining, finished.
        [TestCase(5f, 5f, 0f, 1f, 0f, 0f, true, Description = "a span of exactly 0 is progress 1, no division")]
        [TestCase(5f, 5f, 2f, 1f, 2f, -2f, true, Description = "and stays so")]
        [TestCase(2f, 3f, 0.5f, 0f, 0.5f, -1.5f, true, Description = "a span below 0: progress 0 while elapsed > 0")]
        [TestCase(2f, 0f, 3.5f, 1f, 3.5f, -1.5f, true, Description = "1.5 s after the end: nothing clamped but progress")]
        [TestCase(2f, 0f, 0.5f, 0.25f, 0.5f, 1.5f, false, Description = "a quarter of the way")]
        [TestCase(2f, 0f, 2f, 1f, 2f, 0f, true, Description = "finished exactly at the end time")]
        [TestCase(2f, -1f, 2.5f, 2.5f / 3f, 2.5f, 0.5f, false, Description = "extended by 1")]
        public void ProgressElapsedAndRemaining(float duration, float shortenedBy, float later, float progress,
                                                float elapsed, float remaining, bool finished)
        {
            Timer timer = new Timer(duration);
            timer.Shorten(shortenedBy);
            clock.Advance(later);
            Assert.AreEqual(progress, timer.Progress, 1e-6f);
            Assert.AreEqual(elapsed, timer.Elapsed, 1e-5f);
            Assert.AreEqual(remaining, timer.Remaining, 1e-5f);
            Assert.AreEqual(finished, timer.IsFinished);
            Assert.AreEqual(!finished, (bool)timer);
        }

        [Test]
        public void TheFieldsAsMade()
        {
            Timer scaled = new Timer(2f);
            Timer real = new Timer(3f, true);
            Assert.AreEqual(100f, scaled.startTime);
            Assert.AreEqual(2f, scaled.duration);
            Assert.IsFalse(scaled.useRealTime);
            Assert.AreEqual(0f, scaled.extension);
            Assert.AreEqual(40f, real.startTime);
            Assert.IsTrue(real.useRealTime);
            real.Extend(1f);
            real.Shorten(0.25f);
            Assert.AreEqual(0.75f, real.extension);
            Assert.AreEqual(40f, real.startTime);
            Assert.AreEqual(3f, real.duration);
        }

        [Test]
        public void EachTimerReadsItsOwnClock()
        {
            Timer scaled = new Timer(1f);
            Timer real = new Timer(1f, true);
            // Game time stands (time scale 0) while real time runs.
            clock.real += 0.6f;
            Assert.AreEqual(0f, scaled.Elapsed);
            Assert.AreEqual(0.6f, real.Elapsed, 1e-5f);
            Assert.AreEqual(100f, scaled.CurrentTime);
            Assert.AreEqual(40.6f, real.CurrentTime, 1e-5f);
            clock.real += 0.6f;
            Assert.IsTrue(scaled);
            Assert.IsFalse(real);
        }

        [Test]
        public void TheDefaultTimerIsFinishedOnTheScaledClock()
        {
            Timer timer = default(Timer);
            Assert.IsFalse(timer.useRealTime);
            Assert.IsFalse(timer);
            Assert.AreEqual(1f, timer.Progress);
            Assert.AreEqual(100f, timer.Elapsed);
        }

        [Test]
        public void ExtendMakesAFinishedTimerRunAgainUntilTheNewEnd()
        {
            Timer timer = new Timer(1f);
            clock.Advance(1.5f);
            Assert.IsFalse(timer);
            timer.Extend(1f);
            Assert.IsTrue(timer);
            Assert.AreEqual(0.75f, timer.Progress, 1e-6f);
            clock.Advance(0.5f);
            Assert.IsFalse(timer);
        }

        [Test]
        public void ShortenFinishesARunningTimerAtOnce()
        {
            Timer timer = new Timer(3f);
            clock.Advance(1f);
            Assert.IsTrue(timer);
            timer.Shorten(2f);
            Assert.IsFalse(timer);
        }

        [Test]
        public void ChangingACopyLeavesTheOriginal()
        {
            Timer original = new Timer(2f);
            Timer copy = original;
            copy.Shorten(2f);
            Assert.IsFalse(copy);
            Assert.IsTrue(original);
            Assert.AreEqual(0f, original.extension);
            Timer[] held = { original };
            held[0].Extend(5f);
            Assert.AreEqual(5f, held[0].extension);
            Assert.AreEqual(0f, original.extension);
        }

        [Test]
        public void TheWaitRoutineEndsWhenItsCopyHasFinished()
        {
            Timer timer = new Timer(1f);
            IEnumerator wait = timer.WaitRoutine();
            // Changes after the wait was made do not move its end.
            timer.Extend(10f);
            Assert.IsTrue(wait.MoveNext());
            Assert.IsNull(wait.Current);
            clock.Advance(0.5f);
            Assert.IsTrue(wait.MoveNext());
            clock.Advance(0.5f);
            Assert.IsFalse(wait.MoveNext());
            Assert.IsTrue(timer);
        }

        [Test]
        public void AWaitOnAFinishedTimerEndsAtItsFirstStep()
        {
            Timer timer = new Timer(1f);
            clock.Advance(1f);
            Assert.IsFalse(timer.WaitRoutine().MoveNext());
            Assert.IsFalse(new Timer(0f).WaitRoutine().MoveNext());
        }

        [Test]
        public void AWaitOnTheRealClockStandsOnlyForRealTime()
        {
            IEnumerator wait = new Timer(1f, true).WaitRoutine();
            clock.game += 5f;
            Assert.IsTrue(wait.MoveNext());
            clock.real += 1f;
            Assert.IsFalse(wait.MoveNext());
        }
    }
}
