using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // The arithmetic of edit mode: snapping a dragged pivot or anchor, an
    // edge or the whole rectangle following the pointer, and the rotation a
    // drag about the anchor gives.
    [TestFixture]
    public class ElementEditingTests
    {
        [TestCase(0.3f, 0.8f, 1, 0.5f, 1f)]
        [TestCase(0.25f, -0.5f, 1, 0f, 0f)]
        [TestCase(0.74f, 0.75f, 1, 0.5f, 1f)]
        [TestCase(1.4f, -0.2f, 2, 1.4f, -0.2f)]
        [TestCase(0.3f, 0.8f, 0, 0f, 0f)]
        [TestCase(0.3f, 0.8f, 3, 0f, 0f)]
        public void SnapPoint(float x, float y, int mode, float expectedX, float expectedY)
        {
            Assert.AreEqual(new Vector2(expectedX, expectedY), InterfaceElement.SnapPoint(new Vector2(x, y), mode));
        }

        // A 100 x 100 element at (100, 100), 8-pixel handles on every side.
        static readonly Rect Start = new Rect(100f, 100f, 100f, 100f);

        static Rect Drag(Vector2 grab, Vector2 pointer)
        {
            return InterfaceElement.DraggedRect(Start, Start, grab, pointer, 8f, 8f, 8f, 8f);
        }

        [Test]
        public void TheLeftEdgeStopsAtTheTwoHandlesWidth()
        {
            // Grabbed 2 pixels inside the left edge, dragged far to the right.
            Rect dragged = Drag(new Vector2(2f, 50f), new Vector2(400f, 150f));
            Assert.AreEqual(new Rect(184f, 100f, 16f, 100f), dragged);
            // The edge stays under the pointer: pressed at x 102, dragged to 82.
            Assert.AreEqual(new Rect(80f, 100f, 120f, 100f), Drag(new Vector2(2f, 50f), new Vector2(82f, 150f)));
            // One pixel of drag moves the edge one pixel, not by the element's x as well.
            Assert.AreEqual(new Rect(101f, 100f, 99f, 100f), Drag(new Vector2(2f, 50f), new Vector2(103f, 150f)));
        }

        [Test]
        public void TheOtherEdgesAndCorners()
        {
            // The right edge, grabbed at 95 (>= 100 - 8), pulled 30 right.
            Assert.AreEqual(new Rect(100f, 100f, 130f, 100f), Drag(new Vector2(95f, 50f), new Vector2(225f, 150f)));
            // ... and far left: it keeps the two handles' width.
            Assert.AreEqual(new Rect(100f, 100f, 16f, 100f), Drag(new Vector2(95f, 50f), new Vector2(0f, 150f)));
            // The bottom-left corner moves both edges.
            Assert.AreEqual(new Rect(110f, 100f, 90f, 120f), Drag(new Vector2(4f, 96f), new Vector2(114f, 216f)));
            // The top edge alone leaves x and the width.
            Assert.AreEqual(new Rect(100f, 90f, 100f, 110f), Drag(new Vector2(50f, 3f), new Vector2(300f, 93f)));
        }

        [Test]
        public void GrabbedInsideTheHandlesTheWholeRectangleMoves()
        {
            Assert.AreEqual(new Rect(230f, 80f, 100f, 100f), Drag(new Vector2(50f, 40f), new Vector2(280f, 120f)));
        }

        [Test]
        public void RotationFollowsTheSweptAngle()
        {
            Vector2 right = new Vector2(1f, 0f);
            Vector2 startNormal = new Vector2(right.y, -right.x);
            // From the right to below (y down): a quarter turn clockwise on screen, +90.
            Assert.AreEqual(90f, InterfaceElement.RotationAfterDrag(10f, right, startNormal, new Vector2(0f, 1f)) - 10f,
                            1e-3f);
            // From the right to above: -90.
            Assert.AreEqual(-90f, InterfaceElement.RotationAfterDrag(0f, right, startNormal, new Vector2(0f, -1f)),
                            1e-3f);
            Assert.AreEqual(180f, InterfaceElement.RotationAfterDrag(0f, right, startNormal, new Vector2(-1f, 0f)),
                            1e-3f);
            Assert.AreEqual(0f, InterfaceElement.RotationAfterDrag(0f, right, startNormal, right), 1e-3f);
        }
    }
}
