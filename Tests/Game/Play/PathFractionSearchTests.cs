using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // The arc-length fraction of a curve parameter, which SamplePath stores
    // for the nearest point's parameter: on a bent path the parameter itself
    // is no fraction, and taken as one it lands far from the point.
    [TestFixture]
    public class PathFractionSearchTests
    {
        const int Steps = 15;

        // A straight run, then a sharp bend with a short handle and a long
        // one, so that speed along the Bezier varies a lot.
        static CompositeCurve BentPath()
        {
            CompositeCurve path = new CompositeCurve();
            path.Add(new LineCurve(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 12f)));
            path.Add(new BezierCurve(new Vector3(0f, 0f, 12f), new Vector3(0f, 0f, 13f), new Vector3(4f, 0f, 30f),
                                     new Vector3(20f, 0f, 30f)));
            path.SetOffset(new Vector3(5f, 0f, -8f));
            return path;
        }

        [TestCase(0.05f)]
        [TestCase(0.3f)]
        [TestCase(0.55f)]
        [TestCase(0.8f)]
        [TestCase(0.97f)]
        public void TheFractionConvertsBackToTheParameter(float t)
        {
            IPathCurve path = BentPath();
            float u = PathFractionSearch.FractionAtParameter(path, t, Steps);
            Assert.That(u, Is.InRange(0f, 1f));
            Assert.AreEqual(t, path.GetParameterAtFraction(u, Steps), 1e-4f);
        }

        [Test]
        public void TheNearestPointsParameterAsAFractionMissesThePointAndTheSearchedFractionFindsIt()
        {
            IPathCurve path = BentPath();
            Vector3 marker = new Vector3(14f, 0f, 25f);
            float t;
            Vector3 nearest = path.GetClosestPoint(marker, 10, out t);
            float u = PathFractionSearch.FractionAtParameter(path, t, Steps);
            Vector3 landed = path.GetPoint(path.GetParameterAtFraction(u, Steps));
            Vector3 parameterAsFraction = path.GetPoint(path.GetParameterAtFraction(t, Steps));
            Assert.Less((landed - nearest).magnitude, 0.05f);
            Assert.Greater((parameterAsFraction - nearest).magnitude, 1f, "the fault this search mends");
        }

        [Test]
        public void OnALineTheFractionIsTheParameter()
        {
            IPathCurve line = new LineCurve(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 40f));
            Assert.AreEqual(0.25f, PathFractionSearch.FractionAtParameter(line, 0.25f, Steps), 1e-6f);
        }

        // A line's nearest point reports its perpendicular foot unclamped.
        [TestCase(-0.5f, 0f)]
        [TestCase(1.5f, 1f)]
        public void AParameterOutsideTheCurveAnswersTheNearerEnd(float t, float u)
        {
            IPathCurve line = new LineCurve(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 40f));
            Assert.AreEqual(u, PathFractionSearch.FractionAtParameter(line, t, Steps), 1e-6f);
        }
    }
}
