using NUnit.Framework;

namespace GameTests.Interface
{
    // Snapping to a multiple of the step: the nearest one for values of 0 and
    // up (half a step going up), the one towards zero for negative values.
    [TestFixture]
    public class SnapUtilTests
    {
        [TestCase(7f, 5f, 5f)]
        [TestCase(8f, 5f, 10f)]
        [TestCase(7.5f, 5f, 10f)]
        [TestCase(-7f, 5f, -5f)]
        [TestCase(-8f, 5f, -5f)]
        [TestCase(10f, 5f, 10f)]
        [TestCase(0f, 5f, 0f)]
        [TestCase(0.3f, 0.25f, 0.25f)]
        public void SnapsToAMultipleOfTheStep(float value, float step, float expected)
        {
            Assert.AreEqual(expected, SnapUtil.Snap(value, step), 1e-5f);
        }
    }
}
