using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // The arithmetic of the scaled, shadowed labels: the scale read from the
    // screen's width against 950 pixels, the font size rounded with ties to
    // even, the five shadow copies' rectangles and their tint. The drawing
    // itself (tints set and restored, the style's size put back) runs in the
    // player.
    [TestFixture]
    public class ScaledGuiTests
    {
        [TearDown]
        public void Restore()
        {
            GameScreen.Restore();
        }

        [TestCase(950, 1f)]
        [TestCase(1900, 2f)]
        [TestCase(475, 0.5f)]
        [TestCase(960, 960f / 950f)]
        public void TheScaleIsTheScreensWidthOver950ReadOnEveryCall(int width, float scale)
        {
            GameScreen.width = () => width;
            Assert.AreEqual(scale, ScaledGui.Scale);
        }

        // At 950 a size stays, at 1900 it doubles, at 475 halves with ties to even.
        [TestCase(15, 1f, 15)]
        [TestCase(15, 2f, 30)]
        [TestCase(15, 0.5f, 8)]
        [TestCase(25, 0.5f, 12)]
        [TestCase(21, 0.5f, 10)]
        [TestCase(23, 0.5f, 12)]
        [TestCase(0, 2f, 0)]
        public void TheFontSizeRoundsToTheNearestWithTiesToEven(int size, float scale, int scaled)
        {
            Assert.AreEqual(scaled, ScaledGui.ScaledFontSize(size, scale));
        }

        [Test]
        public void AtSize20TheCopiesMoveByTheOffsetsTimesTheSizeAndKeepTheirSize()
        {
            Rect r = new Rect(100f, 50f, 200f, 40f);
            Vector2[] moves = { new Vector2(1f, 1.4f), new Vector2(0f, 1.4f), new Vector2(0.6f, 0.6f),
                                new Vector2(1f, 1f), new Vector2(1f, 1.4f) };
            Assert.AreEqual(moves.Length, ScaledGui.shadowOffsets.Length);
            for (int i = 0; i < moves.Length; ++i)
            {
                Rect copy = ScaledGui.ShadowRect(r, ScaledGui.shadowOffsets[i], 20);
                Assert.AreEqual(r.x + moves[i].x, copy.x, 1e-4f, "copy " + i);
                Assert.AreEqual(r.y + moves[i].y, copy.y, 1e-4f, "copy " + i);
                Assert.AreEqual(r.width, copy.width, "copy " + i);
                Assert.AreEqual(r.height, copy.height, "copy " + i);
            }
        }

        [Test]
        public void AtSize0EveryCopyLiesExactlyUnderTheText()
        {
            Rect r = new Rect(10f, 20f, 30f, 40f);
            foreach (Vector2 offset in ScaledGui.shadowOffsets)
                Assert.AreEqual(r, ScaledGui.ShadowRect(r, offset, 0));
        }

        [Test]
        public void TheCopiesAreBlackAtHalfTheTintsAlpha()
        {
            Color shadow = ScaledGui.ShadowColor(new Color(1f, 1f, 1f, 0.6f));
            Assert.AreEqual(0f, shadow.r);
            Assert.AreEqual(0f, shadow.g);
            Assert.AreEqual(0f, shadow.b);
            Assert.AreEqual(0.3f, shadow.a, 1e-6f);
        }
    }
}
