using System.Collections.Generic;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // What the spawners and the culler decide without the engine: the row
    // fraction ahead of the giant and the edge cell it picks, the chain
    // advance, the streamed spawner's counts and its switch, and the rows
    // behind the giant that the culler allows. The player's tests place,
    // parent, tell and destroy the peasants.
    [TestFixture]
    public class SpawningTests
    {
        int draws;

        [SetUp]
        public void CountTheDraws()
        {
            draws = 0;
            GameRandom.range = (min, max) =>
            {
                ++draws;
                return min;
            };
            GameApplication.isPlaying = () => true;
        }

        [TearDown]
        public void RestoreTheEngine()
        {
            GameRandom.Restore();
            GameApplication.Restore();
        }

        // 7 columns, rows 25 apart along z: rows 0 to rowCount − 1.
        static SpawnPointGrid Grid(int rows, float totalLength)
        {
            SpawnPointGrid grid = PlainBehaviour.Make<SpawnPointGrid>();
            grid.columnCount = 7;
            grid.rowCount = rows;
            grid.totalLength = totalLength;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < 7; ++column)
                    grid.cells.Add(new GridCell(new Vector3(4f * column, 0f, 25f * row), new Vector2(column, row)));
            return grid;
        }

        static List<IPathCurve> Chain(params float[] lengths)
        {
            List<IPathCurve> curves = new List<IPathCurve>();
            float z = 0f;
            foreach (float length in lengths)
            {
                curves.Add(new LineCurve(new Vector3(0f, 0f, z), new Vector3(0f, 0f, z + length)));
                z += length;
            }
            return curves;
        }

        [Test]
        public void TheGiantHundredAlongTheChainWithLeadSeventyFiveSpawnsOnRowSeven()
        {
            List<IPathCurve> chain = Chain(60f, 200f, 300f);
            // 60 of the first curve, then 40 of the second.
            float t = PeasantSpawner.RowFraction(chain, chain[1], 0.2f, 1000f, 75f);
            Assert.AreEqual(0.175f, t, 1e-6f);
            SpawnPointGrid grid = Grid(41, 1000f);
            Assert.AreEqual(new Vector2(6f, 7f), grid.GetEdgeCell(0, t).gridPosition, "side 0: the last column");
            Assert.AreEqual(new Vector2(0f, 7f), grid.GetEdgeCell(1, t).gridPosition, "side 1: the first column");
        }

        [TestCase(0, 0.5f, 30f + 0f, TestName = "on the first curve only its own part counts")]
        [TestCase(2, 0f, 260f, TestName = "at the start of the third curve the two before count whole")]
        [TestCase(2, 1f, 560f, TestName = "at the end of the last curve the whole chain counts")]
        public void TheDistanceIsTheCurvesBeforeTheCurrentOnePlusItsPart(int current, float fraction,
                                                                          float distance)
        {
            List<IPathCurve> chain = Chain(60f, 200f, 300f);
            Assert.AreEqual(distance / 1000f, PeasantSpawner.RowFraction(chain, chain[current], fraction, 1000f, 0f),
                            1e-6f);
        }

        [Test]
        public void ACurveNotOfTheChainCountsAfterAllOfIt()
        {
            List<IPathCurve> chain = Chain(60f, 200f);
            IPathCurve stray = new LineCurve(Vector3.zero, new Vector3(0f, 0f, 100f));
            Assert.AreEqual(0.31f, PeasantSpawner.RowFraction(chain, stray, 0.5f, 1000f, 0f), 1e-6f);
        }

        [Test]
        public void AFractionPastTheLastRowHasNoEdgeCell()
        {
            List<IPathCurve> chain = Chain(1000f);
            SpawnPointGrid grid = Grid(41, 1000f);
            float t = PeasantSpawner.RowFraction(chain, chain[0], 0.95f, 1000f, 75f);
            Assert.IsNull(grid.GetEdgeCell(0, t));
            Assert.IsNull(grid.GetEdgeCell(1, t));
        }

        [Test]
        public void AdvanceSegmentCarriesEachWholeSegmentPastTheEndIntoTheNext()
        {
            LevelSegment first = PlainBehaviour.Make<LevelSegment>();
            LevelSegment second = PlainBehaviour.Make<LevelSegment>();
            LevelSegment third = PlainBehaviour.Make<LevelSegment>();
            first.next = second;
            second.next = third;

            LevelSegment segment = first;
            float fraction = 0.75f;
            PeasantSpawner.AdvanceSegment(ref segment, ref fraction, 0.25f);
            Assert.AreSame(first, segment, "exactly 1 stays on the segment");
            Assert.AreEqual(1f, fraction);

            fraction = 0.8f;
            PeasantSpawner.AdvanceSegment(ref segment, ref fraction, 1.5f);
            Assert.AreSame(third, segment, "2.3 passes two ends");
            Assert.AreEqual(0.3f, fraction, 1e-6f);
        }

        [Test]
        public void ASegmentWithoutEntriesHasAnEmptyList()
        {
            Assert.AreEqual(0, PlainBehaviour.Make<LevelSegment>().spawnEntries.Length);
        }

        [Test]
        public void ASpawnEntryWaitsOneAndAHalfTimesItsInterval()
        {
            SpawnEntry entry = new SpawnEntry();
            Assert.AreEqual(1f, entry.interval);
            Assert.AreEqual(75f, entry.leadDistance);
            Assert.AreEqual(1.5f, PeasantSpawner.IntervalFactor);
        }

        [TestCase(1, 1)]
        [TestCase(2, 1)]
        [TestCase(3, 2)]
        [TestCase(0, 0)]
        [TestCase(5, 3)]
        [TestCase(-1, 0)]
        [TestCase(-4, -2)]
        public void AStreamedGroupReleasesHalfItsCountUpToTheNextWholeNumber(int count, int spawned)
        {
            // Negative answers spawn nothing: the loop runs while its index is below them.
            Assert.AreEqual(spawned, StreamedSpawner.SpawnCount(count));
        }

        static StreamedSpawner Streamed(bool groups, bool cells, bool enabled)
        {
            StreamedSpawner spawner = PlainBehaviour.Make<StreamedSpawner>();
            Assert.IsTrue(spawner.spawnEnabled, "enabled by default");
            if (groups)
                spawner.spawnGroups.Add(new StreamedSpawnGroup { count = 2 });
            if (cells)
                spawner.spawnCells.Add(new GridCell(Vector3.zero, Vector2.zero));
            spawner.spawnEnabled = enabled;
            return spawner;
        }

        [TestCase(true, true, true, true)]
        [TestCase(false, true, true, false)]
        [TestCase(true, false, true, false)]
        [TestCase(true, true, false, false)]
        public void AStreamedSpawnerCanSpawnWithGroupsCellsAndItsSwitchOn(bool groups, bool cells, bool enabled,
                                                                          bool can)
        {
            Assert.AreEqual(can, Streamed(groups, cells, enabled).CanSpawn());
        }

        // A spawn that went on would draw a cell first (the engine's copy comes after).
        [Test]
        public void AStreamedSpawnerDrawsNothingWhileTheApplicationIsNotPlayingOrItIsSwitchedOff()
        {
            GameApplication.isPlaying = () => false;
            Streamed(true, true, true).Spawn();
            Assert.AreEqual(0, draws, "not playing");
            GameApplication.isPlaying = () => true;
            Streamed(true, true, false).Spawn();
            Assert.AreEqual(0, draws, "switched off");
        }

        static GridCell Row(float row)
        {
            return new GridCell(Vector3.zero, new Vector2(3f, row));
        }

        [TestCase(5f, false, TestName = "15 rows behind (d -15) stays")]
        [TestCase(4f, true, TestName = "16 rows behind is culled")]
        [TestCase(20f, false, TestName = "on the giant's row stays")]
        [TestCase(30f, false, TestName = "ahead stays")]
        public void TheCullerAllowsFifteenRowsBehindTheGiant(float row, bool culled)
        {
            Assert.AreEqual(-15, PlainBehaviour.Make<LeftBehindCuller>().rowLimit);
            Assert.AreEqual(culled, LeftBehindCuller.IsLeftBehind(Row(20f), Row(row), -15));
        }

        [Test]
        public void APeasantWithoutACellIsNeverCulled()
        {
            Assert.IsFalse(LeftBehindCuller.IsLeftBehind(Row(1000f), null, -15));
        }
    }
}
