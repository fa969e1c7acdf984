using System;
using System.Reflection;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // What of the material flash needs no engine: the pulse's shape, the
    // strength and tint it gives, the glow's rest through each negative half
    // of its sine, and the behaviour's stored fields.
    [TestFixture]
    public class MaterialFlashTests
    {
        [TestCase(0f, 0f)]
        [TestCase(0.5f, 1f)]
        [TestCase(1f, 0f)]
        [TestCase(0.25f, 0.70710678f)]
        public void APulseRisesToOneAtItsMiddleAndFallsBack(float progress, float s)
        {
            Assert.AreEqual(s, MaterialFlash.Pulse(progress), 1e-6f);
        }

        // The strength is 8 at the ends of a pulse, 1 at its middle, and
        // rests at 8 for any s below 0 (the interpolation clamps).
        [TestCase(0f, 8f)]
        [TestCase(1f, 1f)]
        [TestCase(0.5f, 4.5f)]
        [TestCase(-0.3f, 8f)]
        [TestCase(-1f, 8f)]
        [TestCase(1.5f, 1f)]
        public void TheStrengthGoesFromEightToOne(float s, float strength)
        {
            Assert.AreEqual(strength, MaterialFlash.Strength(s), 1e-6f);
        }

        // The damage flash's tint at the middle of its pulse (0.15 s of 0.3 s).
        [Test]
        public void HalfWayThroughADamageFlashTheStrengthIsOneAndTheAlphaSevenTenths()
        {
            float s = MaterialFlash.Pulse(0.15f / MaterialFlash.PulseSeconds);
            Color tint = MaterialFlash.Tint(new Color(1f, 0.2f, 0.1f, 0f), 0f, MaterialFlash.FlashAlpha, s);
            Assert.AreEqual(1f, MaterialFlash.Strength(s), 1e-5f);
            Assert.AreEqual(0.7f, tint.a, 1e-5f);
        }

        // Only the alpha moves; red, green and blue stay whatever alpha the colour had.
        [TestCase(0f, 0f, 0.7f, 0f)]
        [TestCase(1f, 0f, 0.7f, 0.7f)]
        [TestCase(0.5f, 0f, 1f, 0.5f)]
        [TestCase(-1f, 0.3f, 1f, 0.3f)]
        [TestCase(1f, 0.3f, 1f, 1f)]
        public void TheTintKeepsItsColourAndMovesItsAlpha(float s, float from, float to, float alpha)
        {
            Color current = new Color(0.9f, 0.6f, 0.2f, 0.45f);
            Color tint = MaterialFlash.Tint(current, from, to, s);
            Assert.AreEqual(new[] { 0.9f, 0.6f, 0.2f }, new[] { tint.r, tint.g, tint.b });
            Assert.AreEqual(alpha, tint.a, 1e-6f);
        }

        // The glow's sine over one period of 2π ÷ 5 s: strength 8 and alpha
        // 0.3 throughout its negative half, below 8 throughout its positive one.
        [Test]
        public void TheGlowRestsThroughEachNegativeHalfOfItsPeriod()
        {
            float period = 2f * (float)Math.PI / MaterialFlash.GlowRate;
            Assert.AreEqual(1.2566f, period, 1e-4f);
            for (int step = 1; step < 100; ++step)
            {
                if (step == 50)
                    continue;
                float t = period * step / 100f;
                float s = Mathf.Sin(t * MaterialFlash.GlowRate);
                float strength = MaterialFlash.Strength(s);
                float alpha = MaterialFlash.Tint(Color.white, MaterialFlash.GlowRestAlpha, MaterialFlash.GlowPeakAlpha, s).a;
                if (step > 50)
                {
                    Assert.AreEqual(8f, strength, "strength at " + t);
                    Assert.AreEqual(0.3f, alpha, 1e-6f, "alpha at " + t);
                }
                else
                {
                    Assert.Less(strength, 8f, "strength at " + t);
                    Assert.Greater(alpha, 0.3f, "alpha at " + t);
                }
            }
        }

        [Test]
        public void AFreshFlashHasEmptyListsAndNoGlow()
        {
            MaterialFlash flash = PlainBehaviour.Make<MaterialFlash>();
            Assert.AreEqual(0, flash.flashMaterials.Count);
            Assert.AreEqual(0, flash.glowMaterials.Count);
            Assert.AreEqual(0, flash.baseMaterials.Count);
            Assert.IsFalse(flash.glowing);
        }

        // The stored fields in the order of the scene data, then the copies it keeps.
        [TestCase(typeof(MaterialFlash), "flashMaterials glowMaterials baseMaterials flashRenderer glowing madeCopies")]
        [TestCase(typeof(RageAura), "auraAnimation firstRenderer secondRenderer auraRenderer auraMaterial relay " +
                                    "firstAlpha secondAlpha fadeInTime fadeOutTime active fading")]
        public void BehaviourFieldsComeInTheirStoredOrder(Type type, string names)
        {
            FieldInfo[] fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                                BindingFlags.DeclaredOnly);
            Assert.AreEqual(names, string.Join(" ", Array.ConvertAll(fields, f => f.Name)));
        }

        [Test]
        public void AFreshAuraIsNeitherActiveNorFadingAndHasNoRelay()
        {
            RageAura aura = PlainBehaviour.Make<RageAura>();
            Assert.IsFalse(aura.active);
            Assert.IsFalse(aura.fading);
            Assert.IsTrue((object)aura.relay == null);
            Assert.AreEqual(0.5f, RageAura.AuraAlpha);
        }
    }
}
