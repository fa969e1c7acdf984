using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // The aim's side test and the ground points of the aim and the steering.
    [TestFixture]
    public class AimGeometryTests
    {
        static readonly Vector3 Right = new Vector3(1f, 0f, 0f);

        [TestCase(0f, 0f, 1f, AimGeometry.Right)]   // straight ahead: the left test is strict
        [TestCase(-0.001f, 0f, 1f, AimGeometry.Left)]
        [TestCase(0.001f, 0f, 1f, AimGeometry.Right)]
        [TestCase(0f, 0f, -1f, AimGeometry.Right)]  // straight behind
        [TestCase(-1f, 0f, 0f, AimGeometry.Left)]
        public void TheSideIsLeftOnlyForANegativeDotProduct(float x, float y, float z, int side)
        {
            Assert.AreEqual(side, AimGeometry.SideOf(Right, new Vector3(x, y, z)));
        }

        [Test]
        public void AimingMeetsThePlaneThroughTheBody()
        {
            Ray down = new Ray(new Vector3(0f, 15f, -20f), new Vector3(0f, -15f, 20f));
            Vector3 point = AimGeometry.GroundPoint(down, new Vector3(3f, 0f, 7f));
            Assert.AreEqual(0f, point.x, 1e-4f);
            Assert.AreEqual(0f, point.y, 1e-4f);
            Assert.AreEqual(0f, point.z, 1e-4f);
        }

        [Test]
        public void AParallelRayAimsAtItsOrigin()
        {
            Ray level = new Ray(new Vector3(2f, 5f, 1f), new Vector3(0f, 0f, 1f));
            Assert.AreEqual(new Vector3(2f, 5f, 1f), AimGeometry.GroundPoint(level, Vector3.zero));
            Vector3 point;
            Assert.IsFalse(AimGeometry.TryGroundHit(level, Vector3.zero, out point));
        }

        [Test]
        public void ARayAboveTheHorizonMissesTheSteeringGroundButAimsBehindItsOrigin()
        {
            Ray up = new Ray(new Vector3(0f, 5f, 0f), new Vector3(0f, 1f, 1f));
            Vector3 point;
            Assert.IsFalse(AimGeometry.TryGroundHit(up, Vector3.zero, out point));
            Vector3 aimed = AimGeometry.GroundPoint(up, Vector3.zero);
            Assert.AreEqual(0f, aimed.y, 1e-4f);
            Assert.Less(aimed.z, 0f);
        }

        [Test]
        public void ARayDownHitsTheSteeringGround()
        {
            Ray down = new Ray(new Vector3(4f, 10f, 0f), new Vector3(0f, -1f, 1f));
            Vector3 point;
            Assert.IsTrue(AimGeometry.TryGroundHit(down, new Vector3(0f, 2f, 0f), out point));
            Assert.AreEqual(new Vector3(4f, 2f, 8f).ToString(), point.ToString());
        }
    }
}
