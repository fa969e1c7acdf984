using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // The layout quad's placement and scale from a layout rectangle, the
    // screen size and the camera's orthographic size, computed as its
    // update does (GUI pixels, y down, into the view plane about the
    // camera's axis, y up).
    [TestFixture]
    public class LayoutQuadTests
    {
        static void AreNear(Rect expected, Rect actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-5f, what + ": x");
            Assert.AreEqual(expected.y, actual.y, 1e-5f, what + ": y");
            Assert.AreEqual(expected.width, actual.width, 1e-5f, what + ": width");
            Assert.AreEqual(expected.height, actual.height, 1e-5f, what + ": height");
        }

        // Rectangle, screen, orthographic size -> the world rectangle (top-left corner, size).
        static readonly object[] Cases = {
            new object[] {"the whole 960 x 640 screen at size 5: 15 x 10 about the axis", new Rect(0f, 0f, 960f, 640f),
                          960, 640, 5f, new Rect(-7.5f, 5f, 15f, 10f)},
            new object[] {"the lower-right quarter: its corner on the axis", new Rect(480f, 320f, 480f, 320f), 960, 640,
                          5f, new Rect(0f, 0f, 7.5f, 5f)},
            new object[] {"the emblem's corner square", new Rect(24f, 520f, 96f, 96f), 960, 640, 5f,
                          new Rect(-7.125f, -3.125f, 1.5f, 1.5f)},
            new object[] {"the whole screen turned upright: as wide as the aspect makes it",
                          new Rect(0f, 0f, 640f, 960f), 640, 960, 5f, new Rect(-10f / 3f, 5f, 20f / 3f, 10f)},
            new object[] {"a size of 2 halves everything", new Rect(0f, 0f, 960f, 640f), 960, 640, 2f,
                          new Rect(-3f, 2f, 6f, 4f)},
            new object[] {"a rectangle beyond the screen's edge stays beyond it", new Rect(-96f, -64f, 96f, 64f), 960,
                          640, 5f, new Rect(-9f, 6f, 1.5f, 1f)},
        };

        [TestCaseSource("Cases")]
        public void TheRectangleLandsInTheViewPlane(string what, Rect rect, int width, int height, float size,
                                                    Rect expected)
        {
            AreNear(expected, LayoutQuad.WorldRect(rect, width, height, size), what);
        }

        [Test]
        public void TheScaleStretchesTheMeshBoundsToTheRectangleAndFlattensZ()
        {
            Rect world = LayoutQuad.WorldRect(new Rect(0f, 0f, 960f, 640f), 960, 640, 5f);
            Vector3 scale = LayoutQuad.Scale(world, new Vector3(2f, 0.5f, 0f));
            Assert.AreEqual(7.5f, scale.x, 1e-5f, "15 / 2");
            Assert.AreEqual(20f, scale.y, 1e-5f, "10 / 0.5");
            Assert.AreEqual(0f, scale.z, "z is 0 whatever the mesh's depth");
            Assert.AreEqual(0f, LayoutQuad.Scale(world, new Vector3(1f, 1f, 3f)).z);
        }

        [Test]
        public void AMeshWithoutWidthOrHeightGivesAnInfiniteScale()
        {
            Rect world = LayoutQuad.WorldRect(new Rect(0f, 0f, 960f, 640f), 960, 640, 5f);
            Assert.IsTrue(float.IsPositiveInfinity(LayoutQuad.Scale(world, new Vector3(0f, 1f, 0f)).x));
            Assert.IsTrue(float.IsPositiveInfinity(LayoutQuad.Scale(world, new Vector3(1f, 0f, 0f)).y));
        }
    }
}
