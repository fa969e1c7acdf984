using GameTests.Foundation;
using NUnit.Framework;

namespace GameTests.Presentation
{
    // The frame-rate counter's arithmetic: its fixed-point text, the ring
    // average and the run summary; the player's tests run its sampling, its
    // GUI pass and the benchmark loop.
    [TestFixture]
    public class FpsCounterTests
    {
        [TestCase(12.34f, 1, "12.3", TestName = "12.34 keeps 12.3: the digits are cut, not rounded")]
        [TestCase(0.5f, 1, "0.5", TestName = "0.5 gets its leading zero")]
        [TestCase(0.04f, 1, "0.0", TestName = "0.04 pads its one digit and gets the leading zero")]
        [TestCase(-7.99f, 1, "-7.9", TestName = "-7.99 cuts toward zero and gets the minus")]
        [TestCase(-0.04f, 1, "-0.0", TestName = "-0.04 keeps its minus over a zero")]
        [TestCase(0f, 1, "0.0", TestName = "0 with one decimal")]
        [TestCase(9f, 1, "9.0", TestName = "9 with one decimal")]
        [TestCase(0.05f, 2, "0.05", TestName = "two decimals pad with zeros on the left")]
        [TestCase(123.456f, 2, "123.45", TestName = "two decimals cut the third")]
        [TestCase(10000f, 1, "10000.0", TestName = "an uncapped frame rate")]
        [TestCase(float.PositiveInfinity, 1, "Infinity", TestName = "infinity answers the class library's text")]
        [TestCase(float.NegativeInfinity, 1, "-Infinity", TestName = "minus infinity answers the class library's text")]
        [TestCase(float.NaN, 1, "NaN", TestName = "a non-number answers the class library's text")]
        public void FormatFixed(float value, int decimals, string expected)
        {
            Assert.AreEqual(expected, FpsCounter.FormatFixed(value, decimals));
        }

        static FpsCounter StartedCounter()
        {
            FpsCounter counter = PlainBehaviour.Make<FpsCounter>();
            Assert.AreEqual(10, counter.ringSize, "the default ring size");
            counter.CreateRing();
            return counter;
        }

        [Test]
        public void ThreeSamplesOfThirtyAverageNineOverTheUnwrittenRing()
        {
            FpsCounter counter = StartedCounter();
            for (int i = 0; i < 3; ++i)
                counter.AddSample(30f);
            Assert.AreEqual(9f, counter.Average());
            Assert.AreEqual("9.0", counter.AverageText());
        }

        [Test]
        public void TheRingKeepsTheLastTenSamplesAndTheListKeepsThemAll()
        {
            FpsCounter counter = StartedCounter();
            for (int i = 1; i <= 13; ++i)
                counter.AddSample(i);
            // 4 .. 13: the first three were overwritten.
            Assert.AreEqual(8.5f, counter.Average());
            Assert.AreEqual(3, counter.ringIndex);
            Assert.AreEqual(13, counter.samples.Count);
        }

        [Test]
        public void TheAverageTextFollowsEachNewSample()
        {
            FpsCounter counter = StartedCounter();
            counter.AddSample(50f);
            Assert.AreEqual("5.0", counter.AverageText());
            Assert.AreSame(counter.AverageText(), counter.AverageText(), "made once per sample, not per GUI event");
            counter.AddSample(50f);
            Assert.AreEqual("10.0", counter.AverageText());
        }

        [Test]
        public void TheSummaryTakesTheMinimumMaximumAndMeanOfEverySample()
        {
            FpsCounter counter = StartedCounter();
            foreach (float sample in new[] { 40f, 60f, 20f, 80f, 50f })
                counter.AddSample(sample);
            FpsData summary = counter.GetSummary();
            Assert.AreEqual(50f, summary.average);
            Assert.AreEqual(20f, summary.minimum);
            Assert.AreEqual(80f, summary.maximum);
        }

        [Test]
        public void TheSummarySumsInDoublePrecision()
        {
            // In single precision 2^24 + 1 is 2^24: the ones would be lost.
            FpsCounter counter = StartedCounter();
            counter.AddSample(16777216f);
            for (int i = 0; i < 4; ++i)
                counter.AddSample(1f);
            Assert.AreEqual((16777216.0 + 4.0) / 5.0, counter.GetSummary().average, 1e-3);
        }

        [Test]
        public void AnEmptySummaryHasNoAverageAndItsLimitsAtTheirStarts()
        {
            FpsData summary = StartedCounter().GetSummary();
            Assert.IsTrue(float.IsNaN(summary.average));
            Assert.AreEqual(float.MaxValue, summary.minimum);
            Assert.AreEqual(0f, summary.maximum);
            Assert.AreEqual("NaN", FpsCounter.FormatFixed(summary.average, 1));
        }
    }
}
