using System;
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;

namespace GameTests.Foundation
{
    // Random sequences (empty, with nulls, with repeats) through every
    // sequence operation: the only errors are those the library documents,
    // each exactly where it applies.
    [TestFixture]
    public class CommonUtilReliabilityTests
    {
        const int Rounds = 400;
        static readonly string[] Pool = { "a", "b", "c", null, "dd" };

        [TearDown]
        public void ForgetTheGenerator()
        {
            CommonUtil.shared = null;
        }

        static List<string> RandomSequence(Random random)
        {
            List<string> items = new List<string>();
            int length = random.Next(0, 7);
            for (int i = 0; i < length; i++)
                items.Add(Pool[random.Next(Pool.Length)]);
            return items;
        }

        static int Length(string s) { return s == null ? 0 : s.Length; }

        static void Expect<E>(bool expected, Action action, string what) where E : Exception
        {
            if (expected)
                Assert.Throws<E>(() => action(), what);
            else
                Assert.DoesNotThrow(() => action(), what);
        }

        [Test]
        public void OnlyTheDocumentedErrors()
        {
            Random random = new Random(1234);
            CommonUtil.shared = new Random(99);
            for (int round = 0; round < Rounds; round++)
            {
                List<string> s = RandomSequence(random);
                List<string> other = RandomSequence(random);
                string item = Pool[random.Next(Pool.Length)];
                int index = random.Next(-2, 9);
                string what = "round " + round + ": [" + string.Join(",", s.ConvertAll(x => x ?? "null").ToArray()) + "]";
                bool empty = s.Count == 0;
                bool hasNull = s.Contains(null);
                HashSet<int> lengths = new HashSet<int>();
                bool repeatedKey = false;
                foreach (string x in s)
                    repeatedKey |= !lengths.Add(Length(x));

                Assert.DoesNotThrow(() =>
                {
                    CommonUtil.Count(s);
                    CommonUtil.Any(s);
                    CommonUtil.Any(s, x => x == item);
                    CommonUtil.All(s, x => x != null);
                    CommonUtil.AtLeast(s, index);
                    CommonUtil.AtLeast(s, index, x => x == item);
                    CommonUtil.Contains(s, item);
                    CommonUtil.FirstOrDefault(s);
                    CommonUtil.Sum(s, x => Length(x));
                    CommonUtil.Sum(s, x => (float)Length(x));
                    CommonUtil.Average(CommonUtil.Select(s, x => Length(x)));
                    CommonUtil.ForEach(s, x => {});
                    CommonUtil.ToArray(s);
                    CommonUtil.ToList(s);
                    CommonUtil.Min(s);
                    CommonUtil.MinBy(s, x => Length(x));
                    CommonUtil.UniqueMin(s);
                    CommonUtil.UniqueMinBy(s, x => Length(x));
                    CommonUtil.RandomElement(s);
                    CommonUtil.WeightedRandom(s, x => Length(x));
                    CommonUtil.ToList(CommonUtil.Where(s, x => x != null));
                    CommonUtil.ToList(CommonUtil.SelectWhere(s, x => x != null, x => x.Length));
                    CommonUtil.ToList(CommonUtil.SelectMany(s, x => other));
                    CommonUtil.ToList(CommonUtil.Distinct(s));
                    CommonUtil.ToList(CommonUtil.Take(s, index));
                    CommonUtil.ToList(CommonUtil.TakeWhile(s, x => x != null));
                    CommonUtil.ToList(CommonUtil.Concat(s, other));
                    CommonUtil.ToList(CommonUtil.Cast<string>(s));
                    CommonUtil.ToList(CommonUtil.AllMin(s));
                    CommonUtil.ToList(CommonUtil.AllMinBy(s, x => Length(x)));
                }, what);

                Expect<InvalidOperationException>(empty, () => CommonUtil.First(s), what + " First");
                Expect<InvalidOperationException>(empty, () => CommonUtil.Last(s), what + " Last");
                Expect<ArgumentException>(!s.Contains(item), () => CommonUtil.IndexOf(s, item), what + " IndexOf");
                Expect<ArgumentOutOfRangeException>(index < 0 || index >= s.Count, () => CommonUtil.ElementAt(s, index), what + " ElementAt");
                Expect<ArgumentException>(repeatedKey, () => CommonUtil.ToDictionary(s, x => Length(x)), what + " ToDictionary");
                Expect<ArgumentNullException>(hasNull, () => CommonUtil.ToList(CommonUtil.Mode(s)), what + " Mode");
                if (!empty)
                {
                    int bound = random.Next(0, s.Count);
                    Assert.DoesNotThrow(() => CommonUtil.RandomElement(s, bound), what + " RandomElement");
                }
            }
        }
    }
}
