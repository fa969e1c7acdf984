using System;
using System.Reflection;
using GameTests.Foundation;
using NUnit.Framework;

namespace GameTests.Play
{
    // What of the giant's combat needs no engine: the clip chosen for a side
    // code in each weapon mode, the side clip's weight by angle, and the
    // order of the busy flag's accessors.
    [TestFixture]
    public class GiantCombatTests
    {
        static GiantCombat MakeCombat()
        {
            GiantCombat combat = PlainBehaviour.Make<GiantCombat>();
            combat.unarmedClips = new AttackClipSet { rightSide = "uRS", rightFront = "uRF", leftSide = "uLS", leftFront = "uLF" };
            combat.armedClips = new AttackClipSet { rightSide = "aRS", rightFront = "aRF", leftSide = "aLS", leftFront = "aLF" };
            combat.grabClips = new GrabClipSet { right = "gR", left = "gL", front = "gF" };
            return combat;
        }

        [TestCase(GiantCombat.WeaponMode.Unarmed, 1, "uLS", "uLF")]
        [TestCase(GiantCombat.WeaponMode.Unarmed, 2, "uRS", "uRF")]
        [TestCase(GiantCombat.WeaponMode.Armed, 1, "aLS", "aLF")]
        [TestCase(GiantCombat.WeaponMode.Armed, 2, "aRS", "aRF")]
        // Every mode but Armed swings without the weapon.
        [TestCase((GiantCombat.WeaponMode)2, 2, "uRS", "uRF")]
        [TestCase(GiantCombat.WeaponMode.Unarmed, 0, "", "")]
        [TestCase(GiantCombat.WeaponMode.Armed, 3, "", "")]
        [TestCase(GiantCombat.WeaponMode.Armed, -1, "", "")]
        public void SwingClipsBySideAndMode(GiantCombat.WeaponMode mode, int side, string sideClip, string frontClip)
        {
            GiantCombat combat = MakeCombat();
            combat.weaponMode = mode;
            Assert.AreEqual(sideClip, combat.SideClip(side));
            Assert.AreEqual(frontClip, combat.FrontClip(side));
        }

        [TestCase(0, "gF")]
        [TestCase(1, "gL")]
        [TestCase(2, "gR")]
        [TestCase(3, "")]
        [TestCase(-1, "")]
        public void GrabClipsBySideWhateverTheMode(int side, string clip)
        {
            GiantCombat combat = MakeCombat();
            foreach (GiantCombat.WeaponMode mode in new[] { GiantCombat.WeaponMode.Unarmed, GiantCombat.WeaponMode.Armed })
            {
                combat.weaponMode = mode;
                Assert.AreEqual(clip, combat.GrabClip(side));
            }
        }

        [TestCase(0f, 0f)]
        [TestCase(45f, 0.5f)]
        [TestCase(90f, 1f)]
        [TestCase(135f, 1f)]
        [TestCase(180f, 1f)]
        public void TheSideClipWeighsTheAngleOverNinetyDegrees(float angle, float weight)
        {
            Assert.AreEqual(weight, GiantCombat.AngleWeight(angle), 1e-6f);
        }

        [Test]
        public void AFreshCombatIsUnarmedUnusedIdleAndHoldsTheWeaponHoldClip()
        {
            GiantCombat combat = PlainBehaviour.Make<GiantCombat>();
            Assert.AreEqual(GiantCombat.WeaponMode.Unarmed, combat.weaponMode);
            Assert.AreEqual(0, combat.weaponUses);
            Assert.IsFalse(combat.IsBusy);
            Assert.AreEqual(GameConstants.Clips.WeaponHold, combat.weaponHoldClip);
            Assert.IsNotNull(combat.unarmedClips);
            Assert.IsNotNull(combat.armedClips);
            Assert.IsNotNull(combat.grabClips);
        }

        // Each behaviour's own fields, as scenes store them.
        [TestCase(typeof(GiantAction), "selector target busy")]
        [TestCase(typeof(GiantCombat), "body giantAnimation arc weaponHoldClip unarmedClips armedClips grabClips " +
                                       "weaponRenderer sweeper weaponSounds hand weaponMode weaponUses")]
        [TestCase(typeof(GiantCombatArc), "aim mover combat cachedTransform arcAngle reachUnarmed reachArmed " +
                                          "aimDirection currentSide")]
        [TestCase(typeof(GiantSweeper), "hitBox cachedTransform pivot duration")]
        [TestCase(typeof(ArcGizmo), "halfAngle length cachedTransform")]
        [TestCase(typeof(WeaponPickup), "mode")]
        public void BehaviourFieldsComeInTheirStoredOrder(Type type, string names)
        {
            FieldInfo[] fields = type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                                BindingFlags.DeclaredOnly);
            Assert.AreEqual(names, string.Join(" ", Array.ConvertAll(fields, f => f.Name)));
        }

        [Test]
        public void TheDefaultsOfTheArcTheSweeperAndTheGizmo()
        {
            GiantCombatArc arc = PlainBehaviour.Make<GiantCombatArc>();
            Assert.AreEqual(new[] { 45f, 9.5f, 15f }, new[] { arc.arcAngle, arc.reachUnarmed, arc.reachArmed });
            Assert.AreEqual(0, arc.CurrentSide);
            Assert.AreEqual(0.2f, PlainBehaviour.Make<GiantSweeper>().duration);
            ArcGizmo gizmo = PlainBehaviour.Make<ArcGizmo>();
            Assert.AreEqual(new[] { 45f, 10f }, new[] { gizmo.halfAngle, gizmo.length });
        }

        [Test]
        public void TheBusyFlagsSetterComesBeforeItsGetter()
        {
            MethodInfo setter = typeof(GiantAction).GetMethod("set_IsBusy");
            MethodInfo getter = typeof(GiantAction).GetMethod("get_IsBusy");
            Assert.IsTrue(setter.IsVirtual && getter.IsVirtual);
            Assert.Less(setter.MetadataToken, getter.MetadataToken);
        }

        [Test]
        public void EndActionClearsTheBusyFlag()
        {
            GiantCombat combat = PlainBehaviour.Make<GiantCombat>();
            combat.IsBusy = true;
            combat.EndAction();
            Assert.IsFalse(combat.busy);
            combat.EndAction();
            Assert.IsFalse(combat.busy);
        }
    }
}
