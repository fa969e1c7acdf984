using System;
using System.Reflection;
using NUnit.Framework;

namespace GameTests.Play
{
    // The game's records as scenes store them and events carry them: fields
    // in their declared order (the stored order), enumerations with their
    // fixed values, and constructors that put each argument in its field.
    [TestFixture]
    public class RecordLayoutTests
    {
        static string FieldNames(Type type)
        {
            FieldInfo[] fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic);
            return string.Join(" ", Array.ConvertAll(fields, f => f.Name));
        }

        [TestCase(typeof(HitInfo), "unitType credited grabbed byWeapon position")]
        [TestCase(typeof(ScoringInfo.ObjectScore), "unitType grabPoints points rageValue")]
        [TestCase(typeof(GridCell), "links blocked position gridPosition")]
        [TestCase(typeof(GridLink), "targetIndex enabled direction")]
        [TestCase(typeof(ObjectiveOutcome), "points value threshold id")]
        [TestCase(typeof(GameResult), "outcome1 outcome2 outcome3 outcome4 score sumA sumB sumC")]
        // The hit receivers, the statistics and the objectives.
        [TestCase(typeof(HitReceiver), "lastHit weaponHit")]
        [TestCase(typeof(ReplacingHitReceiver), "replacement replaced lastHit weaponHit")]
        [TestCase(typeof(ModelSwapHitReceiver), "replacement replaced lastHit weaponHit")]
        [TestCase(typeof(AnimatedHitReceiver), "animationTarget clipNames lastHit weaponHit")]
        [TestCase(typeof(GameStats.Stats), "count1 count2 count3 count4 count5")]
        [TestCase(typeof(ObjectiveRule), "unitTypes id measure comparison threshold ratioMode reward")]
        [TestCase(typeof(GameStats), "stats")]
        [TestCase(typeof(ResultsBehaviour), "stats scoreKeeper unitsA unitsB unitsC objectives")]
        [TestCase(typeof(ScoreKeeper), "ScoreChanged relay combat rageMultiplier weaponMultiplier total")]
        [TestCase(typeof(ScoreListener), "keeper scoring soundPair reducedFactor")]
        // The giant's sweep range and clip sets.
        [TestCase(typeof(GiantCombatArc.GiantSweepRange), "from to reach")]
        [TestCase(typeof(AttackClipSet), "rightSide rightFront leftSide leftFront")]
        [TestCase(typeof(GrabClipSet), "right left front")]
        public void FieldsComeInTheirStoredOrder(Type type, string names)
        {
            Assert.AreEqual(names, FieldNames(type));
        }

        [Test]
        public void UnitTypesAreTheTwentyValuesZeroToNineteen()
        {
            int[] values = (int[])Enum.GetValues(typeof(UnitDescriptor.UnitType));
            Array.Sort(values);
            Assert.AreEqual(20, values.Length);
            for (int i = 0; i < values.Length; ++i)
                Assert.AreEqual(i, values[i]);
            Assert.AreEqual(typeof(int), Enum.GetUnderlyingType(typeof(UnitDescriptor.UnitType)));
        }

        [TestCase(typeof(ScoreType), "Loss Gain CreditedGain")]
        [TestCase(typeof(GiantCombat.WeaponMode), "Unarmed Armed")]
        [TestCase(typeof(GridDirection), "North NorthEast East SouthEast South SouthWest West NorthWest")]
        [TestCase(typeof(ObjectiveMeasure), "CreditedStrikes AllHits Grabs")]
        [TestCase(typeof(ObjectiveComparison), "AtLeast AtMost")]
        [TestCase(typeof(ObjectiveValueMode), "Absolute Ratio")]
        public void EnumerationsCountFromZeroInOrder(Type type, string names)
        {
            string[] expected = names.Split(' ');
            for (int i = 0; i < expected.Length; ++i)
                Assert.AreEqual(expected[i], Enum.GetName(type, i));
            Assert.AreEqual(expected.Length, Enum.GetValues(type).Length);
        }

        [Test]
        public void TheResultsConstructorTakesScoreSumsThenOutcomes()
        {
            ObjectiveOutcome[] outcomes = { new ObjectiveOutcome(), new ObjectiveOutcome(), new ObjectiveOutcome(), new ObjectiveOutcome() };
            GameResult result = new GameResult(100, 2, 3, 4, outcomes[0], outcomes[1], outcomes[2], outcomes[3]);
            Assert.AreEqual(new[] { 100, 2, 3, 4 }, new[] { result.score, result.sumA, result.sumB, result.sumC });
            Assert.AreSame(outcomes[0], result.outcome1);
            Assert.AreSame(outcomes[1], result.outcome2);
            Assert.AreSame(outcomes[2], result.outcome3);
            Assert.AreSame(outcomes[3], result.outcome4);
        }

        [Test]
        public void GridRecordsTakeTheirConstructorsArguments()
        {
            GridCell cell = new GridCell(new OvanaEngine.Vector3(1f, 2f, 3f), new OvanaEngine.Vector2(4f, 5f));
            Assert.AreEqual(new[] { 1f, 2f, 3f, 4f, 5f },
                            new[] { cell.position.x, cell.position.y, cell.position.z, cell.gridPosition.x, cell.gridPosition.y });
            Assert.IsNull(cell.links);
            Assert.IsFalse(cell.blocked);
            GridLink link = new GridLink(7, GridDirection.SouthWest);
            Assert.AreEqual(7, link.targetIndex);
            Assert.AreEqual(GridDirection.SouthWest, link.direction);
            Assert.IsTrue(link.enabled);
        }
    }
}
