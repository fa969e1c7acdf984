using System;
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;

namespace GameTests.Presentation
{
    // The random helpers on scripted draws: each test says what the
    // generator answers, and counts the draws it was asked for.
    [TestFixture]
    public class RandomUtilTests
    {
        Queue<int> ranges;
        Queue<float> values;
        int rangeDraws;

        [SetUp]
        public void ScriptTheDraws()
        {
            ranges = new Queue<int>();
            values = new Queue<float>();
            rangeDraws = 0;
            GameRandom.range = (min, max) =>
            {
                ++rangeDraws;
                int draw = ranges.Dequeue();
                Assert.That(draw, Is.InRange(min, max - 1), "a scripted draw outside [min, max)");
                return draw;
            };
            GameRandom.value = () => values.Dequeue();
        }

        [TearDown]
        public void RestoreTheEngine()
        {
            GameRandom.Restore();
        }

        [TestCase(-6, 5, 4)]
        [TestCase(7, 5, 2)]
        [TestCase(-1, 5, 4)]
        [TestCase(-5, 5, 0)]
        [TestCase(4, 5, 4)]
        public void WrapIndexIsTheNonNegativeRemainder(int a, int n, int expected)
        {
            Assert.AreEqual(expected, RandomUtil.WrapIndex(a, n));
        }

        [Test]
        public void WrapFloatAndTheAdds()
        {
            Assert.AreEqual(4.5f, RandomUtil.WrapFloat(-0.5f, 5f));
            Assert.AreEqual(1.5f, RandomUtil.WrapFloat(6.5f, 5f));
            Assert.AreEqual(1, RandomUtil.WrapAdd(3, 3, 5));
            Assert.AreEqual(4, RandomUtil.WrapAdd(0, -1, 5));
            Assert.AreEqual(0.5f, RandomUtil.WrapAddFloat(4f, 1.5f, 5f));
        }

        [TestCase(5, 6, 5)]
        [TestCase(6, 5, 5)]
        [TestCase(3, 3, 9)]
        public void RangeExcludingATooSmallRangeAnswersTheExcludedWithoutADraw(int min, int max, int excluded)
        {
            Assert.AreEqual(excluded, RandomUtil.RangeExcluding(min, max, excluded));
            Assert.AreEqual(0, rangeDraws);
        }

        [Test]
        public void RangeExcludingDrawsAgainUntilTheDrawDiffers()
        {
            ranges.Enqueue(2);
            ranges.Enqueue(2);
            ranges.Enqueue(5);
            Assert.AreEqual(5, RandomUtil.RangeExcluding(6, 0, 2));
            Assert.AreEqual(3, rangeDraws);
        }

        [Test]
        public void WeightedRandomAnswersTheFirstItemWhoseShareReachesTheDraw()
        {
            List<string> items = new List<string> { "a", "b", "c" };
            // Shares 0.25, 0.25, 1.0: 0.3 lies past the second.
            values.Enqueue(0.3f);
            Assert.AreEqual("c", RandomUtil.WeightedRandom(items, new List<float> { 1f, 0f, 3f }));
            values.Enqueue(0.25f);
            Assert.AreEqual("a", RandomUtil.WeightedRandom(items, new List<float> { 1f, 0f, 3f }));
            values.Enqueue(0.3f);
            Assert.AreEqual("c", RandomUtil.WeightedRandom(new string[] { "a", "b", "c" }, new float[] { 1f, 0f, 3f }));
        }

        [Test]
        public void WeightedRandomWithoutAnAnswer()
        {
            Assert.IsNull(RandomUtil.WeightedRandom(new List<string> { "a", "b" }, new List<float> { 1f }));
            Assert.IsNull(RandomUtil.WeightedRandom(new List<string>(), new List<float>()));
            Assert.IsNull(RandomUtil.WeightedRandom((List<string>)null, new List<float>()));
            Assert.IsNull(RandomUtil.WeightedRandom(new string[] { "a" }, new float[] { 1f, 2f }));
            Assert.IsNull(RandomUtil.WeightedRandom((Array)null, new float[0]));
            Assert.AreEqual(0, values.Count);
        }

        [Test]
        public void WeightedRandomWithATotalOfZeroAnswersTheLastItem()
        {
            values.Enqueue(0f);
            Assert.AreEqual("c", RandomUtil.WeightedRandom(new List<string> { "a", "b", "c" }, new List<float> { 0f, 0f, 0f }));
            values.Enqueue(0f);
            Assert.AreEqual("c", RandomUtil.WeightedRandom(new string[] { "a", "b", "c" }, new float[] { 0f, 0f, 0f }));
        }

        [Test]
        public void WeightedRandomKeyPastRoundingAnswersTheLastKey()
        {
            // Ten shares of 0.1 of their single-precision total add up to
            // less than 1, so a draw of 1 is reached by no entry.
            Dictionary<string, float> weights = new Dictionary<string, float>();
            float total = 0f;
            for (int i = 0; i < 10; ++i)
            {
                weights["k" + i] = 0.1f;
                total += 0.1f;
            }
            float acc = 0f;
            for (int i = 0; i < 10; ++i)
                acc += 0.1f / total;
            Assume.That(acc < 1f, "the shares reach 1 on this runtime");
            values.Enqueue(1f);
            Assert.AreEqual("k9", RandomUtil.WeightedRandomKey(weights));
            values.Enqueue(0.15f);
            Assert.AreEqual("k1", RandomUtil.WeightedRandomKey(weights));
        }

        [Test]
        public void WeightedRandomKeyOfNothing()
        {
            Assert.IsNull(RandomUtil.WeightedRandomKey<string>(null));
            Assert.IsNull(RandomUtil.WeightedRandomKey(new Dictionary<string, float>()));
            Assert.AreEqual(0, values.Count);
        }

        [Test]
        public void TypedTakeRandomRefusesANullAndAnEmptyListWithItsTwoMessages()
        {
            Exception ofNull = Assert.Throws<Exception>(() => RandomUtil.TakeRandom((List<int>)null));
            Assert.AreEqual(GameConstants.Logs.TakeFromNullList, ofNull.Message);
            Exception ofEmpty = Assert.Throws<Exception>(() => RandomUtil.TakeRandom(new List<int>()));
            Assert.AreEqual(GameConstants.Logs.TakeFromEmptyList, ofEmpty.Message);
            Assert.AreNotEqual(ofNull.Message, ofEmpty.Message);
        }

        [Test]
        public void UntypedTakeRandomOfNothingIsNull()
        {
            Assert.IsNull(RandomUtil.TakeRandom((IList)null));
            Assert.IsNull(RandomUtil.TakeRandom((IList)new ArrayList()));
            Assert.AreEqual(0, rangeDraws);
        }

        [Test]
        public void TakeRandomRemovesTheDrawnElement()
        {
            List<int> typed = new List<int> { 10, 20, 30 };
            ranges.Enqueue(1);
            Assert.AreEqual(20, RandomUtil.TakeRandom(typed));
            CollectionAssert.AreEqual(new[] { 10, 30 }, typed);
            ArrayList untyped = new ArrayList { "x", "y" };
            ranges.Enqueue(0);
            Assert.AreEqual("x", RandomUtil.TakeRandom((IList)untyped));
            CollectionAssert.AreEqual(new[] { "y" }, untyped);
        }

        [Test]
        public void RandomElementOfNothingIsNullAndOfSomethingTheDrawnOne()
        {
            Assert.IsNull(RandomUtil.RandomElement((string[])null));
            Assert.IsNull(RandomUtil.RandomElement(new string[0]));
            Assert.IsNull(RandomUtil.RandomElement((Array)null));
            Assert.IsNull(RandomUtil.RandomElement((IList)new ArrayList()));
            Assert.AreEqual(0, rangeDraws);
            ranges.Enqueue(2);
            Assert.AreEqual("c", RandomUtil.RandomElement(new[] { "a", "b", "c" }));
            ranges.Enqueue(1);
            Assert.AreEqual(7, RandomUtil.RandomElement((Array)new[] { 5, 7 }));
            ranges.Enqueue(0);
            Assert.AreEqual("p", RandomUtil.RandomElement((IList)new List<string> { "p", "q" }));
        }
    }
}
