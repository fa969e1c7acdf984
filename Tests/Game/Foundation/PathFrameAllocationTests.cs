using System;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // What a mover asks of its path each frame (the parameter at its
    // fraction, then the point and tangent there) allocates nothing, through
    // the interface as the game calls it.
    [TestFixture]
    public class PathFrameAllocationTests
    {
        [TearDown]
        public void Restore()
        {
            ObjectPlacement.Restore();
        }

        [Test]
        public void AFramesCurveCallsAllocateNothing()
        {
            ObjectPlacement.position = owner => new Vector3(3f, 0f, 3f);
            WaypointPath path = PlainBehaviour.Make<WaypointPath>();
            path.nodes.Add(new WaypointNode(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 1f)));
            path.nodes.Add(new WaypointNode(new Vector3(0f, 0f, 10f), new Vector3(0f, 0f, 1f)));
            path.nodes.Add(new WaypointNode(new Vector3(6f, 0f, 18f), new Vector3(1f, 0f, 1f).normalized));
            path.nodes.Add(new WaypointNode(new Vector3(15f, 0f, 20f), new Vector3(1f, 0f, 0f)));
            IPathCurve curve = path.Path;
            Vector3 sum = Vector3.zero;
            Action frames = () =>
            {
                for (int frame = 0; frame < 1000; ++frame)
                {
                    float t = curve.GetParameterAtFraction(frame / 1000f, 15);
                    sum += curve.GetPoint(t) + curve.GetTangent(t);
                }
            };
            frames();
            long before = GC.GetAllocatedBytesForCurrentThread();
            frames();
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
            Assert.AreEqual(0, allocated);
            Assert.IsFalse(float.IsNaN(sum.x));
        }
    }
}
