using System.Collections;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // What of the screens runs without the engine: the order of the screen
    // base's virtual operations, the value animation stepped on a fake
    // clock, the drawing kit's scale and shadow offset, and the title's
    // scaled targets and centred rectangles. The controller's switches, the
    // drawing and the entrances run in the player.
    [TestFixture]
    public class ScreenTests
    {
        class PlainScreen : InterfaceScreen
        {
            public override void DrawGui() {}
            public override float GetHideDuration() { return 0.2f; }
        }

        [TearDown]
        public void Restore()
        {
            GameClock.Restore();
            GameScreen.Restore();
        }

        [Test]
        public void TheScreensVirtualOperationsComeInTheirSlotOrder()
        {
            MethodInfo[] declared = typeof(InterfaceScreen)
                                        .GetMethods(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                                    BindingFlags.DeclaredOnly)
                                        .Where(m => m.IsVirtual)
                                        .OrderBy(m => m.MetadataToken)
                                        .ToArray();
            Assert.AreEqual(new[] { "DrawGui", "OnHidden", "OnVisibilityChanged", "Hide", "Show", "GetHideDuration" },
                            declared.Select(m => m.Name).ToArray());
            Assert.IsTrue(declared[0].IsAbstract && declared[5].IsAbstract);
            Assert.IsFalse(declared.Skip(1).Take(4).Any(m => m.IsAbstract));
        }

        // Frames of 1/64 s, which add up exactly.
        const float FrameTime = 1f / 64f;

        // Steps the routine once a frame of real time from the clock's
        // reading (the game clock stands, as at time scale 0), answering the
        // value after each step.
        static List<float> Step(InterfaceScreen screen, IEnumerator routine, FakeClock clock, string key, int frames)
        {
            List<float> values = new List<float>();
            float start = clock.real;
            for (int frame = 0; frame < frames && routine.MoveNext(); ++frame)
            {
                values.Add(screen.animatedValues[key]);
                clock.real = start + (frame + 1) * FrameTime;
            }
            return values;
        }

        [Test]
        public void AValueWaitsItsDelayOnRealTimeThenEasesInOutToItsTarget()
        {
            FakeClock clock = new FakeClock(0f, 10f);
            PlainScreen screen = PlainBehaviour.Make<PlainScreen>();
            screen.animatedValues["glow"] = 0f;
            int started = 0;
            float startedAt = -1f;
            IEnumerator routine = screen.AnimateValueRoutine("glow", 0.125f, 1f, 0.5f, () =>
            {
                ++started;
                startedAt = clock.real;
            });
            List<float> values = Step(screen, routine, clock, "glow", 100);
            Assert.AreEqual(1, started);
            Assert.AreEqual(10.125f, startedAt);
            Assert.AreEqual(1f, screen.animatedValues["glow"], "the value ends at its target");
            // Eight frames of delay, then the ease over 32 frames; the step that ends sets the target.
            Assert.AreEqual(8 + 32, values.Count);
            for (int i = 8; i < 8 + 32; ++i)
                Assert.AreEqual(Easing.EaseInOut.Evaluate((i - 8) / 32f), values[i], 1e-5f, "step " + i);
            Assert.IsTrue(values.Take(8).All(v => v == 0f), "nothing moves during the delay");
        }

        [Test]
        public void AHideStartsFromTheValueReachedAndWithoutACallbackNeedsNone()
        {
            FakeClock clock = new FakeClock(0f, 0f);
            PlainScreen screen = PlainBehaviour.Make<PlainScreen>();
            screen.animatedValues["glow"] = 0.6f;
            List<float> values = Step(screen, screen.AnimateValueRoutine("glow", 0f, 0f, 0.25f, null), clock, "glow", 50);
            Assert.AreEqual(0.6f, values[0], 1e-5f);
            Assert.AreEqual(0f, screen.animatedValues["glow"]);
            // 0.25 s: 16 frames; half way after 8.
            Assert.AreEqual(0.6f * (1f - Easing.EaseInOut.Evaluate(0.5f)), values[8], 1e-5f);
            Assert.AreEqual(16, values.Count);
        }

        [TestCase(960, 1f)]
        [TestCase(1920, 2f)]
        [TestCase(480, 0.5f)]
        [TestCase(950, 950f / 960f)]
        public void TheKitScalesByTheWidthOver960AndOffsetsTheShadowByTheScale(int width, float scale)
        {
            GameScreen.width = () => width;
            Assert.AreEqual(scale, ScreenGui.Scale);
            Assert.AreEqual(new Vector2(scale, scale), ScreenGui.ShadowOffset);
            Assert.AreEqual(new Color(0.3f, 0.3f, 0.3f, 1f), ScreenGui.ShadowColor);
        }

        [TestCase(640f, 320f)]
        [TestCase(320f, 160f)]
        [TestCase(1280f, 640f)]
        public void ATitleTargetScalesItsAuthoredHeightAndLeavesItsX(float height, float y)
        {
            Vector2 authored = new Vector2(280f, 320f);
            Assert.AreEqual(new Vector2(280f, y), TitleScreen.ScaledTarget(authored, height));
            Assert.AreEqual(new Vector2(280f, y), TitleScreen.ScaledTarget(authored, height), "the same a second time");
        }

        [Test]
        public void TheTitlesButtonIsCentredAcrossTheScreenOnTheElementsTop()
        {
            GameScreen.width = () => 480;
            Rect centred = TitleScreen.CentredAcross(new Rect(10f, 300f, 120f, 36f));
            Assert.AreEqual(new Rect(180f, 282f, 120f, 36f), centred);
        }
    }
}
