using System.Collections;
using System.Collections.Generic;
using System.Linq;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // What of the loading, in-game and pause screens runs without the
    // engine: the rule that tells the loading phase from the waiting one,
    // the tips' rotation stepped on a fake clock (with one tip, and none),
    // and the in-game screen's path subscriptions, one more a showing and
    // all gone at its end. The screens' drawing, entrances, held load and
    // pause run in the player.
    [TestFixture]
    public class LoadingScreenTests
    {
        [TearDown]
        public void Restore()
        {
            GameClock.Restore();
            HubLists.Reset();
        }

        [TestCase(true, false, 0f, true, TestName = "no load yet: loading")]
        [TestCase(true, true, 0f, true, TestName = "a load at 0: loading")]
        [TestCase(true, true, 0.8999999f, true, TestName = "just below 0.9: loading")]
        [TestCase(true, true, 0.9f, false, TestName = "exactly 0.9 counts as read")]
        [TestCase(true, true, 1f, false, TestName = "done: waiting")]
        [TestCase(false, false, 0f, false, TestName = "not loading: waiting")]
        public void TheLoadingPhaseLastsWhileNoLoadExistsOrItIsBelowTheReadProgress(bool isLoading, bool hasLoad,
                                                                                    float progress, bool loading)
        {
            Assert.AreEqual(loading, LoadingRules.ShowsLoading(isLoading, hasLoad, progress));
        }

        // Frames of 1/64 s on the scaled clock; a hold is skipped at once.
        const float FrameTime = 1f / 64f;

        struct TipFrame
        {
            public int index;
            public float alpha;
            public bool visible;
        }

        static List<TipFrame> StepTips(LoadingScreen screen, FakeClock clock, float seconds)
        {
            List<TipFrame> frames = new List<TipFrame>();
            IEnumerator routine = screen.TipRoutine();
            while (clock.game < seconds && routine.MoveNext())
            {
                frames.Add(new TipFrame { index = screen.tipIndex, alpha = screen.tipAlpha, visible = screen.tipVisible });
                clock.game += routine.Current is WaitForSeconds ? screen.tipHoldSeconds : FrameTime;
            }
            return frames;
        }

        // The tip shown at each moment its alpha is full, once a hold.
        static List<int> TipsShown(List<TipFrame> frames)
        {
            List<int> shown = new List<int>();
            for (int i = 0; i < frames.Count; ++i)
                if (frames[i].alpha == 1f && (i == 0 || frames[i - 1].alpha != 1f))
                    shown.Add(frames[i].index);
            return shown;
        }

        static LoadingScreen Screen(params string[] tips)
        {
            LoadingScreen screen = PlainBehaviour.Make<LoadingScreen>();
            screen.tipKeys = tips.ToList();
            screen.tipHoldSeconds = 2f;
            return screen;
        }

        [Test]
        public void TipsRunInTheirOrderAndBackToTheFirstFadingOverSixtyFiveHundredthsOfASecond()
        {
            FakeClock clock = new FakeClock();
            LoadingScreen screen = Screen("tip.a", "tip.b", "tip.c");
            List<TipFrame> frames = StepTips(screen, clock, 12f);
            Assert.AreEqual(new[] { 0, 1, 2, 0 }, TipsShown(frames).Take(4).ToArray());
            Assert.IsTrue(frames.All(f => f.visible));
            // A fade of 0.65 s is 42 frames of 1/64 s (41.6 rounded up), linear from 0.
            int fadeIn = frames.TakeWhile(f => f.alpha < 1f).Count();
            Assert.AreEqual(42, fadeIn);
            for (int i = 0; i < fadeIn; ++i)
                Assert.AreEqual(i * FrameTime / 0.65f, frames[i].alpha, 1e-4f, "frame " + i);
            // The index moves only while the line is clear.
            for (int i = 1; i < frames.Count; ++i)
                if (frames[i].index != frames[i - 1].index)
                    Assert.AreEqual(0f, frames[i].alpha, "the tip changes at frame " + i + " only while the line is clear");
        }

        [Test]
        public void OneTipIsShownAgainAfterEachFadeOut()
        {
            FakeClock clock = new FakeClock();
            List<TipFrame> frames = StepTips(Screen("tip.only"), clock, 12f);
            Assert.AreEqual(new[] { 0, 0, 0 }, TipsShown(frames).Take(3).ToArray());
            Assert.IsTrue(frames.Skip(1).Any(f => f.alpha == 0f), "it fades out between showings");
        }

        [Test]
        public void WithoutTipsNoTipLineIsDrawnAndTheRotationEnds()
        {
            // The clocks a rotation would read, were it to start.
            new FakeClock();
            foreach (List<string> none in new[] { new List<string>(), null })
            {
                LoadingScreen screen = PlainBehaviour.Make<LoadingScreen>();
                screen.tipKeys = none;
                IEnumerator routine = screen.TipRoutine();
                Assert.IsFalse(routine.MoveNext(), "the rotation ends at once");
                Assert.IsFalse(screen.tipVisible);
            }
            Assert.IsFalse(LoadingRules.HasTips(null));
            Assert.IsTrue(LoadingRules.HasTips(new List<string> { "tip.a" }));
        }

        static int SubscriptionsOf(GameplayScreen screen)
        {
            return HubLists.Of("PathCompleted").Count(handler => ReferenceEquals(handler.Target, screen));
        }

        [Test]
        public void EachShowingSubscribesOnceMoreAndTheScreensEndRemovesThemAll()
        {
            GameplayScreen first = PlainBehaviour.Make<GameplayScreen>();
            GameplayScreen other = PlainBehaviour.Make<GameplayScreen>();
            other.Show();
            for (int showing = 1; showing <= 3; ++showing)
            {
                first.Show();
                Assert.AreEqual(showing, SubscriptionsOf(first));
            }
            first.buttonScale = 0.95f;
            first.Show();
            Assert.AreEqual(1f, first.buttonScale, "a showing sets the button's scale back to 1");
            Assert.AreEqual(4, SubscriptionsOf(first), "n showings: n subscriptions while it lives");

            PlainBehaviour.Send(first, "OnDestroy");
            Assert.AreEqual(0, SubscriptionsOf(first), "its end removes every one of them");
            Assert.AreEqual(1, SubscriptionsOf(other), "another screen's stays");
            first.Unsubscribe();
            Assert.AreEqual(1, SubscriptionsOf(other), "a second end removes nothing more");
            first.Show();
            Assert.AreEqual(1, SubscriptionsOf(first), "shown again after its end, it subscribes afresh");
            first.Unsubscribe();
            other.Unsubscribe();
            Assert.IsTrue(HubLists.OnlyBuiltIn("PathCompleted"));
        }
    }
}
