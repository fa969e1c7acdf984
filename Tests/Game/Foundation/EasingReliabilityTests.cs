using System;
using NUnit.Framework;

namespace GameTests.Foundation
{
    // Every preset at random x from a fixed seed (uniform in and around
    // 0..1, and any float bit pattern, which reaches huge, tiny and
    // non-numbers), and at NaN and the infinities: never an exception, and a
    // finite x always answers in [0, 1].
    [TestFixture]
    public class EasingReliabilityTests
    {
        const int Seed = 9501;
        const int Draws = 200000;

        static void Check(Easing easing, float x)
        {
            float y = easing.Evaluate(x);
            if (!float.IsNaN(x) && !float.IsInfinity(x) && !(y >= 0f && y <= 1f))
                Assert.Fail("x = " + x.ToString("R") + " answers " + y.ToString("R"));
        }

        [Test]
        public void RandomNaNAndInfiniteInputs()
        {
            Easing[] presets = { Easing.EaseIn, Easing.EaseOut, Easing.EaseInOut, Easing.EaseInOutGentle };
            Random random = new Random(Seed);
            byte[] bits = new byte[4];
            int nonNumbers = 0;
            for (int i = 0; i < Draws; ++i)
            {
                float x;
                if (i % 2 == 0)
                    x = (float)(random.NextDouble() * 3.0 - 1.0);
                else
                {
                    random.NextBytes(bits);
                    x = BitConverter.ToSingle(bits, 0);
                }
                if (float.IsNaN(x))
                    ++nonNumbers;
                Check(presets[i % presets.Length], x);
            }
            foreach (Easing easing in presets)
                foreach (float x in new[] { float.NaN, float.PositiveInfinity, float.NegativeInfinity, float.Epsilon,
                                            -float.Epsilon, float.MaxValue, float.MinValue, 1f - 1e-7f, 1e-30f })
                    Check(easing, x);
            Assert.Greater(nonNumbers, 0, "the draws reached no NaN");
        }
    }
}
