using System;
using System.Collections.Generic;
using GameTests.Foundation;
using NUnit.Framework;

namespace GameTests.Play
{
    // The result's parts on counters set here: the objectives' values,
    // ratios and comparisons, the sums over unit lists, the result's
    // assembly and texts. The scene error of a results behaviour short of
    // its rules, the log line, the announcement and its timing are the
    // player's (the statistics probe).
    [TestFixture]
    public class ResultsTests
    {
        const UnitDescriptor.UnitType Peasant = UnitDescriptor.UnitType.Peasant;
        const UnitDescriptor.UnitType House = UnitDescriptor.UnitType.House;
        const UnitDescriptor.UnitType Bell = UnitDescriptor.UnitType.Bell;

        GameStats stats;
        ResultsBehaviour results;
        List<string> errors;

        [SetUp]
        public void MakeResults()
        {
            stats = PlainBehaviour.Make<GameStats>();
            GameStats.instance = stats;
            // Peasants: 4 at the start, 2 spawned, 3 credited, 1 grabbed, 5 hits.
            // Houses: 2 at the start, 1 credited, 2 hits. Bells: none, nothing.
            Count(Peasant, 4, 2, 3, 1, 5);
            Count(House, 2, 0, 1, 0, 2);
            results = PlainBehaviour.Make<ResultsBehaviour>();
            results.stats = stats;
            results.scoreKeeper = PlainBehaviour.Make<ScoreKeeper>();
            errors = new List<string>();
            GameLog.error = message => errors.Add(message);
        }

        [TearDown]
        public void Restore()
        {
            GameStats.instance = null;
            GameLog.Restore();
        }

        static void Count(UnitDescriptor.UnitType unitType, params int[] counts)
        {
            Action<UnitDescriptor.UnitType>[] increments = { GameStats.IncrementCount1, GameStats.IncrementCount2,
                                                             GameStats.IncrementCount3, GameStats.IncrementCount4,
                                                             GameStats.IncrementCount5 };
            for (int i = 0; i < counts.Length; ++i)
                for (int n = 0; n < counts[i]; ++n)
                    increments[i](unitType);
        }

        static ObjectiveRule Rule(int measure, int comparison, float threshold, int ratioMode,
                                  params UnitDescriptor.UnitType[] unitTypes)
        {
            ObjectiveRule rule = new ObjectiveRule();
            rule.unitTypes = unitTypes;
            rule.id = 7;
            rule.measure = (ObjectiveMeasure)measure;
            rule.comparison = (ObjectiveComparison)comparison;
            rule.threshold = threshold;
            rule.ratioMode = (ObjectiveValueMode)ratioMode;
            rule.reward = 250;
            return rule;
        }

        // measure, comparison, threshold, ratio mode, the types: the value and the points.
        [TestCase(0, 0, 4f, 0, new[] { Peasant, House }, 4f, 250)]
        [TestCase(0, 0, 5f, 0, new[] { Peasant, House }, 4f, 0)]
        [TestCase(1, 1, 7f, 0, new[] { Peasant, House }, 7f, 250)]
        [TestCase(2, 0, 1f, 0, new[] { Peasant }, 1f, 250)]
        // A type listed twice counts twice; a type never counted adds 0.
        [TestCase(0, 0, 0f, 0, new[] { Peasant, Peasant, Bell }, 6f, 250)]
        // Ratio: 3 credited of 4 + 2 peasants; of 4 + 2 + 2 units over both types.
        [TestCase(0, 0, 0.5f, 1, new[] { Peasant }, 0.5f, 250)]
        [TestCase(1, 0, 0.875f, 1, new[] { Peasant, House }, 0.875f, 250)]
        // A sum of 0 stays 0, even over no units (no division).
        [TestCase(2, 1, 0f, 1, new[] { House }, 0f, 250)]
        [TestCase(0, 1, 0f, 1, new[] { Bell }, 0f, 250)]
        // Comparison 2 is at most; measure 3 measures 0; ratio mode 2 is absolute.
        [TestCase(1, 2, 7f, 0, new[] { Peasant, House }, 7f, 250)]
        [TestCase(1, 2, 6.5f, 0, new[] { Peasant, House }, 7f, 0)]
        [TestCase(3, 0, 0f, 0, new[] { Peasant }, 0f, 250)]
        [TestCase(3, 0, 0.1f, 0, new[] { Peasant }, 0f, 0)]
        [TestCase(1, 0, 5f, 2, new[] { Peasant }, 5f, 250)]
        // At least 0 is always met: no value is negative.
        [TestCase(2, 0, 0f, 0, new[] { Bell }, 0f, 250)]
        public void ObjectiveValuesAndPoints(int measure, int comparison, float threshold, int ratioMode,
                                             UnitDescriptor.UnitType[] unitTypes, float value, int points)
        {
            ObjectiveOutcome outcome = results.EvaluateObjective(Rule(measure, comparison, threshold, ratioMode, unitTypes));
            Assert.AreEqual(value, outcome.value);
            Assert.AreEqual(points, outcome.points);
            Assert.AreEqual(threshold, outcome.threshold);
            Assert.AreEqual(7, outcome.id);
        }

        // A positive sum over no units: +infinity, met at least, not at most.
        [Test]
        public void APositiveSumOverNoUnitsIsInfinite()
        {
            Count(Bell, 0, 0, 2, 0, 2);
            ObjectiveOutcome atLeast = results.EvaluateObjective(Rule(0, 0, 1000f, 1, Bell));
            ObjectiveOutcome atMost = results.EvaluateObjective(Rule(0, 1, 1000f, 1, Bell));
            Assert.IsTrue(float.IsPositiveInfinity(atLeast.value));
            Assert.AreEqual(250, atLeast.points);
            Assert.IsTrue(float.IsPositiveInfinity(atMost.value));
            Assert.AreEqual(0, atMost.points);
        }

        // A not-a-number threshold meets nothing either way.
        [Test]
        public void ANotANumberThresholdIsNeverMet()
        {
            Assert.AreEqual(0, results.EvaluateObjective(Rule(0, 0, float.NaN, 0, Peasant)).points);
            Assert.AreEqual(0, results.EvaluateObjective(Rule(0, 1, float.NaN, 0, Peasant)).points);
        }

        [Test]
        public void SumsOverLists()
        {
            UnitDescriptor.UnitType[] both = { Peasant, House, Peasant };
            Assert.AreEqual(7, results.SumCount3(both));
            Assert.AreEqual(2, results.SumCount4(both));
            Assert.AreEqual(12, results.SumCount5(both));
            Assert.AreEqual(0, results.SumCount3(new UnitDescriptor.UnitType[0]));
        }

        ObjectiveRule[] FourRules()
        {
            return new[] { Rule(0, 0, 3f, 0, Peasant), Rule(1, 1, 1f, 0, House), Rule(2, 0, 0.25f, 1, Peasant),
                           Rule(0, 0, 1f, 0, Bell) };
        }

        [Test]
        public void TheResultTakesTheTotalSumsAndFourOutcomes()
        {
            results.scoreKeeper.total = 345;
            results.unitsA = new[] { Peasant };
            results.unitsB = new[] { Peasant, House };
            results.unitsC = new[] { House, Bell };
            results.objectives = FourRules();
            GameResult result = results.MakeResult();
            Assert.AreEqual(new[] { 345, 3, 1, 1 }, new[] { result.score, result.sumA, result.sumB, result.sumC });
            Assert.AreEqual(new[] { 250, 0, 0, 0 }, new[] { result.outcome1.points, result.outcome2.points,
                                                            result.outcome3.points, result.outcome4.points });
            Assert.AreEqual(1f / 6f, result.outcome3.value);
            Assert.AreEqual("score 345, sums A 3 B 1 C 1, objectives 250 points (3 against 3) | 0 points (2 against 1) | " +
                            "0 points (0.1666667 against 0.25) | 0 points (0 against 1)", result.ToString());
            Assert.AreEqual(0, errors.Count);
        }

        [Test]
        public void TextsOfOutcomesWithInfinityAndEmptyOutcomes()
        {
            ObjectiveOutcome outcome = new ObjectiveOutcome();
            outcome.points = 5;
            outcome.value = float.PositiveInfinity;
            outcome.threshold = -1.5f;
            Assert.AreEqual("5 points (Infinity against -1.5)", outcome.ToString());
            Assert.AreEqual("score 0, sums A 0 B 0 C 0, objectives  |  |  | ",
                            new GameResult(0, 0, 0, 0, null, null, null, null).ToString());
        }

        // Empty lists are lists: a result over them sums 0. (Without four
        // objectives or a list the error, which names the object, is the
        // player's.)
        [Test]
        public void EmptyUnitListsSumZero()
        {
            results.unitsA = new UnitDescriptor.UnitType[0];
            results.unitsB = new UnitDescriptor.UnitType[0];
            results.unitsC = new UnitDescriptor.UnitType[0];
            results.objectives = FourRules();
            GameResult result = results.MakeResult();
            Assert.AreEqual(new[] { 0, 0, 0 }, new[] { result.sumA, result.sumB, result.sumC });
            Assert.AreEqual(0, errors.Count);
        }
    }
}
