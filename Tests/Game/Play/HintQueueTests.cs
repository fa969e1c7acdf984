using System.Collections;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // The hint queue's slide on a 640-pixel screen, over the level's three
    // layout rectangles: at each show fraction where each part stands (its
    // top at the screen's bottom edge before its window, at its layout place
    // after it, moved by the ease-in-out curve in between, its size kept);
    // and its move of the fraction stepped by hand on a fake game clock.
    [TestFixture]
    public class HintQueueTests
    {
        const float ScreenHeight = 640f;
        static readonly Rect Background = new Rect(200f, 544f, 560f, 88f);
        static readonly Rect Second = new Rect(220f, 592f, 520f, 32f);
        static readonly Rect Main = new Rect(220f, 550f, 520f, 44f);

        float now;

        [SetUp]
        public void InstallSeams()
        {
            now = 3f;
            GameClock.gameTime = () => now;
            GameScreen.height = () => (int)ScreenHeight;
        }

        [TearDown]
        public void Restore()
        {
            GameClock.Restore();
            GameScreen.Restore();
        }

        // The ease-in-out curve through (0.42, 0) and (0.58, 1), solved for x by bisection.
        static float EaseInOutAt(double x)
        {
            double lo = 0.0, hi = 1.0;
            for (int i = 0; i < 60; ++i)
            {
                double mid = (lo + hi) / 2.0;
                if (Bezier(mid, 0.42, 0.58) < x)
                    lo = mid;
                else
                    hi = mid;
            }
            return (float)Bezier((lo + hi) / 2.0, 0.0, 1.0);
        }

        static double Bezier(double t, double a, double b)
        {
            return 3.0 * (1.0 - t) * (1.0 - t) * t * a + 3.0 * (1.0 - t) * t * t * b + t * t * t;
        }

        // 0 at the bottom edge, 1 at the layout place.
        static float Moved(Rect drawn, Rect layout)
        {
            return 1f - (drawn.y - layout.y) / (ScreenHeight - layout.y);
        }

        static HintQueue QueueAt(float fraction)
        {
            HintQueue queue = PlainBehaviour.Make<HintQueue>();
            queue.ShowFraction = fraction;
            return queue;
        }

        [Test]
        public void AtFiftyFivePercentTheMainLineWaitsBelowTheScreenWhileThePanelIsNearlyIn()
        {
            HintQueue queue = QueueAt(0.55f);
            Rect main = queue.SlideRect(Main, 0.7f, 1f);
            Rect second = queue.SlideRect(Second, 0.5f, 0.8f);
            Rect background = queue.SlideRect(Background, 0f, 0.6f);
            Assert.AreEqual(ScreenHeight, main.y, "the main line's top exactly at the bottom edge");
            Assert.AreEqual(EaseInOutAt(1.0 / 6.0), Moved(second, Second), 1e-4f, "a sixth of the second line's window");
            Assert.AreEqual(EaseInOutAt(11.0 / 12.0), Moved(background, Background), 1e-4f,
                            "eleven twelfths of the panel's window");
            Assert.Less(EaseInOutAt(1.0 / 6.0), 0.1f, "the second line has only just started");
            Assert.Greater(EaseInOutAt(11.0 / 12.0), 0.95f, "the panel is nearly in place");
            Assert.AreEqual(new[] { Main.x, Second.x, Background.x }, new[] { main.x, second.x, background.x }, "x kept");
            Assert.AreEqual(Main.width, main.width);
            Assert.AreEqual(Main.height, main.height);
            Assert.AreEqual(Second.height, second.height);
            Assert.AreEqual(Background.width, background.width);
        }

        // (fraction, the main line's, the second line's and the panel's share
        // of their way): 0 at the bottom edge, 1 in place, -1 strictly between.
        [TestCase(0f, 0f, 0f, 0f)]
        [TestCase(0.5f, 0f, 0f, -1f)]
        [TestCase(0.6f, 0f, -1f, 1f)]
        [TestCase(0.7f, 0f, -1f, 1f)]
        [TestCase(0.8f, -1f, 1f, 1f)]
        [TestCase(1f, 1f, 1f, 1f)]
        public void EachPartStandsAtTheBottomBeforeItsWindowAndInPlaceAfterIt(float fraction, float main, float second,
                                                                             float background)
        {
            HintQueue queue = QueueAt(fraction);
            object[] parts = { Main, 0.7f, 1f, main, Second, 0.5f, 0.8f, second, Background, 0f, 0.6f, background };
            for (int i = 0; i < parts.Length; i += 4)
            {
                Rect layout = (Rect)parts[i];
                Rect drawn = queue.SlideRect(layout, (float)parts[i + 1], (float)parts[i + 2]);
                float expected = (float)parts[i + 3];
                if (expected == 1f)
                    Assert.AreEqual(layout, drawn, "in place exactly at " + fraction);
                else if (expected == 0f)
                    Assert.AreEqual(ScreenHeight, drawn.y, "at the bottom edge at " + fraction);
                else
                    Assert.That(Moved(drawn, layout), Is.GreaterThan(0f).And.LessThan(1f), "between at " + fraction);
            }
        }

        [Test]
        public void AnimateToMovesLinearlyOnTheGameClockAndEndsOnTheTarget()
        {
            HintQueue queue = QueueAt(0.25f);
            IEnumerator move = queue.AnimateTo(1f, 0.5f);
            Assert.IsTrue(move.MoveNext());
            Assert.AreEqual(0.25f, queue.ShowFraction, "the first step at progress 0");
            now += 0.2f;
            Assert.IsTrue(move.MoveNext());
            Assert.AreEqual(0.25f + 0.75f * 0.4f, queue.ShowFraction, 1e-5f);
            Assert.IsTrue(move.MoveNext(), "a stopped clock moves nothing and ends nothing");
            Assert.AreEqual(0.25f + 0.75f * 0.4f, queue.ShowFraction, 1e-5f);
            now += 0.3f;
            Assert.IsFalse(move.MoveNext());
            Assert.AreEqual(1f, queue.ShowFraction, "exactly the target");
        }
    }
}
