using NUnit.Framework;

namespace GameTests.Play
{
    // The circular step count between grid directions and the two tests built on it.
    [TestFixture]
    public class DirectionUtilTests
    {
        [TestCase(GridDirection.North, GridDirection.NorthWest, 1)]
        [TestCase(GridDirection.NorthEast, GridDirection.SouthWest, 4)]
        [TestCase(GridDirection.East, GridDirection.East, 0)]
        [TestCase(GridDirection.NorthWest, GridDirection.North, 1)]
        [TestCase(GridDirection.North, GridDirection.South, 4)]
        [TestCase(GridDirection.NorthEast, GridDirection.West, 3)]
        [TestCase(GridDirection.West, GridDirection.NorthEast, 3)]
        public void DistanceCountsStepsTheShortWayRound(GridDirection a, GridDirection b, int steps)
        {
            Assert.AreEqual(steps, DirectionUtil.Distance(a, b));
        }

        [Test]
        public void DistanceIsSymmetricAndAtMostFourForEveryPair()
        {
            for (int a = 0; a < 8; ++a)
                for (int b = 0; b < 8; ++b)
                {
                    int d = DirectionUtil.Distance((GridDirection)a, (GridDirection)b);
                    Assert.AreEqual(d, DirectionUtil.Distance((GridDirection)b, (GridDirection)a));
                    Assert.That(d, Is.InRange(0, 4));
                    Assert.AreEqual(d == 0, a == b);
                }
        }

        [TestCase(GridDirection.North, GridDirection.South, 3, true)]
        [TestCase(GridDirection.North, GridDirection.South, 4, false)]
        [TestCase(GridDirection.North, GridDirection.NorthWest, 0, true)]
        [TestCase(GridDirection.North, GridDirection.North, 0, false)]
        public void IsFartherThanIsStrictlyAboveTheLimit(GridDirection a, GridDirection b, int limit, bool farther)
        {
            Assert.AreEqual(farther, DirectionUtil.IsFartherThan(a, b, limit));
        }

        [TestCase(GridDirection.North, GridDirection.NorthEast, false)]
        [TestCase(GridDirection.North, GridDirection.East, true)]
        [TestCase(GridDirection.NorthWest, GridDirection.NorthEast, true)]
        [TestCase(GridDirection.NorthWest, GridDirection.North, false)]
        [TestCase(GridDirection.South, GridDirection.South, false)]
        public void ASharpTurnIsMoreThanOneStep(GridDirection a, GridDirection b, bool sharp)
        {
            Assert.AreEqual(sharp, DirectionUtil.IsSharpTurn(a, b));
        }
    }
}
