using System;
using System.Collections.Generic;
using NUnit.Framework;
using GameTests.Foundation;

namespace GameTests.Play
{
    // The weighted choice on scripted draws: the draw is taken in [0, total)
    // and walked through the weights in the dictionary's order.
    [TestFixture]
    public class WeightedChoiceTests
    {
        int drawnMin, drawnMax, draws;
        int nextDraw;

        [SetUp]
        public void ScriptTheDraws()
        {
            draws = 0;
            GameRandom.range = (min, max) =>
            {
                ++draws;
                drawnMin = min;
                drawnMax = max;
                return nextDraw;
            };
        }

        [TearDown]
        public void RestoreTheEngine()
        {
            GameRandom.Restore();
        }

        static Dictionary<int, int> Weights()
        {
            Dictionary<int, int> weights = new Dictionary<int, int>();
            weights.Add(0, 1);
            weights.Add(1, 10);
            weights.Add(2, 4);
            weights.Add(3, 0);
            weights.Add(4, 1);
            return weights;
        }

        [TestCase(0, 0)]
        [TestCase(1, 1)]
        [TestCase(10, 1)]
        [TestCase(11, 2)]
        [TestCase(14, 2)]
        [TestCase(15, 4)]
        public void EachDrawFallsOnTheKeyWhoseShareHoldsIt(int r, int key)
        {
            nextDraw = r;
            Assert.AreEqual(key, PeasantBehaviourBase.WeightedChoice(Weights()));
            Assert.AreEqual(1, draws);
            Assert.AreEqual(0, drawnMin);
            Assert.AreEqual(16, drawnMax, "the draw is in [0, the sum of the weights)");
        }

        [Test]
        public void DrawsZeroToFifteenGiveEachKeyAsOftenAsItsWeight()
        {
            int[] counts = new int[5];
            for (nextDraw = 0; nextDraw < 16; ++nextDraw)
                ++counts[PeasantBehaviourBase.WeightedChoice(Weights())];
            CollectionAssert.AreEqual(new[] { 1, 10, 4, 0, 1 }, counts);
        }

        [Test]
        public void WeightsSummingToZeroRaiseItsError()
        {
            Dictionary<string, int> none = new Dictionary<string, int>();
            none.Add("a", 0);
            none.Add("b", 0);
            nextDraw = 0;
            Exception raised = Assert.Throws<Exception>(() => PeasantBehaviourBase.WeightedChoice(none));
            Assert.AreEqual(GameConstants.Logs.NoWeightedChoice, raised.Message);
            raised = Assert.Throws<Exception>(() => PeasantBehaviourBase.WeightedChoice(new Dictionary<int, int>()));
            Assert.AreEqual(GameConstants.Logs.NoWeightedChoice, raised.Message);
        }

        [TestCase(0, PeasantBehaviour.PeasantBehaviourType.HeadSouth)]
        [TestCase(1, PeasantBehaviour.PeasantBehaviourType.HeadNorth)]
        [TestCase(11, PeasantBehaviour.PeasantBehaviourType.Cross)]
        [TestCase(15, PeasantBehaviour.PeasantBehaviourType.RoamInBand)]
        public void TheRandomTypeIsDrawnWithTheFixedWeights(int r, PeasantBehaviour.PeasantBehaviourType type)
        {
            nextDraw = r;
            Assert.AreEqual(type, PlainBehaviour.Make<PeasantBehaviour>().ChooseRandomType());
            Assert.AreEqual(16, drawnMax);
        }

        [Test]
        public void SixteenDrawsOfTheTypeNeverGiveKeepNorth()
        {
            PeasantBehaviour behaviour = PlainBehaviour.Make<PeasantBehaviour>();
            Dictionary<PeasantBehaviour.PeasantBehaviourType, int> counts =
                new Dictionary<PeasantBehaviour.PeasantBehaviourType, int>();
            for (nextDraw = 0; nextDraw < 16; ++nextDraw)
            {
                PeasantBehaviour.PeasantBehaviourType type = behaviour.ChooseRandomType();
                counts[type] = counts.ContainsKey(type) ? counts[type] + 1 : 1;
            }
            Assert.AreEqual(1, counts[PeasantBehaviour.PeasantBehaviourType.HeadSouth]);
            Assert.AreEqual(10, counts[PeasantBehaviour.PeasantBehaviourType.HeadNorth]);
            Assert.AreEqual(4, counts[PeasantBehaviour.PeasantBehaviourType.Cross]);
            Assert.AreEqual(1, counts[PeasantBehaviour.PeasantBehaviourType.RoamInBand]);
            Assert.IsFalse(counts.ContainsKey(PeasantBehaviour.PeasantBehaviourType.KeepNorth));
        }

        [Test]
        public void StartDrawsTheTypeOnlyWhenRandomizeTypeIsSet()
        {
            PeasantBehaviour kept = PlainBehaviour.Make<PeasantBehaviour>();
            kept.randomizeType = false;
            kept.behaviourType = PeasantBehaviour.PeasantBehaviourType.KeepNorth;
            PlainBehaviour.Send(kept, "Start");
            Assert.AreEqual(0, draws);
            Assert.AreEqual(PeasantBehaviour.PeasantBehaviourType.KeepNorth, kept.behaviourType);
            PeasantBehaviour drawn = PlainBehaviour.Make<PeasantBehaviour>();
            nextDraw = 11;
            PlainBehaviour.Send(drawn, "Start");
            Assert.AreEqual(PeasantBehaviour.PeasantBehaviourType.Cross, drawn.behaviourType);
        }
    }
}
