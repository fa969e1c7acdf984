using System.Collections;
using System.Collections.Generic;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Presentation
{
    // The rig's pure parts on plain mono: the weight budget of its layers,
    // their order, the easing modes, and the shake's coroutine stepped by
    // hand on a fake real-time clock, a frame of 0.02 s at a time.
    [TestFixture]
    public class CameraRigMathTests
    {
        [TearDown]
        public void RestoreTheEngine()
        {
            GameClock.Restore();
        }

        // weight, claimed by the layers above, share
        [TestCase(1f, 0f, 1f)]
        [TestCase(0.5f, 0f, 0.5f)]
        [TestCase(1f, 1f, 0f)]
        [TestCase(0.7f, 0.5f, 0.5f)]
        [TestCase(0.3f, 0.5f, 0.3f)]
        [TestCase(2f, 0f, 1f)]
        [TestCase(-0.5f, 0f, 0f)]
        [TestCase(0f, 0.2f, 0f)]
        public void ALayerClaimsItsWeightCappedAtWhatIsLeftOfOne(float weight, float claimed, float share)
        {
            Assert.AreEqual(share, CameraRig.ShareOf(weight, claimed), 1e-6f);
        }

        [Test]
        public void LayersSortByIdHighestFirst()
        {
            List<CameraLayer> layers = new List<CameraLayer>
            {
                new CameraLayer(null, 0), new CameraLayer(null, 3), new CameraLayer(null, 1),
            };
            layers.Sort(CameraRig.CompareLayers);
            Assert.AreEqual(new[] { 3, 1, 0 }, layers.ConvertAll(layer => layer.id).ToArray());
            Assert.AreEqual(0, CameraRig.CompareLayers(layers[0], new CameraLayer(null, 3)));
        }

        [TestCase(0, 0.5f, 0.5f)]
        [TestCase(2, 0.5f, 0.8314f)]
        [TestCase(1, 0.5f, 0.2423f)]
        [TestCase(5, 0.3f, 0.3f)]
        [TestCase(-1, 0.3f, 0.3f)]
        public void EasingModesOneToFourArePresetsAndTheRestLinear(int mode, float progress, float eased)
        {
            Assert.AreEqual(eased, CameraEasing.Ease(mode, progress), 1e-4f);
        }

        [Test]
        public void ADefaultShakeMakesFivePeriodsDownFirstDecayingToNothingInFourTenths()
        {
            FakeClock clock = new FakeClock(0f, 10f);
            ShakeEffect shake = PlainBehaviour.Make<ShakeEffect>();
            Assert.AreEqual(5, shake.count);
            IEnumerator routine = shake.ShakeRoutine(1f, shake.count, ShakeEffect.DefaultDuration);
            List<float> displacements = new List<float>();
            while (routine.MoveNext())
            {
                displacements.Add(shake.Displacement);
                clock.real += 0.02f;
            }
            Assert.AreEqual(20, displacements.Count, "0.4 s of frames of 0.02 s");
            Assert.AreEqual(-0.7f, displacements[0], 1e-6f, "down first, at full amplitude");
            for (int frame = 0; frame < displacements.Count; ++frame)
            {
                float progress = frame * 0.02f / 0.4f;
                float expected = (frame % 4 < 2 ? -0.7f : 0.7f) * (1f - progress);
                Assert.AreEqual(expected, displacements[frame], 1e-4f, "frame " + frame);
            }
            Assert.AreEqual(0f, shake.Displacement, "nothing after the shake");
        }

        [Test]
        public void AShakeRunsOnRealTimeWhileTheGameClockStands()
        {
            FakeClock clock = new FakeClock(5f, 10f);
            ShakeEffect shake = PlainBehaviour.Make<ShakeEffect>();
            IEnumerator routine = shake.ShakeRoutine(2f, 3, 0.3f);
            int frames = 0;
            while (routine.MoveNext())
            {
                Assert.LessOrEqual(Mathf.Abs(shake.Displacement), 1.4f + 1e-6f);
                clock.real += 0.01f;
                ++frames;
            }
            Assert.AreEqual(30, frames);
            Assert.AreEqual(0f, shake.Displacement);
        }

        [Test]
        public void TheShakeAddsItsDisplacementAlongTheUpItIsGiven()
        {
            ShakeEffect shake = PlainBehaviour.Make<ShakeEffect>();
            shake.displacement = -0.5f;
            Vector3 offset = new Vector3(1f, 0f, 0f);
            shake.Apply(ref offset, Vector3.forward, new Vector3(0f, 0f, 2f));
            Assert.AreEqual(new Vector3(1f, 0f, -1f), offset);
        }
    }
}
