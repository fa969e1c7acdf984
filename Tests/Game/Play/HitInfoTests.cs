using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // The hit description is a value: built field by field, zero by default,
    // and every hand-over is a copy.
    [TestFixture]
    public class HitInfoTests
    {
        delegate void HitHandler(HitInfo hit);

        static HitInfo Sample()
        {
            return new HitInfo((UnitDescriptor.UnitType)3, true, false, true, new Vector3(1f, 2f, 3f));
        }

        static void AssertFields(HitInfo hit, int unitType, bool credited, bool grabbed, bool byWeapon, Vector3 position)
        {
            Assert.AreEqual(unitType, (int)hit.unitType, "unitType");
            Assert.AreEqual(credited, hit.credited, "credited");
            Assert.AreEqual(grabbed, hit.grabbed, "grabbed");
            Assert.AreEqual(byWeapon, hit.byWeapon, "byWeapon");
            Assert.AreEqual(position.x, hit.position.x, "position.x");
            Assert.AreEqual(position.y, hit.position.y, "position.y");
            Assert.AreEqual(position.z, hit.position.z, "position.z");
        }

        [Test]
        public void TheConstructorStoresEachArgumentInItsField()
        {
            AssertFields(Sample(), 3, true, false, true, new Vector3(1f, 2f, 3f));
            // Each flag lands in its own field, whatever the others hold.
            AssertFields(new HitInfo(UnitDescriptor.UnitType.Bell, false, true, false, new Vector3(-4f, 0.5f, 1e6f)),
                         17, false, true, false, new Vector3(-4f, 0.5f, 1e6f));
        }

        [Test]
        public void TheDefaultIsTypeZeroNoFlagsAndTheOrigin()
        {
            AssertFields(default(HitInfo), 0, false, false, false, Vector3.zero);
            AssertFields(new HitInfo(), 0, false, false, false, Vector3.zero);
        }

        [Test]
        public void ACopyHandedOnKeepsItsValuesWhenTheOriginalChanges()
        {
            List<HitInfo> received = new List<HitInfo>();
            HitInfo stored = Sample();
            HitHandler handlers = hit => received.Add(hit);
            handlers(stored);
            stored.unitType = UnitDescriptor.UnitType.Friend;
            stored.credited = false;
            stored.byWeapon = false;
            stored.grabbed = true;
            stored.position.y = 99f;
            AssertFields(received[0], 3, true, false, true, new Vector3(1f, 2f, 3f));
        }

        [Test]
        public void AHandlerChangingItsCopyLeavesTheNextHandlersAndTheOriginal()
        {
            HitInfo seenBySecond = default(HitInfo);
            HitHandler handlers = hit =>
            {
                hit.unitType = UnitDescriptor.UnitType.Cart;
                hit.credited = false;
                hit.position = Vector3.one;
            };
            handlers += hit => seenBySecond = hit;
            HitInfo original = Sample();
            handlers(original);
            AssertFields(seenBySecond, 3, true, false, true, new Vector3(1f, 2f, 3f));
            AssertFields(original, 3, true, false, true, new Vector3(1f, 2f, 3f));
        }
    }
}
