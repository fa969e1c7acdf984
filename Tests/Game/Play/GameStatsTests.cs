using GameTests.Foundation;
using NUnit.Framework;

namespace GameTests.Play
{
    // The counters through the static increments: on the GameStats that woke
    // last, nothing before any woke, entries made on first count, 0 for a
    // type never counted. Start's count of the scene's units is the player's
    // (the statistics probe).
    [TestFixture]
    public class GameStatsTests
    {
        [TearDown]
        public void ForgetInstance()
        {
            GameStats.instance = null;
        }

        static GameStats Woken()
        {
            GameStats stats = PlainBehaviour.Make<GameStats>();
            PlainBehaviour.Send(stats, "Awake");
            return stats;
        }

        static string Counts(GameStats stats, UnitDescriptor.UnitType unitType)
        {
            return stats.GetCount1(unitType) + " " + stats.GetCount2(unitType) + " " + stats.GetCount3(unitType) + " " +
                   stats.GetCount4(unitType) + " " + stats.GetCount5(unitType);
        }

        static void CountEach(UnitDescriptor.UnitType unitType)
        {
            GameStats.IncrementCount1(unitType);
            GameStats.IncrementCount2(unitType);
            GameStats.IncrementCount2(unitType);
            GameStats.IncrementCount3(unitType);
            GameStats.IncrementCount3(unitType);
            GameStats.IncrementCount3(unitType);
            GameStats.IncrementCount4(unitType);
            GameStats.IncrementCount5(unitType);
            GameStats.IncrementCount5(unitType);
        }

        [Test]
        public void EachIncrementRaisesItsOwnCounter()
        {
            GameStats stats = Woken();
            CountEach(UnitDescriptor.UnitType.Cart);
            Assert.AreEqual("1 2 3 1 2", Counts(stats, UnitDescriptor.UnitType.Cart));
            Assert.AreEqual(1, stats.stats.Count, "one entry, of the type counted");
        }

        [Test]
        public void ATypeNeverCountedReadsZeroAndHasNoEntry()
        {
            GameStats stats = Woken();
            GameStats.IncrementCount5(UnitDescriptor.UnitType.Peasant);
            Assert.AreEqual("0 0 0 0 0", Counts(stats, UnitDescriptor.UnitType.Bell));
            Assert.IsFalse(stats.stats.ContainsKey(UnitDescriptor.UnitType.Bell));
        }

        [Test]
        public void BeforeAnyWokeAnIncrementDoesNothing()
        {
            GameStats asleep = PlainBehaviour.Make<GameStats>();
            Assert.DoesNotThrow(() => CountEach(UnitDescriptor.UnitType.Fence));
            Assert.AreEqual(0, asleep.stats.Count);
        }

        // The spawn message counts the unit as added, as often as it comes.
        [Test]
        public void ASpawnedUnitToldTwiceIsCountedTwice()
        {
            GameStats stats = Woken();
            UnitDescriptor unit = PlainBehaviour.Make<UnitDescriptor>();
            unit.unitType = UnitDescriptor.UnitType.Farmer;
            unit.OnSpawned();
            unit.OnSpawned();
            Assert.AreEqual("0 2 0 0 0", Counts(stats, UnitDescriptor.UnitType.Farmer));
        }

        // The last to wake takes the counts; the earlier one keeps its own.
        [Test]
        public void TheLastToWakeCounts()
        {
            GameStats first = Woken();
            GameStats.IncrementCount3(UnitDescriptor.UnitType.House);
            GameStats second = Woken();
            GameStats.IncrementCount3(UnitDescriptor.UnitType.House);
            GameStats.IncrementCount3(UnitDescriptor.UnitType.House);
            Assert.AreSame(second, GameStats.instance);
            Assert.AreEqual(1, first.GetCount3(UnitDescriptor.UnitType.House));
            Assert.AreEqual(2, second.GetCount3(UnitDescriptor.UnitType.House));
        }
    }
}
