using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Presentation
{
    // Where the game-play camera's look-back lands along the giant's chain
    // of paths: on the current path, on the previous one, and at the ends
    // where the plain arithmetic would divide by 0 or leave the path.
    [TestFixture]
    public class PathLookBackTests
    {
        static readonly IPathCurve First = new LineCurve(Vector3.zero, new Vector3(0f, 0f, 40f));
        static readonly IPathCurve Second = new LineCurve(new Vector3(0f, 0f, 40f), new Vector3(0f, 0f, 140f));
        static readonly IPathCurve Short = new LineCurve(Vector3.zero, new Vector3(0f, 0f, 3f));
        static readonly IPathCurve Point = new LineCurve(new Vector3(1f, 2f, 3f), new Vector3(1f, 2f, 3f));

        [Test]
        public void TwoUnitsIntoTheSecondPathLookingBackEightLandsSixBeforeTheFirstPathsEnd()
        {
            IPathCurve curve;
            float u = PathLookBack.Find(Second, 2f / 100f, First, 8f, out curve);
            Assert.AreSame(First, curve);
            Assert.AreEqual(34f / 40f, u, 1e-6f);
        }

        [Test]
        public void ALookBackThatFitsStaysOnTheCurrentPath()
        {
            IPathCurve curve;
            float u = PathLookBack.Find(Second, 0.5f, First, 8f, out curve);
            Assert.AreSame(Second, curve);
            Assert.AreEqual(0.42f, u, 1e-6f);
        }

        [Test]
        public void ALookBackOfExactlyTheDistanceWalkedGoesToThePreviousPathsEnd()
        {
            IPathCurve curve;
            float u = PathLookBack.Find(Second, 0.08f, First, 8f, out curve);
            Assert.AreSame(First, curve);
            Assert.AreEqual(1f, u, 1e-6f);
        }

        [Test]
        public void APreviousPathShorterThanTheRestGivesItsStartNotAFractionBelowZero()
        {
            IPathCurve curve;
            float u = PathLookBack.Find(Second, 0.01f, Short, 8f, out curve);
            Assert.AreSame(Short, curve);
            Assert.AreEqual(0f, u);
        }

        [Test]
        public void WithNoPreviousPathTheLookBackStopsAtTheCurrentPathsStart()
        {
            IPathCurve curve;
            float u = PathLookBack.Find(First, 0.1f, null, 8f, out curve);
            Assert.AreSame(First, curve);
            Assert.AreEqual(0f, u);
        }

        [Test]
        public void PathsOfLengthZeroGiveTheirStartInsteadOfDividingByZero()
        {
            IPathCurve curve;
            Assert.AreEqual(0f, PathLookBack.Find(Second, 0.01f, Point, 8f, out curve));
            Assert.AreSame(Point, curve);
            // A current path of length 0 with a negative look-back divides the look-back by 0.
            Assert.AreEqual(0f, PathLookBack.Find(Point, 0.5f, null, -1f, out curve));
            Assert.AreSame(Point, curve);
            Assert.AreEqual(0f, PathLookBack.Find(Point, 0.5f, null, 8f, out curve));
        }

        [TestCase(-5f, 0.625f)]
        [TestCase(-100f, 1f)]
        [TestCase(0f, 0.5f)]
        public void ALookBackBelowZeroLooksAheadButStaysOnThePath(float distance, float expected)
        {
            IPathCurve curve;
            float u = PathLookBack.Find(First, 0.5f, null, distance, out curve);
            Assert.AreEqual(expected, u, 1e-6f);
        }
    }
}
