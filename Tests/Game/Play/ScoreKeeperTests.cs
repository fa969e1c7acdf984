using System.Collections.Generic;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // The score keeper's multipliers, total and event on a giant's rage
    // meter and combat made here (rage 2, weapon 3): what each score records
    // and what the event reports. The lookups of the meter and the combat by
    // the player tag, and AddScore's rounding, are the player's (the
    // scoring probe).
    [TestFixture]
    public class ScoreKeeperTests
    {
        ScoreKeeper keeper;
        EventRelay meter;
        GiantCombat giant;
        List<string> events;

        [SetUp]
        public void MakeKeeper()
        {
            keeper = PlainBehaviour.Make<ScoreKeeper>();
            keeper.rageMultiplier = 2;
            keeper.weaponMultiplier = 3;
            meter = PlainBehaviour.Make<EventRelay>();
            giant = PlainBehaviour.Make<GiantCombat>();
            events = new List<string>();
            keeper.ScoreChanged += (points, type, unitType, position, rage) =>
                events.Add(points + " " + type + " " + (int)unitType + " " + position.z + " " + rage);
        }

        string Record(int points, ScoreType type, bool rage, bool armed)
        {
            meter.rageActive = rage;
            giant.weaponMode = armed ? GiantCombat.WeaponMode.Armed : GiantCombat.WeaponMode.Unarmed;
            events.Clear();
            keeper.Record(points, type, UnitDescriptor.UnitType.House, new Vector3(0f, 0f, 7f), meter, giant);
            Assert.AreEqual(1, events.Count, "one event a score");
            return events[0].Split(' ')[0];
        }

        // start total, points, type, rage, armed: the points recorded (the
        // event's) and the total after.
        [TestCase(10, -25, ScoreType.Loss, false, false, -25, 0)]
        [TestCase(0, 30, ScoreType.CreditedGain, true, false, 60, 60)]
        [TestCase(50, -5, ScoreType.Loss, true, false, 0, 50)]
        [TestCase(0, 40, ScoreType.CreditedGain, false, true, 120, 120)]
        [TestCase(20, -10, ScoreType.Loss, false, true, -10, 10)]
        [TestCase(0, 10, ScoreType.CreditedGain, true, true, 60, 60)]
        // The weapon spares only losses: a Gain is multiplied.
        [TestCase(0, 7, ScoreType.Gain, false, true, 21, 21)]
        // Rage then weapon: a negative score during rage records 0 whatever the type.
        [TestCase(5, -8, ScoreType.CreditedGain, true, true, 0, 5)]
        [TestCase(0, 0, ScoreType.CreditedGain, false, false, 0, 0)]
        public void MultipliersTotalAndEvent(int start, int points, ScoreType type, bool rage, bool armed, int recorded,
                                             int total)
        {
            keeper.total = start;
            Assert.AreEqual(recorded.ToString(), Record(points, type, rage, armed));
            Assert.AreEqual(total, keeper.Total);
        }

        [Test]
        public void TheEventCarriesTypeUnitPositionAndTheRageFlag()
        {
            Record(30, ScoreType.CreditedGain, true, false);
            Assert.AreEqual("60 CreditedGain 4 7 True", events[0]);
            Record(-4, ScoreType.Loss, false, false);
            Assert.AreEqual("-4 Loss 4 7 False", events[0]);
        }

        // Handlers run in subscription order after the built-in one, which no
        // unsubscription takes out: the event is raised with none of ours.
        [Test]
        public void HandlersInOrderAndTheBuiltInOneStays()
        {
            List<string> order = new List<string>();
            ScoreChangedHandler first = (p, t, u, x, r) => order.Add("first");
            ScoreChangedHandler second = (p, t, u, x, r) => order.Add("second");
            ScoreKeeper bare = PlainBehaviour.Make<ScoreKeeper>();
            bare.ScoreChanged += first;
            bare.ScoreChanged += second;
            bare.Record(1, ScoreType.CreditedGain, UnitDescriptor.UnitType.Peasant, Vector3.zero, meter, giant);
            Assert.AreEqual(new[] { "first", "second" }, order.ToArray());
            bare.ScoreChanged -= first;
            bare.ScoreChanged -= second;
            Assert.DoesNotThrow(() => bare.Record(1, ScoreType.CreditedGain, UnitDescriptor.UnitType.Peasant,
                                                  Vector3.zero, meter, giant));
            Assert.AreEqual(2, order.Count);
            Assert.AreEqual(2, bare.Total);
        }

        // Unchecked 32-bit arithmetic: the product wraps, and a wrapped
        // negative total is clamped to 0.
        [Test]
        public void OverflowWrapsAndTheTotalClamps()
        {
            keeper.total = int.MaxValue;
            Assert.AreEqual("1", Record(1, ScoreType.CreditedGain, false, false));
            Assert.AreEqual(0, keeper.Total, "int.MaxValue + 1 wraps below 0");
            keeper.weaponMultiplier = 1 << 30;
            Assert.AreEqual(int.MinValue.ToString(), Record(2, ScoreType.CreditedGain, false, true));
        }

        [Test]
        public void SetTotalNeitherClampsNorRaises()
        {
            keeper.Total = -12;
            Assert.AreEqual(-12, keeper.total);
            Assert.AreEqual(0, events.Count);
        }
    }
}
