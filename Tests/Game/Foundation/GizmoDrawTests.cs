using System;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // The gizmo shapes that turn nothing by Euler angles (those run in the
    // player's utilities scene), from their recorded lines: the graded line
    // and its colours, the shaft arrow's head and the colour it puts back,
    // the flared arrow's edges, and the rotation sweep's turned points.
    [TestFixture]
    public class GizmoDrawTests
    {
        GizmoRecorder recorder;
        static readonly Color Before = new Color(0.1f, 0.2f, 0.3f, 0.4f);

        [SetUp]
        public void Record()
        {
            recorder = new GizmoRecorder();
            recorder.current = Before;
        }

        [TearDown]
        public void RestoreTheEngine()
        {
            GizmoLines.Restore();
        }

        static void AreEqual(Vector3 expected, Vector3 actual, string what)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-5f, what + " x");
            Assert.AreEqual(expected.y, actual.y, 1e-5f, what + " y");
            Assert.AreEqual(expected.z, actual.z, 1e-5f, what + " z");
        }

        [TestCase(0)]
        [TestCase(1)]
        [TestCase(-3)]
        public void AGradientLineOfAtMostOneStepIsOnePieceInTheFirstColour(int steps)
        {
            GizmoDraw.DrawGradientLine(new Vector3(0f, 0f, 0f), new Vector3(4f, 0f, 0f), Color.red, Color.blue, steps,
                                       new Vector3[0]);
            Assert.AreEqual(1, recorder.lines.Count);
            Assert.AreEqual(Color.red, recorder.lines[0].color);
            AreEqual(new Vector3(4f, 0f, 0f), recorder.lines[0].to, "the piece's end");
            Assert.AreEqual(Before, recorder.current, "the colour is put back");
        }

        [Test]
        public void AGradientLinesPiecesRunFromTheFirstColourToTheSecond()
        {
            Vector3[] offsets = { new Vector3(0f, 1f, 0f), new Vector3(0f, -1f, 0f) };
            GizmoDraw.DrawGradientLine(new Vector3(0f, 0f, 0f), new Vector3(3f, 0f, 0f), Color.red, Color.blue, 3,
                                       offsets);
            Assert.AreEqual(9, recorder.lines.Count, "each piece, then the piece at each offset");
            Assert.AreEqual(Color.red, recorder.lines[0].color);
            Assert.AreEqual(Color.Lerp(Color.red, Color.blue, 0.5f), recorder.lines[3].color);
            Assert.AreEqual(Color.blue, recorder.lines[8].color);
            AreEqual(new Vector3(1f, 0f, 0f), recorder.lines[3].from, "the second piece's start");
            AreEqual(new Vector3(1f, 1f, 0f), recorder.lines[4].from, "the second piece at the first offset");
            AreEqual(new Vector3(2f, -1f, 0f), recorder.lines[5].to, "the second piece at the second offset");
            Assert.AreEqual(Before, recorder.current);
            // Ten pieces when no count is given.
            recorder.lines.Clear();
            GizmoDraw.DrawGradientLine(Vector3.zero, new Vector3(1f, 0f, 0f), Color.red, Color.blue, new Vector3[0]);
            Assert.AreEqual(10, recorder.lines.Count);
        }

        [Test]
        public void AGradientLineWithoutOffsetsIsRefusedBeforeDrawing()
        {
            ArgumentNullException refused = Assert.Throws<ArgumentNullException>(
                () => GizmoDraw.DrawGradientLine(Vector3.zero, Vector3.one, Color.red, Color.blue, 3, null));
            StringAssert.Contains("offsets", refused.Message);
            Assert.AreEqual(0, recorder.lines.Count);
            Assert.AreEqual(Before, recorder.current);
        }

        // head length: the fraction of the vector where the head begins.
        [TestCase(0f, 0.6f)]
        [TestCase(1f, 0.75f)]
        [TestCase(3f, 0.25f)]
        public void TheShaftArrowsHeadBeginsAfterTheShaft(float headLength, float headStart)
        {
            Vector3 origin = new Vector3(1f, 0f, 2f);
            Vector3 vector = new Vector3(0f, 0f, 4f);
            GizmoDraw.DrawShaftArrowAroundUp(origin, vector, 0.4f, headLength);
            // The base, the shaft's two sides in one piece, the head's four edges.
            Assert.AreEqual(7, recorder.lines.Count);
            Vector3 headBase = recorder.lines[3].from;
            Assert.AreEqual(headStart, Vector3.Dot(headBase - origin, vector) / vector.sqrMagnitude, 1e-5f);
            AreEqual(origin + vector, recorder.lines[4].to, "the tip");
            // Across the vector and up: the head is the full width, the shaft half of it.
            Assert.AreEqual(0.4f, (recorder.lines[4].from - recorder.lines[5].to).magnitude, 1e-5f, "the head's width");
            Assert.AreEqual(0.2f, (recorder.lines[2].from - recorder.lines[1].from).magnitude, 1e-5f, "the shaft's width");
            Assert.AreEqual(0f, recorder.lines[0].from.y, 1e-6f, "flat on the ground");
        }

        [Test]
        public void TheShaftArrowPutsTheColourBack()
        {
            GizmoDraw.DrawShaftArrow(Vector3.zero, new Vector3(2f, 0f, 0f), 0.3f, 0f, new Vector3(0f, 0f, 1f), Color.red,
                                     Color.green, 4);
            Assert.AreEqual(Color.red, recorder.lines[0].color, "the base in the first colour");
            Assert.AreEqual(Color.red, recorder.lines[1].color, "the shaft starts in the first colour");
            Assert.AreEqual(Color.green, recorder.lines[recorder.lines.Count - 1].color, "the head in the second");
            Assert.AreEqual(1 + 2 * 4 + 4, recorder.lines.Count);
            Assert.AreEqual(Before, recorder.current);
            // With no colours, all in the current one and the shaft in one piece.
            recorder.lines.Clear();
            GizmoDraw.DrawShaftArrowAroundForward(Vector3.zero, new Vector3(2f, 0f, 0f));
            Assert.AreEqual(7, recorder.lines.Count);
            Assert.IsTrue(recorder.lines.TrueForAll(line => line.color.Equals(Before)));
            // 20 pieces when two colours and no count are given.
            recorder.lines.Clear();
            GizmoDraw.DrawShaftArrow(Vector3.zero, new Vector3(2f, 0f, 0f), 0.3f, 0f, new Vector3(0f, 1f, 0f), Color.red,
                                     Color.green);
            Assert.AreEqual(1 + 2 * 20 + 4, recorder.lines.Count);
        }

        [Test]
        public void TheFlaredArrowsEdges()
        {
            GizmoDraw.DrawArrow(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 5f), 2f);
            Assert.AreEqual(4, recorder.lines.Count);
            Assert.AreEqual(0.4f, (recorder.lines[0].to - recorder.lines[0].from).magnitude, 1e-5f, "the near edge");
            Assert.AreEqual(0.92f, (recorder.lines[2].to - recorder.lines[2].from).magnitude, 1e-5f, "the far edge");
            Assert.AreEqual(-0.2f, recorder.lines[0].from.z, 1e-5f, "0.1 size behind the origin");
            AreEqual(recorder.lines[0].from, recorder.lines[3].to, "closed");
            Assert.IsTrue(recorder.lines.TrueForAll(line => line.color.Equals(Before)));
        }

        [Test]
        public void TheColourSeamReachesTheEngineWhenRestored()
        {
            GizmoLines.Restore();
            Assert.Throws<MissingMethodException>(() => GizmoLines.getColor());
            Assert.Throws<MissingMethodException>(() => GizmoLines.setColor(Color.red));
            Assert.Throws<MissingMethodException>(
                () => GizmoDraw.DrawGradientLine(Vector3.zero, Vector3.one, Color.red, Color.blue, 2, new Vector3[0]));
        }

        [Test]
        public void TheSweepTurnsItsPointsInPlace()
        {
            // A quarter turn about y, written out: +z goes to +x.
            float half = Mathf.Sqrt(0.5f);
            Quaternion quarter = new Quaternion(0f, half, 0f, half);
            Vector3[] points = { new Vector3(0f, 0f, 1f), new Vector3(0f, 2f, 3f) };
            GizmoDraw.DrawRotationSweep(new Vector3(10f, 0f, 0f), quarter, 2, points);
            Assert.AreEqual(4, recorder.lines.Count);
            AreEqual(new Vector3(10f, 0f, 1f), recorder.lines[0].from, "the first point's first line");
            AreEqual(new Vector3(11f, 0f, 0f), recorder.lines[0].to, "turned a quarter");
            AreEqual(new Vector3(13f, 2f, 0f), recorder.lines[1].to, "the second point turned");
            AreEqual(new Vector3(10f, 0f, -1f), recorder.lines[2].to, "turned twice");
            AreEqual(new Vector3(0f, 0f, -1f), points[0], "the points are kept turned");
            GizmoDraw.DrawRotationSweep(Vector3.zero, quarter, 3, null);
            GizmoDraw.DrawRotationSweep(Vector3.zero, quarter, 3, new Vector3[0]);
            Assert.AreEqual(4, recorder.lines.Count, "nothing for no points");
        }
    }
}
