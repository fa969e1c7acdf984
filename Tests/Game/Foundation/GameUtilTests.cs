using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // The helpers that are pure arithmetic: rectangles, vectors and planes,
    // layer masks by number, the direction limit where it keeps the
    // direction, and the random array pick on scripted draws. What reads the
    // screen, layer names, textures, rotations or transforms runs in the
    // player's utilities scene.
    [TestFixture]
    public class GameUtilTests
    {
        [TearDown]
        public void RestoreTheEngine()
        {
            GameRandom.Restore();
        }

        static void AreEqual(Rect expected, Rect actual)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-5f, "x");
            Assert.AreEqual(expected.y, actual.y, 1e-5f, "y");
            Assert.AreEqual(expected.width, actual.width, 1e-5f, "width");
            Assert.AreEqual(expected.height, actual.height, 1e-5f, "height");
        }

        static void AreEqual(Vector2 expected, Vector2 actual)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-5f, "x");
            Assert.AreEqual(expected.y, actual.y, 1e-5f, "y");
        }

        static void AreEqual(Vector3 expected, Vector3 actual)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-5f, "x");
            Assert.AreEqual(expected.y, actual.y, 1e-5f, "y");
            Assert.AreEqual(expected.z, actual.z, 1e-5f, "z");
        }

        // ---- Rectangles ----
        [Test]
        public void ScaleRect()
        {
            Rect r = new Rect(10f, 10f, 20f, 20f);
            AreEqual(r, GameUtil.ScaleRect(r, 1f));
            AreEqual(new Rect(0f, 0f, 40f, 40f), GameUtil.ScaleRect(r, 2f));
            AreEqual(new Rect(15f, 15f, 10f, 10f), GameUtil.ScaleRect(r, 0.5f));
            // About the top left corner: it stays.
            AreEqual(new Rect(10f, 10f, 60f, 60f), GameUtil.ScaleRect(r, 3f, new Vector2(0f, 0f)));
            // About the bottom right corner (30, 30).
            AreEqual(new Rect(-10f, -10f, 40f, 40f), GameUtil.ScaleRect(r, 2f, new Vector2(1f, 1f)));
        }

        [Test]
        public void GrowRectKeepsThePivotPoint()
        {
            Rect r = new Rect(0f, 0f, 100f, 50f);
            AreEqual(new Rect(-5f, -10f, 110f, 70f), GameUtil.GrowRect(r, new Vector2(10f, 20f)));
            Rect grown = GameUtil.GrowRect(r, new Vector2(30f, 10f), new Vector2(0.25f, 1f));
            AreEqual(GameUtil.RectPointAt(new Vector2(0.25f, 1f), r),
                     GameUtil.RectPointAt(new Vector2(0.25f, 1f), grown));
            AreEqual(new Rect(-7.5f, -10f, 130f, 60f), grown);
        }

        [Test]
        public void CentringOffsettingAndPoints()
        {
            Rect r = new Rect(10f, 20f, 40f, 10f);
            AreEqual(new Vector2(30f, 25f), GameUtil.RectCenter(r));
            AreEqual(new Rect(13f, 16f, 40f, 10f), GameUtil.OffsetRect(r, new Vector2(3f, -4f)));
            Rect centred = GameUtil.CenterRectOn(r, new Vector2(100f, 100f));
            AreEqual(new Rect(80f, 95f, 40f, 10f), centred);
            AreEqual(new Vector2(100f, 100f), GameUtil.RectCenter(centred));
            AreEqual(new Vector2(20f, 30f), GameUtil.RectPointAt(new Vector2(0.25f, 1f), r));
            Assert.AreEqual(4f, GameUtil.AspectRatio(r));
            Assert.IsTrue(float.IsPositiveInfinity(GameUtil.AspectRatio(new Rect(0f, 0f, 5f, 0f))));
        }

        // point x, y: clamped x, y into (10, 20, 40, 10).
        [TestCase(20f, 25f, 20f, 25f, Description = "inside: unchanged")]
        [TestCase(60f, 40f, 50f, 30f, Description = "beyond the right and bottom edges: the bottom-right corner")]
        [TestCase(0f, 0f, 10f, 20f, Description = "beyond the left and top edges: the top-left corner")]
        [TestCase(50f, 30f, 50f, 30f, Description = "on the corner: unchanged")]
        [TestCase(30f, 100f, 30f, 30f, Description = "below only")]
        public void ClampToRect(float x, float y, float clampedX, float clampedY)
        {
            AreEqual(new Vector2(clampedX, clampedY),
                     GameUtil.ClampToRect(new Vector2(x, y), new Rect(10f, 20f, 40f, 10f)));
        }

        // ---- Vectors and planes ----
        [Test]
        public void VectorsAndPlanes()
        {
            AreEqual(new Vector3(1f, 0f, 3f), GameUtil.Flatten(new Vector3(1f, 2f, 3f)));
            AreEqual(new Vector2(0f, 2f), GameUtil.Polar((float)System.Math.PI / 2f, 2f));
            AreEqual(new Vector2(-3f, 0f), GameUtil.Polar((float)System.Math.PI, 3f));
            // The plane y = 4; projection ignores the distance.
            Plane plane = new Plane(new Vector3(0f, 1f, 0f), new Vector3(9f, 4f, 9f));
            AreEqual(new Vector3(1f, 0f, 3f), GameUtil.ProjectOnPlane(plane, new Vector3(1f, 7f, 3f)));
            AreEqual(new Vector3(1f, 4f, 3f), GameUtil.ClosestPointOnPlane(plane, new Vector3(1f, 7f, 3f)));
            Plane tilted = new Plane(new Vector3(1f, 0f, 1f), new Vector3(0f, 0f, 0f));
            AreEqual(new Vector3(-1f, 5f, 1f), GameUtil.ClosestPointOnPlane(tilted, new Vector3(0f, 5f, 2f)));
        }

        [Test]
        public void ClampDirectionKeepsADirectionUpToTheLimit()
        {
            Vector3 reference = new Vector3(0f, 0f, 2f);
            Vector3 atLimit = new Vector3(1f, 0f, 1f);
            Assert.AreEqual(45f, Vector3.Angle(reference, atLimit), 1e-4f);
            float angle = Vector3.Angle(reference, atLimit);
            // Exactly at maxAngle, and inside it, the direction itself.
            Assert.AreEqual(atLimit, GameUtil.ClampDirection(atLimit, reference, angle));
            Assert.AreEqual(atLimit, GameUtil.ClampDirection(atLimit, reference, 80f, new Vector3(1f, 0f, 0f)));
        }

        // ---- Layer masks by number ----
        [TestCase(0, 1)]
        [TestCase(8, 256)]
        [TestCase(31, int.MinValue)]
        [TestCase(32, 1)]
        [TestCase(33, 2)]
        [TestCase(-1, int.MinValue)]
        public void MaskOfLayerTakesTheLayerModulo32(int layer, int mask)
        {
            Assert.AreEqual(mask, (int)LayerUtil.MaskOfLayer(layer));
        }

        [Test]
        public void LayerIndexInMask()
        {
            LayerMask mask = (1 << 3) | (1 << 31);
            Assert.IsTrue(LayerUtil.LayerIndexInMask(mask, 3));
            Assert.IsTrue(LayerUtil.LayerIndexInMask(mask, 35));
            Assert.IsTrue(LayerUtil.LayerIndexInMask(mask, -1));
            Assert.IsFalse(LayerUtil.LayerIndexInMask(mask, 4));
            Assert.AreEqual((int)LayerUtil.MaskOfLayer(33), (int)LayerUtil.MaskOfLayer(1));
        }

        // ---- The random array pick ----
        [Test]
        public void RandomArrayElementDrawsAnIndexOfTheArray()
        {
            List<int[]> asked = new List<int[]>();
            int answer = 0;
            GameRandom.range = (min, max) =>
            {
                asked.Add(new[] { min, max });
                return answer;
            };
            Assert.IsNull(RandomArrayElement.Pick(null));
            Assert.IsNull(RandomArrayElement.Pick(new string[0]));
            Assert.AreEqual(0, asked.Count, "a null or empty array draws nothing");
            Assert.AreEqual("only", RandomArrayElement.Pick(new[] { "only" }));
            answer = 2;
            Assert.AreEqual(30, RandomArrayElement.Pick(new[] { 10, 20, 30, 40 }));
            answer = 1;
            Assert.AreEqual(new Vector3(1f, 2f, 3f),
                            RandomArrayElement.Pick(new[] { Vector3.zero, new Vector3(1f, 2f, 3f) }));
            Assert.AreEqual(new[] { 0, 1 }, asked[0]);
            Assert.AreEqual(new[] { 0, 4 }, asked[1]);
            Assert.AreEqual(new[] { 0, 2 }, asked[2]);
        }
    }
}
