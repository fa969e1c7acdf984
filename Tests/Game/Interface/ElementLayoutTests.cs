using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // Re-placing an element when its parent changes size: the pivot's shift,
    // the seven scale modes with their strength, and the density read through
    // the screen seam.
    [TestFixture]
    public class ElementLayoutTests
    {
        static readonly Rect Small = new Rect(0f, 0f, 480f, 320f);
        static readonly Rect Large = new Rect(0f, 0f, 960f, 640f);

        [TearDown]
        public void Restore()
        {
            GameScreen.Restore();
        }

        static ElementLayout Layout(int mode, float strength = 1f, float pivotX = 0.5f, float pivotY = 0.5f,
                                    bool useDpi = false)
        {
            ElementLayout layout = new ElementLayout();
            layout.scaling.mode = mode;
            layout.scaling.strength = strength;
            layout.pivot.point = new Vector2(pivotX, pivotY);
            layout.useDpi = useDpi;
            return layout;
        }

        static void AreClose(Rect expected, Rect actual)
        {
            string both = "expected " + expected + ", got " + actual;
            Assert.AreEqual(expected.x, actual.x, 1e-3f, both);
            Assert.AreEqual(expected.y, actual.y, 1e-3f, both);
            Assert.AreEqual(expected.width, actual.width, 1e-3f, both);
            Assert.AreEqual(expected.height, actual.height, 1e-3f, both);
        }

        [Test]
        public void ModeZeroScalesInProportionAtStrengthOneAndKeepsTheSizeAtZero()
        {
            Rect r = new Rect(100f, 100f, 100f, 50f);
            Assert.AreEqual(new Rect(200f, 200f, 200f, 100f), Layout(0, 1f).Relayout(r, Small, Large));
            Assert.AreEqual(new Rect(250f, 225f, 100f, 50f), Layout(0, 0f).Relayout(r, Small, Large));
            // In between: the ratio 2 raised to log2(1.5).
            AreClose(new Rect(225f, 212.5f, 150f, 75f), Layout(0, 0.5f).Relayout(r, Small, Large));
        }

        [Test]
        public void ThePivotKeepsItsRelativePlace()
        {
            Rect r = new Rect(48f, 32f, 100f, 50f);
            Rect topLeft = Layout(0, 0f, 0f, 0f).Relayout(r, Small, Large);
            Assert.AreEqual(new Vector2(96f, 64f), new Vector2(topLeft.x, topLeft.y));
            Rect bottomRight = Layout(0, 0f, 1f, 1f).Relayout(r, Small, Large);
            Assert.AreEqual(new Vector2(296f, 164f), new Vector2(bottomRight.xMax, bottomRight.yMax));
            // The centre (98, 57) moves to (196, 114).
            Assert.AreEqual(new Vector2(98f, 57f), Layout(0).PivotShift(r, Small, Large));
        }

        [Test]
        public void ModeOneMovesOnlyAndMultipliesByTheDensityWhenAsked()
        {
            Rect r = new Rect(100f, 100f, 100f, 50f);
            Assert.AreEqual(new Rect(250f, 225f, 100f, 50f), Layout(1).Relayout(r, Small, Large));
            GameScreen.dpi = () => 326f;
            Rect dense = Layout(1, 1f, 0.5f, 0.5f, true).Relayout(r, Small, Large);
            AreClose(new Rect(300f - 50f * 326f / 160f, 250f - 25f * 326f / 160f, 100f * 326f / 160f,
                              50f * 326f / 160f), dense);
            // Every relayout multiplies again, also onto the same parent.
            Rect again = Layout(1, 1f, 0.5f, 0.5f, true).Relayout(dense, Large, Large);
            Assert.AreEqual(dense.width * 326f / 160f, again.width, 1e-3f);
        }

        [Test]
        public void TheDensityIsOneOnAScreenThatReportsNone()
        {
            GameScreen.dpi = () => 0f;
            Assert.AreEqual(1f, ElementScaling.DpiScale);
            GameScreen.dpi = () => 320f;
            Assert.AreEqual(2f, ElementScaling.DpiScale);
        }

        // Parent 400 x 200 becoming 600 x 500: width ratio 1.5, height ratio 2.5.
        [TestCase(0, 1.5f, 2.5f)]
        [TestCase(1, 1f, 1f)]
        [TestCase(2, 2.5f, 2.5f)]
        [TestCase(3, 1.5f, 1.5f)]
        [TestCase(4, 1f, 2.5f)]
        [TestCase(5, 1.5f, 1f)]
        [TestCase(7, 1f, 1f)]
        [TestCase(-1, 1f, 1f)]
        public void ScaleFactorsByMode(int mode, float sx, float sy)
        {
            Vector2 factor = Layout(mode).ScaleFactor(mode, new Rect(0f, 0f, 10f, 10f), new Rect(0f, 0f, 400f, 200f),
                                                      new Rect(0f, 0f, 600f, 500f));
            Assert.AreEqual(sx, factor.x, 1e-5f);
            Assert.AreEqual(sy, factor.y, 1e-5f);
        }

        [Test]
        public void TheDensityEntersModeZeroBeforeThePowerAndMultipliesTheOthers()
        {
            GameScreen.dpi = () => 640f;
            Rect r = new Rect(0f, 0f, 10f, 10f);
            Rect parent = new Rect(0f, 0f, 100f, 100f);
            // Strength 0: mode 0 keeps the size whatever the density; mode 3 multiplies by 4.
            Assert.AreEqual(new Vector2(1f, 1f), Layout(0, 0f, 0.5f, 0.5f, true).ScaleFactor(0, r, parent, parent));
            Assert.AreEqual(new Vector2(4f, 4f), Layout(3, 0f, 0.5f, 0.5f, true).ScaleFactor(3, r, parent, parent));
            Vector2 proportional = Layout(0, 1f, 0.5f, 0.5f, true).ScaleFactor(0, r, parent, parent);
            Assert.AreEqual(4f, proportional.x, 1e-5f);
        }

        [Test]
        public void ModeSixScalesByTheSideThatFitsTighter()
        {
            // An element of aspect 2.
            Rect r = new Rect(0f, 0f, 200f, 100f);
            Rect old = new Rect(0f, 0f, 300f, 200f);
            // New parent of aspect 1.5 (< 2): the height ratio 3.
            Vector2 byHeight = Layout(6).ScaleFactor(6, r, old, new Rect(0f, 0f, 900f, 600f));
            Assert.AreEqual(3f, byHeight.x, 1e-5f);
            Assert.AreEqual(byHeight.x, byHeight.y);
            // New parent of aspect 2.5: the width ratio 2.
            Vector2 byWidth = Layout(6).ScaleFactor(6, r, old, new Rect(0f, 0f, 600f, 240f));
            Assert.AreEqual(2f, byWidth.x, 1e-5f);
            Assert.AreEqual(byWidth.x, byWidth.y);
        }

        [Test]
        public void ScalingAboutThePivotKeepsThePivotsPlace()
        {
            ElementLayout layout = Layout(0, 1f, 0.25f, 1f);
            Rect r = new Rect(10f, 20f, 40f, 60f);
            Rect scaled = layout.ScaleAboutPivot(r, 3f, 0.5f);
            Assert.AreEqual(new Rect(-10f, 50f, 120f, 30f), scaled);
            Assert.AreEqual(ElementLayout.Denormalize(layout.pivot.point, r),
                            ElementLayout.Denormalize(layout.pivot.point, scaled));
        }

        [Test]
        public void NormalizeAndDenormalizeAreInverse()
        {
            Rect r = new Rect(10f, 20f, 40f, 80f);
            Assert.AreEqual(new Vector2(0.25f, 0.5f), ElementLayout.Normalize(new Vector2(20f, 60f), r));
            Assert.AreEqual(new Vector2(20f, 60f), ElementLayout.Denormalize(new Vector2(0.25f, 0.5f), r));
            Assert.AreEqual(new Vector2(-0.25f, 1.5f), ElementLayout.Normalize(new Vector2(0f, 140f), r));
        }

        [Test]
        public void PlacePivotAtMovesWithoutScaling()
        {
            Rect placed = Layout(0, 1f, 1f, 0f).PlacePivotAt(new Rect(0f, 0f, 30f, 10f), new Vector2(100f, 50f));
            Assert.AreEqual(new Rect(70f, 50f, 30f, 10f), placed);
        }

        [Test]
        public void TheRotatedScreenAndBackGiveTheFirstRectangleAgainInWholePixels()
        {
            // What an element stores: whole pixels, ties to even.
            ElementLayout layout = Layout(0);
            Rect landscape = new Rect(0f, 0f, 960f, 640f);
            Rect portrait = new Rect(0f, 0f, 640f, 960f);
            Rect turned = Whole(layout.Relayout(new Rect(100f, 100f, 100f, 50f), landscape, portrait));
            Assert.AreEqual(new Rect(67f, 150f, 67f, 75f), turned);
            Assert.AreEqual(new Rect(100f, 100f, 100f, 50f), Whole(layout.Relayout(turned, portrait, landscape)));
        }

        static Rect Whole(Rect r)
        {
            return new Rect(Mathf.Round(r.x), Mathf.Round(r.y), Mathf.Round(r.width), Mathf.Round(r.height));
        }
    }
}
