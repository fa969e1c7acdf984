using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Presentation
{
    // The scroll arithmetic of the material animator; the player's test
    // reads the matrices it writes through a shader.
    [TestFixture]
    public class MaterialScrollerTests
    {
        [Test]
        public void AtTwentySecondsTheOffsetIsTheWrappedSpeed()
        {
            Vector4 offset = MaterialScroller.Offset(new Vector4(1f, 0f, 0.5f, 0f), 1f, 20f);
            Assert.AreEqual(new Vector4(0f, 0f, 0.5f, 0f), offset);
        }

        [Test]
        public void NegativeSpeedsWrapIntoTheUnitRange()
        {
            Vector4 offset = MaterialScroller.Offset(new Vector4(-0.25f, 3f, 0f, 1.5f), 2f, 10f);
            Assert.AreEqual(0.75f, offset.x, 1e-6f);
            Assert.AreEqual(0f, offset.y, 1e-6f);
            Assert.AreEqual(0.5f, offset.w, 1e-6f);
        }

        [Test]
        public void AScaleOfZeroGivesInfiniteMatrixScales()
        {
            Vector3 scale = MaterialScroller.MatrixScale(0f);
            Assert.IsTrue(float.IsPositiveInfinity(scale.x) && float.IsPositiveInfinity(scale.y));
            Assert.AreEqual(1f, scale.z);
        }
    }
}
