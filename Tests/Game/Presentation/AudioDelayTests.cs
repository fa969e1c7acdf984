using NUnit.Framework;

namespace GameTests.Presentation
{
    // The audio player's delay in the kit's samples: whole samples per
    // channel of 44100 a second, times the channels, times the seconds.
    [TestFixture]
    public class AudioDelayTests
    {
        [TestCase(2, 0.5f, 22050UL)]
        [TestCase(1, 0.5f, 22050UL)]
        // 44100 ÷ 11 is 4009 whole: one sample short of a second.
        [TestCase(11, 1f, 44099UL)]
        [TestCase(6, 1f, 44100UL)]
        // A channel count below 1 counts as 1, where the quotient would divide by zero.
        [TestCase(0, 0.5f, 22050UL)]
        [TestCase(-3, 1f, 44100UL)]
        // Truncated, not rounded.
        [TestCase(1, 0.0000226f, 0UL)]
        [TestCase(2, 0f, 0UL)]
        public void TheDelayCountsWholeSamplesPerChannel(int channels, float seconds, ulong expected)
        {
            Assert.AreEqual(expected, AudioPlayer.DelaySamples(channels, seconds));
        }

        [Test]
        public void DelaysOutsideTheCountsRangeAreHeldToIt()
        {
            Assert.AreEqual(0UL, AudioPlayer.DelaySamples(2, -0.5f));
            Assert.AreEqual(0UL, AudioPlayer.DelaySamples(2, float.NaN));
            Assert.AreEqual(0UL, AudioPlayer.DelaySamples(2, float.NegativeInfinity));
            Assert.AreEqual(ulong.MaxValue, AudioPlayer.DelaySamples(2, float.PositiveInfinity));
            Assert.AreEqual(ulong.MaxValue, AudioPlayer.DelaySamples(1, 1e20f));
        }
    }
}
