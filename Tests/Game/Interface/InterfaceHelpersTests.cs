using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // The pure parts of the texture helpers, the fader and the rectangle
    // animator: where a GUI point samples a texture, random colours drawn in
    // their order, the overlay's cover and the easing a move takes by kind.
    [TestFixture]
    public class InterfaceHelpersTests
    {
        [TearDown]
        public void Restore()
        {
            GameRandom.Restore();
        }

        // GUI y grows down, texture v up: the top-left corner reads (0, 1).
        [TestCase(10f, 20f, 0f, 1f)]
        [TestCase(110f, 70f, 1f, 0f)]
        [TestCase(60f, 45f, 0.5f, 0.5f)]
        [TestCase(35f, 20f, 0.25f, 1f)]
        [TestCase(-90f, 120f, -1f, -1f)]
        public void AGuiPointSamplesTheTextureWithVMirrored(float x, float y, float u, float v)
        {
            Vector2 uv = TextureUtil.SampleCoordinates(new Vector2(x, y), new Rect(10f, 20f, 100f, 50f));
            Assert.AreEqual(u, uv.x, 1e-6f);
            Assert.AreEqual(v, uv.y, 1e-6f);
        }

        [Test]
        public void RandomColoursDrawRedGreenBlueThenAlpha()
        {
            float[] draws = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f };
            int next = 0;
            GameRandom.value = () => draws[next++];
            Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 1f), TextureUtil.RandomColor());
            Assert.AreEqual(new Color(0.4f, 0.5f, 0.6f, 0.7f), TextureUtil.RandomColorWithAlpha());
            Assert.AreEqual(draws.Length, next);
        }

        [Test]
        public void TheOverlayReachesTenPixelsPastTheScreenOnEverySide()
        {
            Assert.AreEqual(new Rect(-10f, -10f, 980f, 660f), ScreenFader.OverlayRect(960, 640));
        }

        [Test]
        public void EaseIsLinearForKindZeroAndUnknownKindsAndThePresetOtherwise()
        {
            Easing[] presets = { Easing.EaseIn, Easing.EaseOut, Easing.EaseInOut, Easing.EaseInOutGentle };
            foreach (float t in new[] { 0f, 0.25f, 0.5f, 0.9f, 1f })
            {
                Assert.AreEqual(t, RectAnimator.Ease(0, t));
                Assert.AreEqual(t, RectAnimator.Ease(5, t));
                Assert.AreEqual(t, RectAnimator.Ease(-1, t));
                for (int kind = 1; kind <= 4; ++kind)
                    Assert.AreEqual(presets[kind - 1].Evaluate(t), RectAnimator.Ease(kind, t), "kind " + kind);
            }
            // The presets do bend: kind 2 (ease out) is ahead of linear at a quarter.
            Assert.Greater(RectAnimator.Ease(2, 0.25f), 0.5f);
        }
    }
}
