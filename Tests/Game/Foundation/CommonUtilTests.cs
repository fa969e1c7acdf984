using System;
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    [TestFixture]
    public class CommonUtilTests
    {
        class Weighted : IWeighted
        {
            public float weight;
            public string name;
            public float GetWeight() { return weight; }
        }

        [TearDown]
        public void ForgetTheGenerator()
        {
            CommonUtil.shared = null;
        }

        static readonly int[] None = new int[0];

        [Test]
        public void SignCountsZeroAsNegative()
        {
            Assert.AreEqual(-1, CommonUtil.Sign(0f));
            Assert.AreEqual(-1, CommonUtil.Sign(-0.5f));
            Assert.AreEqual(1, CommonUtil.Sign(1e-6f));
        }

        [Test]
        public void GeometryForwardsToTheOneImplementation()
        {
            Vector3 v = new Vector3(1f, 2f, 3f);
            Plane plane = new Plane(Vector3.up, new Vector3(0f, 2f, 0f));
            Assert.AreEqual(GeometryUtil.FlattenY(v), CommonUtil.FlattenY(v));
            Assert.AreEqual(GeometryUtil.Wrap(-7, 5), CommonUtil.Wrap(-7, 5));
            Assert.AreEqual(GeometryUtil.ReflectPoint(plane, v), CommonUtil.ReflectPoint(plane, v));
            Assert.AreEqual(GeometryUtil.WrapRange(7.5f, 0f, 2f), CommonUtil.WrapRange(7.5f, 0f, 2f));
        }

        [Test]
        public void ReflectDirectionIgnoresThePlanesOffset()
        {
            Vector3 mirrored = CommonUtil.ReflectDirection(new Plane(Vector3.up, new Vector3(0f, 5f, 0f)), new Vector3(1f, 2f, 3f));
            Assert.That(CommonUtil.Approximately(new Vector3(1f, -2f, 3f), mirrored, 1e-5f), mirrored.ToString());
        }

        [Test]
        public void TheSharedGeneratorIsMadeOnceAndKept()
        {
            System.Random first = CommonUtil.Random;
            Assert.IsNotNull(first);
            Assert.AreSame(first, CommonUtil.Random);
        }

        // Index = round (r x (max - min)) + min, halves to even, so both ends are reachable.
        [TestCase(0.0, "a")]
        [TestCase(0.25, "a")]
        [TestCase(0.26, "b")]
        [TestCase(0.5, "b")]
        [TestCase(0.75, "c")]
        [TestCase(0.999, "c")]
        public void RandomElementRoundsHalvesToEven(double r, string expected)
        {
            CommonUtil.shared = new ScriptedRandom(r);
            Assert.AreEqual(expected, CommonUtil.RandomElement(new[] { "a", "b", "c" }));
        }

        [Test]
        public void RandomElementOfNoneIsTheDefaultAndOfOneIsThatOne()
        {
            CommonUtil.shared = new ScriptedRandom(0.9);
            Assert.IsNull(CommonUtil.RandomElement(new string[0]));
            Assert.AreEqual(0, CommonUtil.RandomElement(None));
            Assert.AreEqual("only", CommonUtil.RandomElement(new[] { "only" }));
            Assert.AreEqual(14, CommonUtil.RandomElement(new[] { 10, 11, 12, 13, 14, 15 }, 2, 4));
            Assert.AreEqual(13, CommonUtil.RandomElement(new[] { 10, 11, 12, 13, 14, 15 }, 3));
        }

        [Test]
        public void WeightedRandomWalksTheWeights()
        {
            Weighted a = new Weighted { weight = 1f, name = "a" };
            Weighted b = new Weighted { weight = 2f, name = "b" };
            Weighted c = new Weighted { weight = 1f, name = "c" };
            Weighted[] items = { a, b, c };
            // t = r x 4: 0.8 -> a, 2.0 -> b (1 then 1 <= 2), 3.6 -> c.
            CommonUtil.shared = new ScriptedRandom(0.2, 0.5, 0.9);
            Assert.AreSame(a, CommonUtil.WeightedRandom(items));
            Assert.AreSame(b, CommonUtil.WeightedRandom(items));
            Assert.AreSame(c, CommonUtil.WeightedRandom(items));
        }

        [Test]
        public void WeightedRandomWithAllWeightsZeroTakesTheFirstAndOfNoneTheDefault()
        {
            CommonUtil.shared = new ScriptedRandom(0.7);
            Assert.AreEqual("x", CommonUtil.WeightedRandom(new[] { "x", "y" }, s => 0f));
            Assert.IsNull(CommonUtil.WeightedRandom(new string[0], s => 1f));
        }

        [Test]
        public void WeightedRandomBeyondEveryWeightTakesTheLast()
        {
            // A NaN weight makes t NaN, which no weight reaches: the walk ends without a pick.
            CommonUtil.shared = new ScriptedRandom(0.5);
            Assert.AreEqual("y", CommonUtil.WeightedRandom(new[] { "x", "y" }, s => s == "x" ? float.NaN : 1f));
        }

        [Test]
        public void CountsAndTests()
        {
            int[] some = { 3, 1, 4, 1, 5 };
            Assert.AreEqual(5, CommonUtil.Count(some));
            Assert.IsTrue(CommonUtil.Any(some));
            Assert.IsFalse(CommonUtil.Any(None));
            Assert.IsTrue(CommonUtil.Any(some, x => x == 4));
            Assert.IsFalse(CommonUtil.Any(some, x => x > 9));
            Assert.IsTrue(CommonUtil.All(None, x => false));
            Assert.IsFalse(CommonUtil.All(some, x => x < 5));
            Assert.IsTrue(CommonUtil.AtLeast(some, 2, x => x == 1));
            Assert.IsFalse(CommonUtil.AtLeast(some, 3, x => x == 1));
        }

        [Test]
        public void AtLeastNeedsOnePassingElementWhateverN()
        {
            Assert.IsFalse(CommonUtil.AtLeast(None, 0));
            Assert.IsFalse(CommonUtil.AtLeast(new[] { 1, 2 }, 0, x => false));
            Assert.IsTrue(CommonUtil.AtLeast(new[] { 1 }, 0));
        }

        [Test]
        public void AtLeastStopsReadingOnceReached()
        {
            ReadCounter<int> source = new ReadCounter<int>(1, 2, 3, 4);
            Assert.IsTrue(CommonUtil.AtLeast(source, 2));
            Assert.AreEqual(2, source.reads);
            Assert.AreEqual(1, source.disposed);
        }

        [Test]
        public void ContainsAndIndexOfMatchNullOnlyWithNull()
        {
            string[] items = { "a", null, "b" };
            Assert.IsTrue(CommonUtil.Contains(items, null));
            Assert.IsFalse(CommonUtil.Contains(new[] { "a" }, null));
            Assert.AreEqual(1, CommonUtil.IndexOf(items, null));
            Assert.AreEqual(2, CommonUtil.IndexOf(items, "b"));
            Assert.Throws<ArgumentException>(() => CommonUtil.IndexOf(items, "z"));
        }

        [TestCase(-1)]
        [TestCase(3)]
        public void ElementAtOutsideRaisesOutOfRange(int index)
        {
            Assert.Throws<ArgumentOutOfRangeException>(() => CommonUtil.ElementAt(new[] { 1, 2, 3 }, index));
        }

        [Test]
        public void FirstAndLastOfNoneAreErrors()
        {
            Assert.Throws<InvalidOperationException>(() => CommonUtil.First(None));
            Assert.Throws<InvalidOperationException>(() => CommonUtil.Last(None));
            Assert.AreEqual(0, CommonUtil.FirstOrDefault(None));
            Assert.AreEqual(3, CommonUtil.First(new[] { 3, 4 }));
            Assert.AreEqual(4, CommonUtil.Last(new[] { 3, 4 }));
            Assert.IsNull(CommonUtil.Last(new string[] { "a", null }));
        }

        [Test]
        public void SumsWrapAndAveragesOfNoneAreZero()
        {
            Assert.AreEqual(int.MinValue, CommonUtil.Sum(new[] { int.MaxValue, 1 }));
            Assert.AreEqual(6f, CommonUtil.Sum(new[] { 1.5f, 4.5f }));
            Assert.AreEqual(9, CommonUtil.Sum(new[] { "ab", "cde", "fghi" }, s => s.Length));
            Assert.AreEqual(0f, CommonUtil.Average(None));
            Assert.AreEqual(0f, CommonUtil.Average(new float[0]));
            Assert.AreEqual(2.5f, CommonUtil.Average(new[] { 2, 3 }));
        }

        [Test]
        public void ConversionsKeepTheOrder()
        {
            List<int> list = new List<int> { 5, 6, 7 };
            CollectionAssert.AreEqual(list, CommonUtil.ToArray(CommonUtil.Where(list, x => true)));
            CollectionAssert.AreEqual(list, CommonUtil.ToList(list));
            Dictionary<int, string> byNumber = CommonUtil.ToDictionary(list, x => x, x => x.ToString());
            Assert.AreEqual("6", byNumber[6]);
            Assert.Throws<ArgumentException>(() => CommonUtil.ToDictionary(new[] { 1, 1 }, x => x));
            List<int> seen = new List<int>();
            CommonUtil.ForEach(list, seen.Add);
            CollectionAssert.AreEqual(list, seen);
        }

        class Tagged
        {
            public int value;
            public string tag;
        }

        [Test]
        public void MinTakesTheFirstOfEqualMinima()
        {
            Tagged[] items = { new Tagged { value = 3, tag = "a" }, new Tagged { value = 1, tag = "b" }, new Tagged { value = 1, tag = "c" } };
            Assert.AreEqual("b", CommonUtil.MinBy(items, t => t.value).tag);
            Assert.AreEqual("b", CommonUtil.Min(items, (x, y) => x.value.CompareTo(y.value)).tag);
            Assert.AreEqual(1, CommonUtil.Min(new[] { 3, 1, 1 }));
            Assert.AreEqual(0, CommonUtil.Min(None));
        }

        [TestCase(new[] { 3, 1, 1 }, 0)]
        [TestCase(new[] { 3, 1, 2 }, 1)]
        [TestCase(new[] { 1, 1, 3 }, 0)]
        [TestCase(new[] { 2, 3, 1 }, 1)]
        [TestCase(new[] { 4 }, 4)]
        [TestCase(new int[0], 0)]
        public void UniqueMinIsTheDefaultOnATie(int[] items, int expected)
        {
            Assert.AreEqual(expected, CommonUtil.UniqueMin(items));
        }

        [Test]
        public void UniqueMinByComparesKeys()
        {
            Assert.AreEqual("bb", CommonUtil.UniqueMinBy(new[] { "ccc", "bb", "dddd" }, s => s.Length));
            Assert.AreEqual(-1, CommonUtil.UniqueMin(new[] { 2, -1, 5 }, (a, b) => a.CompareTo(b)));
        }

        [Test]
        public void ModeProducesEveryMostFrequentElementInFirstSeenOrder()
        {
            CollectionAssert.AreEqual(new[] { "b", "c" }, CommonUtil.ToList(CommonUtil.Mode(new[] { "a", "b", "b", "c", "c" })));
            CollectionAssert.AreEqual(new[] { 7 }, CommonUtil.ToList(CommonUtil.Mode(new[] { 7 })));
            CollectionAssert.IsEmpty(CommonUtil.ToList(CommonUtil.Mode(None)));
            Assert.Throws<ArgumentNullException>(() => CommonUtil.ToList(CommonUtil.Mode(new[] { "a", null })));
        }

        [Test]
        public void AllMinFindsTheMinimumAtTheCall()
        {
            List<int> list = new List<int> { 3, 1, 2, 1 };
            IEnumerable<int> minima = CommonUtil.AllMin(list);
            list.Add(0);
            // 0 came after the call: the minimum stays 1.
            CollectionAssert.AreEqual(new[] { 1, 1 }, CommonUtil.ToList(minima));
            CollectionAssert.AreEqual(new[] { "bb", "cc" }, CommonUtil.ToList(CommonUtil.AllMinBy(new[] { "aaa", "bb", "cc" }, s => s.Length)));
        }

        [Test]
        public void TakeReadsOneMoreThanItProduces()
        {
            ReadCounter<int> source = new ReadCounter<int>(1, 2, 3);
            CollectionAssert.IsEmpty(CommonUtil.ToList(CommonUtil.Take(source, 0)));
            Assert.AreEqual(1, source.reads);
            source.reads = 0;
            CollectionAssert.AreEqual(new[] { 1, 2 }, CommonUtil.ToList(CommonUtil.Take(source, 2)));
            Assert.AreEqual(3, source.reads);
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, CommonUtil.ToList(CommonUtil.Take(source, 9)));
        }

        [Test]
        public void LazyOperationsReadTheSourceAtEachEnumeration()
        {
            List<int> list = new List<int> { 1, 2 };
            IEnumerable<int> even = CommonUtil.Where(list, x => x % 2 == 0);
            list.Add(4);
            CollectionAssert.AreEqual(new[] { 2, 4 }, CommonUtil.ToList(even));
            list.Add(6);
            CollectionAssert.AreEqual(new[] { 2, 4, 6 }, CommonUtil.ToList(even));
        }

        [Test]
        public void AnAbandonedEnumerationReleasesItsSource()
        {
            ReadCounter<int> source = new ReadCounter<int>(1, 2, 3, 4);
            IEnumerable<int>[] chains =
            {
                CommonUtil.Select(source, x => x),
                CommonUtil.Where(source, x => true),
                CommonUtil.SelectWhere(source, x => true, x => x),
                CommonUtil.SelectMany(source, x => new[] { x }),
                CommonUtil.Distinct(source),
                CommonUtil.TakeWhile(source, x => true),
                CommonUtil.Concat(source, source),
                CommonUtil.Cast<int>(source),
            };
            foreach (IEnumerable<int> chain in chains)
            {
                source.disposed = 0;
                foreach (int x in chain)
                    break;
                Assert.AreEqual(1, source.disposed, chain.GetType().Name);
            }
        }

        [Test]
        public void TheOtherLazyOperations()
        {
            int[] items = { 1, 2, 2, 3, 1 };
            CollectionAssert.AreEqual(new[] { 2, 4, 4, 6, 2 }, CommonUtil.ToList(CommonUtil.Select(items, x => x * 2)));
            CollectionAssert.AreEqual(new[] { "2", "2" }, CommonUtil.ToList(CommonUtil.SelectWhere(items, x => x == 2, x => x.ToString())));
            CollectionAssert.AreEqual(new[] { 1, 1, 2, 2 }, CommonUtil.ToList(CommonUtil.SelectMany(new[] { 1, 2 }, x => new[] { x, x })));
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, CommonUtil.ToList(CommonUtil.Distinct(items)));
            CollectionAssert.AreEqual(new[] { null, "a" }, CommonUtil.ToList(CommonUtil.Distinct(new[] { null, "a", null })));
            CollectionAssert.AreEqual(new[] { 1, 2, 2 }, CommonUtil.ToList(CommonUtil.TakeWhile(items, x => x < 3)));
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, CommonUtil.ToList(CommonUtil.Concat(new[] { 1 }, new[] { 2, 3 })));
        }

        [Test]
        public void CastConvertsValuesAndRefusesWhatDoesNotFit()
        {
            CollectionAssert.AreEqual(new[] { 1f, 2.5f }, CommonUtil.ToList(CommonUtil.Cast<float>(new ArrayList { 1, 2.5 })));
            CollectionAssert.AreEqual(new[] { "a", null }, CommonUtil.ToList(CommonUtil.Cast<string>(new ArrayList { "a", null })));
            Assert.Throws<InvalidCastException>(() => CommonUtil.ToList(CommonUtil.Cast<int>(new ArrayList { "x" })));
            Assert.Throws<InvalidCastException>(() => CommonUtil.ToList(CommonUtil.Cast<int>(new ArrayList { null })));
            Assert.Throws<InvalidCastException>(() => CommonUtil.ToList(CommonUtil.Cast<Vector3>(new ArrayList { 1 })));
        }
    }
}
