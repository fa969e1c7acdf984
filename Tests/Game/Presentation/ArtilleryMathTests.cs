using System;
using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Presentation
{
    // The artillery's sums: launch velocities, the flight's step and the
    // volley's exclusion and sides, on scripted draws where they draw.
    [TestFixture]
    public class ArtilleryMathTests
    {
        const float Tolerance = 1e-4f;

        [TearDown]
        public void RestoreTheEngine()
        {
            GameRandom.Restore();
        }

        static void AssertNear(Vector3 expected, Vector3 actual)
        {
            Assert.That(actual.x, Is.EqualTo(expected.x).Within(Tolerance), "x");
            Assert.That(actual.y, Is.EqualTo(expected.y).Within(Tolerance), "y");
            Assert.That(actual.z, Is.EqualTo(expected.z).Within(Tolerance), "z");
        }

        // from, target, target velocity, speed, gravity -> launch velocity
        static readonly object[] Launches =
        {
            new object[] { Vector3.zero, new Vector3(0f, 0f, 200f), Vector3.zero, 200f, 60f, new Vector3(0f, 30f, 200f) },
            new object[] { Vector3.zero, new Vector3(0f, 0f, 200f), new Vector3(0f, 0f, 10f), 200f, 60f, new Vector3(0f, 30f, 210f) },
            new object[] { new Vector3(5f, 0f, 0f), new Vector3(5f, 0f, 100f), Vector3.zero, 200f, 60f, new Vector3(0f, 15f, 200f) },
            // A target at the launcher: no flight time, no division, no launch.
            new object[] { new Vector3(3f, 4f, 5f), new Vector3(3f, 4f, 5f), new Vector3(0f, 0f, 10f), 200f, 60f, Vector3.zero },
        };

        [TestCaseSource("Launches")]
        public void LaunchVelocityMeetsTheLedTarget(Vector3 from, Vector3 target, Vector3 targetVelocity, float speed,
                                                    float gravity, Vector3 expected)
        {
            AssertNear(expected, LaunchMath.Velocity(from, target, targetVelocity, speed, gravity));
        }

        [Test]
        public void FlightTimeIsDistanceOverSpeed()
        {
            Assert.That(LaunchMath.FlightTime(Vector3.zero, new Vector3(0f, 0f, 200f), 200f), Is.EqualTo(1f).Within(Tolerance));
        }

        // Flown in small steps, the launch of a still target comes down on it
        // after the flight time.
        [Test]
        public void TheFlightComesDownOnTheTarget()
        {
            Vector3 velocity = LaunchMath.Velocity(Vector3.zero, new Vector3(0f, 0f, 200f), Vector3.zero, 200f, 60f);
            Vector3 position = Vector3.zero;
            for (int frame = 0; frame < 1000; ++frame)
                position += LaunchMath.Step(ref velocity, 60f, 0.001f);
            Assert.That(position.z, Is.EqualTo(200f).Within(0.01f));
            Assert.That(position.y, Is.EqualTo(0f).Within(0.05f));
        }

        [Test]
        public void AStillFrameStepsNowhere()
        {
            Vector3 velocity = new Vector3(0f, 30f, 200f);
            Assert.That(LaunchMath.Step(ref velocity, 60f, 0f).magnitude, Is.EqualTo(0f));
            AssertNear(new Vector3(0f, 30f, 200f), velocity);
        }

        [TestCase(5, new[] { -27.5f, -13.75f, 0f, 13.75f, 27.5f })]
        [TestCase(2, new[] { -27.5f, 27.5f })]
        [TestCase(1, new[] { 0f })]
        public void VolleySidesSpanTheTarget(int count, float[] expected)
        {
            for (int j = 0; j < count; ++j)
                Assert.That(VolleyPlan.SideOffset(j, count), Is.EqualTo(expected[j]).Within(Tolerance), "launcher " + j);
        }

        [Test]
        public void TheSilentLauncherIsNearTheMiddle()
        {
            int seenMin = int.MaxValue, seenMax = int.MinValue;
            GameRandom.range = (min, max) =>
            {
                seenMin = min;
                seenMax = max;
                return min;
            };
            Assert.That(VolleyPlan.ExcludedIndex(5), Is.EqualTo(1));
            Assert.That(seenMin, Is.EqualTo(1));
            Assert.That(seenMax, Is.EqualTo(4), "[half - 1, half + 1] as [min, max)");
        }

        [Test]
        public void SeededVolleysExcludeEachMiddleIndex()
        {
            System.Random seeded = new System.Random(114);
            GameRandom.range = (min, max) => seeded.Next(min, max);
            HashSet<int> seen = new HashSet<int>();
            for (int barrage = 0; barrage < 200; ++barrage)
            {
                int excluded = VolleyPlan.ExcludedIndex(5);
                Assert.That(excluded, Is.InRange(1, 3));
                seen.Add(excluded);
            }
            Assert.That(seen, Is.EquivalentTo(new[] { 1, 2, 3 }));
        }
    }
}
