using System;
using System.Collections;
using System.Reflection;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // What of the attack input and the torso aim needs no engine: the press
    // timing at 0.02 s frames, the signed angle, the aim clips' weights and
    // the weight blend stepped by hand on a fake game clock.
    [TestFixture]
    public class AttackInputTests
    {
        const float Frame = 0.02f;
        float now;

        [SetUp]
        public void InstallClock()
        {
            now = 10f;
            GameClock.gameTime = () => now;
        }

        [TearDown]
        public void Restore()
        {
            GameClock.Restore();
        }

        // The clock summed frame by frame, as the engine's is.
        static float After(float start, int frames)
        {
            float t = start;
            for (int i = 0; i < frames; ++i)
                t += Frame;
            return t;
        }

        [TestCase(1, true)]
        [TestCase(24, true)]
        [TestCase(26, false)]
        [TestCase(100, false)]
        public void APressIsShortBelowHalfASecond(int frames, bool isShort)
        {
            foreach (float start in new[] { 0f, 3.14f, 97.5f })
                Assert.AreEqual(isShort, AttackInput.IsShortPress(start, After(start, frames)), "from " + start);
        }

        [Test]
        public void APressOfExactlyHalfASecondIsNotShort()
        {
            Assert.IsFalse(AttackInput.IsShortPress(2f, 2.5f));
        }

        // The body at (1, 5, 2) facing +z, its right +x; heights never count.
        [TestCase(30f, 30f)]
        [TestCase(-30f, -30f)]
        [TestCase(90f, 90f)]
        [TestCase(-90f, -90f)]
        [TestCase(150f, 150f)]
        [TestCase(-150f, -150f)]
        public void TheSignedAngleIsPositiveToTheRight(float bearing, float expected)
        {
            Vector3 origin = new Vector3(1f, 5f, 2f);
            float radians = bearing * (float)Math.PI / 180f;
            Vector3 point = origin + new Vector3(Mathf.Sin(radians) * 10f, -7f, Mathf.Cos(radians) * 10f);
            float angle = AttackInput.SignedAngle(origin, new Vector3(0f, 0.3f, 1f), Vector3.right, point);
            Assert.AreEqual(expected, angle, 0.05f);
        }

        [Test]
        public void StraightAheadIsPlusZero()
        {
            float angle = AttackInput.SignedAngle(Vector3.zero, Vector3.forward, Vector3.right, new Vector3(0f, 3f, 8f));
            Assert.AreEqual(0f, angle);
            Assert.IsTrue(float.IsPositiveInfinity(1f / angle), "the sign of 0 counts as +1");
        }

        [TestCase(45f, 1f, 0.5f, 0f, 0.5f)]
        [TestCase(-120f, 1f, 0f, 1f, 0f)]
        [TestCase(0f, 1f, 0f, 0f, 1f)]
        [TestCase(90f, 0.4f, 0.4f, 0f, 0f)]
        [TestCase(-45f, 0.5f, 0f, 0.25f, 0.25f)]
        [TestCase(30f, 0f, 0f, 0f, 0f)]
        public void TheAimClipsWeighTheAngle(float angle, float weight, float right, float left, float centre)
        {
            float r, l, c;
            TorsoAim.AimWeights(angle, weight, out r, out l, out c);
            Assert.AreEqual(new[] { right, left, centre }, new[] { r, l, c });
        }

        [Test]
        public void TheThreeWeightsAlwaysAddUpToTheAimWeight()
        {
            for (float angle = -200f; angle <= 200f; angle += 7.5f)
                foreach (float weight in new[] { 0f, 0.3f, 1f })
                {
                    float r, l, c;
                    TorsoAim.AimWeights(angle, weight, out r, out l, out c);
                    Assert.AreEqual(weight, r + l + c, 1e-6f, "angle " + angle);
                    Assert.IsTrue(r == 0f || l == 0f, "one side at most");
                }
        }

        // Steps a weight blend one frame at a time; returns the frames it ran.
        int RunBlend(TorsoAim torso, float target, float fade, int limit = 1000)
        {
            IEnumerator blend = torso.WeightBlendRoutine(new Vector2(target, fade));
            int frames = 0;
            while (blend.MoveNext())
            {
                Assert.Less(frames, limit, "the blend ends");
                now += Frame;
                ++frames;
            }
            return frames;
        }

        [Test]
        public void AHalfChangeTakesHalfTheFade()
        {
            TorsoAim torso = PlainBehaviour.Make<TorsoAim>();
            torso.aimWeight = 0.5f;
            float start = now;
            int frames = RunBlend(torso, 1f, 0.2f);
            Assert.AreEqual(1f, torso.aimWeight, "exactly the target");
            Assert.That(frames, Is.InRange(5, 6), "0.1 s of 0.02 s frames");
            Assert.AreEqual(0.1f, now - start, Frame + 1e-4f);
        }

        [Test]
        public void ABlendTowardTheCurrentWeightSetsItAtOnce()
        {
            TorsoAim torso = PlainBehaviour.Make<TorsoAim>();
            torso.aimWeight = 0.7f;
            Assert.AreEqual(0, RunBlend(torso, 0.7f, 0.3f));
            Assert.AreEqual(0.7f, torso.aimWeight);
        }

        [Test]
        public void ABlendRisesLinearlyAndANewOneStartsFromTheWeightReached()
        {
            TorsoAim torso = PlainBehaviour.Make<TorsoAim>();
            IEnumerator blendIn = torso.WeightBlendRoutine(new Vector2(1f, 0.2f));
            Assert.IsTrue(blendIn.MoveNext());
            for (int i = 1; i <= 4; ++i)
            {
                now += Frame;
                Assert.IsTrue(blendIn.MoveNext());
                Assert.AreEqual(0.1f * i, torso.aimWeight, 1e-4f);
            }
            // The blend-out replaces it: from 0.4 toward 0 over 0.4 x 0.3 s.
            float start = now;
            int frames = RunBlend(torso, 0f, 0.3f);
            Assert.AreEqual(0f, torso.aimWeight);
            Assert.AreEqual(0.12f, now - start, Frame + 1e-4f);
            Assert.That(frames, Is.InRange(6, 7));
        }

        [Test]
        public void AFreshSequenceAndTorsoAreIdle()
        {
            AttackInput input = PlainBehaviour.Make<AttackInput>();
            Assert.IsFalse(input.Locked);
            Assert.AreEqual(0f, input.pressTime);
            TorsoAim torso = PlainBehaviour.Make<TorsoAim>();
            Assert.AreEqual(new[] { 0f, 0f }, new[] { torso.aimWeight, torso.aimAngle });
            Assert.IsNotNull(torso.restClips);
            Assert.AreSame(torso.aimClips, torso.AimClips);
            GiantSwing swing = PlainBehaviour.Make<GiantSwing>();
            Assert.IsFalse(swing.IsBusy);
            Assert.IsNotNull(PlainBehaviour.Make<TargetZone>().inside);
        }

        [Test]
        public void EndSwingClearsTheBusyFlag()
        {
            GiantSwing swing = PlainBehaviour.Make<GiantSwing>();
            swing.IsBusy = true;
            swing.EndSwing();
            Assert.IsFalse(swing.busy);
            swing.EndSwing();
            Assert.IsFalse(swing.busy);
        }

        // Each behaviour's own fields, as scenes store them.
        [TestCase(typeof(AttackInput), "body selector torso combat swing target pressTime locked")]
        [TestCase(typeof(TorsoAim), "torsoAnimation restClips aimClips aimWeight aimAngle blendsStarted blendEnded")]
        [TestCase(typeof(TorsoClipSet), "right left centre")]
        [TestCase(typeof(GiantSwing), "swingAnimation marker reverseZone forwardZone forwardCollider reverseCollider " +
                                      "activeCollider currentZone forwardClip reverseClip")]
        [TestCase(typeof(TargetZone), "cachedTransform box inside")]
        public void FieldsComeInTheirStoredOrder(Type type, string names)
        {
            FieldInfo[] fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                                BindingFlags.DeclaredOnly);
            Assert.AreEqual(names, string.Join(" ", Array.ConvertAll(fields, f => f.Name)));
        }
    }
}
