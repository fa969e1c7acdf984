using System;
using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // The hub's lists: subscription order, equality by method and object, the
    // last equal entry taken out, a raise on the list as it began, a
    // handler's exception reaching the raiser, and hits handed on as copies.
    [TestFixture]
    public class GameEventsTests
    {
        List<string> log;

        [SetUp]
        public void StartTheLog()
        {
            log = new List<string>();
        }

        [TearDown]
        public void EveryListBackToItsBuiltInHandler()
        {
            List<string> leftOver = HubLists.Reset();
            Assert.IsEmpty(leftOver, "subscriptions the test left behind");
        }

        HubListener Listener(string name)
        {
            return new HubListener(name, log);
        }

        static HitInfo Sample()
        {
            return new HitInfo((UnitDescriptor.UnitType)3, true, false, true, new Vector3(1f, 2f, 3f));
        }

        static void AssertSample(HitInfo hit, string which)
        {
            Assert.AreEqual(3, (int)hit.unitType, which + ": unitType");
            Assert.AreEqual(true, hit.credited, which + ": credited");
            Assert.AreEqual(false, hit.grabbed, which + ": grabbed");
            Assert.AreEqual(true, hit.byWeapon, which + ": byWeapon");
            Assert.AreEqual(1f, hit.position.x, which + ": position.x");
            Assert.AreEqual(2f, hit.position.y, which + ": position.y");
            Assert.AreEqual(3f, hit.position.z, which + ": position.z");
        }

        // ---- Order and equality -----------------------------------------------------------------
        [Test]
        public void ARaiseWithOnlyTheBuiltInHandlerReturnsNormally()
        {
            foreach (string eventName in HubLists.Events)
                Assert.IsTrue(HubLists.OnlyBuiltIn(eventName), eventName + " starts with its built-in handler only");
            GameEvents.RaiseUnitScored(Sample());
            GameEvents.RaiseUnitScoredAlt(Sample());
            GameEvents.RaiseWeaponPickedUp(GiantCombat.WeaponMode.Armed);
            GameEvents.RaisePathCompleted();
            GameEvents.RaiseLevelFinished(null);
            foreach (string eventName in HubLists.Events)
                Assert.IsTrue(HubLists.OnlyBuiltIn(eventName), eventName + " after its raise");
        }

        [Test]
        public void SubscribersRunInTheOrderTheySubscribed()
        {
            HubListener a = Listener("a"), b = Listener("b"), c = Listener("c");
            GameEvents.PathCompleted += c.OnPathCompleted;
            GameEvents.PathCompleted += a.OnPathCompleted;
            GameEvents.PathCompleted += b.OnPathCompleted;
            GameEvents.RaisePathCompleted();
            CollectionAssert.AreEqual(new[] { "c PathCompleted", "a PathCompleted", "b PathCompleted" }, log);
            GameEvents.PathCompleted -= a.OnPathCompleted;
            GameEvents.PathCompleted -= b.OnPathCompleted;
            GameEvents.PathCompleted -= c.OnPathCompleted;
        }

        [Test]
        public void AHandlerAddedTwiceRunsOncePerEntryAndTheLastEntryIsRemoved()
        {
            HubListener a = Listener("a"), b = Listener("b");
            GameEvents.PathCompleted += a.OnPathCompleted;
            GameEvents.PathCompleted += b.OnPathCompleted;
            GameEvents.PathCompleted += a.OnPathCompleted;
            Assert.AreEqual(4, HubLists.Length("PathCompleted"));

            // A fresh delegate of the same method on the same object is equal.
            GameEvents.PathCompleted -= new GameEvents.PathCompletedHandler(a.OnPathCompleted);
            Assert.AreEqual(3, HubLists.Length("PathCompleted"));
            GameEvents.RaisePathCompleted();
            // The last entry went: a still runs before b.
            CollectionAssert.AreEqual(new[] { "a PathCompleted", "b PathCompleted" }, log);

            log.Clear();
            GameEvents.PathCompleted -= a.OnPathCompleted;
            GameEvents.RaisePathCompleted();
            CollectionAssert.AreEqual(new[] { "b PathCompleted" }, log);
            Assert.AreEqual(1, a.calls);

            GameEvents.PathCompleted -= b.OnPathCompleted;
            Assert.IsTrue(HubLists.OnlyBuiltIn("PathCompleted"));
        }

        [Test]
        public void RemovingWhatWasNeverAddedChangesNothing()
        {
            HubListener subscribed = Listener("subscribed"), twin = Listener("twin");
            GameEvents.PathCompleted += subscribed.OnPathCompleted;
            GameEvents.UnitScored += subscribed.OnUnitScored;
            Delegate[] pathBefore = HubLists.Of("PathCompleted");

            // Never added anywhere; the same method on another instance; the
            // same object's handler on an event it is not on; the same
            // object with another method of the same signature.
            GameEvents.WeaponPickedUp -= twin.OnWeaponPickedUp;
            GameEvents.PathCompleted -= twin.OnPathCompleted;
            GameEvents.UnitScored -= twin.OnUnitScored;
            GameEvents.UnitScoredAlt -= subscribed.OnUnitScored;
            GameEvents.PathCompleted -= subscribed.OnPathCompletedToo;
            GameEvents.PathCompleted -= null;

            CollectionAssert.AreEqual(pathBefore, HubLists.Of("PathCompleted"));
            Assert.AreEqual(2, HubLists.Length("UnitScored"));
            foreach (string eventName in new[] { "UnitScoredAlt", "WeaponPickedUp", "LevelFinished" })
                Assert.IsTrue(HubLists.OnlyBuiltIn(eventName), eventName);

            GameEvents.RaisePathCompleted();
            GameEvents.RaiseUnitScored(Sample());
            Assert.AreEqual(2, subscribed.calls, "the subscribed instance runs on both events");
            Assert.AreEqual(0, twin.calls, "the other instance runs on none");

            GameEvents.PathCompleted -= subscribed.OnPathCompleted;
            GameEvents.UnitScored -= subscribed.OnUnitScored;
        }

        // ---- A raise on the list as it began -------------------------------------------------------
        [Test]
        public void ChangesMadeDuringARaiseReachOnlyLaterRaises()
        {
            HubListener c = Listener("c");
            bool cAdded = false;
            GameEvents.PathCompletedHandler leaver = null;
            leaver = () =>
            {
                log.Add("leaver");
                GameEvents.PathCompleted -= leaver;
            };
            GameEvents.PathCompletedHandler adder = () =>
            {
                log.Add("adder");
                if (cAdded)
                    return;
                cAdded = true;
                GameEvents.PathCompleted += c.OnPathCompleted;
            };
            GameEvents.PathCompleted += leaver;
            GameEvents.PathCompleted += adder;

            GameEvents.RaisePathCompleted();
            CollectionAssert.AreEqual(new[] { "leaver", "adder" }, log, "the raise calls what it began with");
            log.Clear();
            GameEvents.RaisePathCompleted();
            CollectionAssert.AreEqual(new[] { "adder", "c PathCompleted" }, log, "the next raise sees both changes");

            GameEvents.PathCompleted -= adder;
            GameEvents.PathCompleted -= c.OnPathCompleted;
        }

        // ---- A handler that throws -----------------------------------------------------------------
        class ThrowsOnce
        {
            public bool thrown;
            public int calls;

            public void OnPathCompleted()
            {
                ++calls;
                if (thrown)
                    return;
                thrown = true;
                throw new InvalidOperationException("thrown by a handler");
            }
        }

        [Test]
        public void AHandlersExceptionEndsTheRaiseAndReachesTheRaiser()
        {
            HubListener before = Listener("before"), after = Listener("after");
            ThrowsOnce thrower = new ThrowsOnce();
            GameEvents.PathCompleted += before.OnPathCompleted;
            GameEvents.PathCompleted += thrower.OnPathCompleted;
            GameEvents.PathCompleted += after.OnPathCompleted;

            InvalidOperationException e = Assert.Throws<InvalidOperationException>(GameEvents.RaisePathCompleted);
            Assert.AreEqual("thrown by a handler", e.Message, "the handler's own exception, not a wrapper");
            CollectionAssert.AreEqual(new[] { "before PathCompleted" }, log, "nothing after the thrower ran");

            log.Clear();
            GameEvents.RaisePathCompleted();
            CollectionAssert.AreEqual(new[] { "before PathCompleted", "after PathCompleted" }, log);
            Assert.AreEqual(2, thrower.calls, "the next raise runs every handler");

            GameEvents.PathCompleted -= before.OnPathCompleted;
            GameEvents.PathCompleted -= thrower.OnPathCompleted;
            GameEvents.PathCompleted -= after.OnPathCompleted;
        }

        // ---- Hits handed on as copies --------------------------------------------------------------
        [Test]
        public void OneHandlerOnBothScoreEventsGetsTheHitFromEither()
        {
            HubListener listener = Listener("score");
            GameEvents.UnitScored += listener.OnUnitScored;
            GameEvents.UnitScoredAlt += listener.OnUnitScored;
            GameEvents.RaiseUnitScored(Sample());
            GameEvents.RaiseUnitScoredAlt(Sample());
            CollectionAssert.AreEqual(new[] { "score UnitScored", "score UnitScored" }, log);
            AssertSample(listener.hits[0], "from UnitScored");
            AssertSample(listener.hits[1], "from UnitScoredAlt");
            GameEvents.UnitScored -= listener.OnUnitScored;
            GameEvents.UnitScoredAlt -= listener.OnUnitScored;
        }

        [Test]
        public void AHandlerChangingItsCopyLeavesTheNextHandlersAndTheRaisers()
        {
            GameEvents.UnitScoredHandler changer = hit =>
            {
                hit.unitType = UnitDescriptor.UnitType.Friend;
                hit.credited = false;
                hit.grabbed = true;
                hit.byWeapon = false;
                hit.position.y = 99f;
            };
            HubListener next = Listener("next");
            GameEvents.UnitScored += changer;
            GameEvents.UnitScored += next.OnUnitScored;
            HitInfo raised = Sample();
            GameEvents.RaiseUnitScored(raised);
            AssertSample(next.hits[0], "the next handler's copy");
            AssertSample(raised, "the raiser's value");
            GameEvents.UnitScored -= changer;
            GameEvents.UnitScored -= next.OnUnitScored;
        }

        [Test]
        public void TheOtherEventsHandTheirArgumentOnUnread()
        {
            HubListener a = Listener("a"), b = Listener("b");
            GameResult result = new GameResult(1234, 1, 2, 3, null, null, null, null);
            GameResult seen = null;
            GameEvents.LevelFinishedHandler keep = r => seen = r;
            GameEvents.WeaponPickedUp += a.OnWeaponPickedUp;
            GameEvents.WeaponPickedUp += b.OnWeaponPickedUp;
            GameEvents.LevelFinished += a.OnLevelFinished;
            GameEvents.LevelFinished += keep;
            GameEvents.RaiseWeaponPickedUp(GiantCombat.WeaponMode.Armed);
            // A value no mode names goes through as it is.
            GameEvents.RaiseWeaponPickedUp((GiantCombat.WeaponMode)(-7));
            GameEvents.RaiseLevelFinished(result);
            GameEvents.RaiseLevelFinished(null);
            CollectionAssert.AreEqual(new[] { "a WeaponPickedUp 1", "b WeaponPickedUp 1", "a WeaponPickedUp -7",
                                              "b WeaponPickedUp -7", "a LevelFinished 1234", "a LevelFinished null" },
                                      log);
            Assert.IsNull(seen);
            GameEvents.RaiseLevelFinished(result);
            Assert.AreSame(result, seen, "the result object itself, not a copy");
            GameEvents.WeaponPickedUp -= a.OnWeaponPickedUp;
            GameEvents.WeaponPickedUp -= b.OnWeaponPickedUp;
            GameEvents.LevelFinished -= a.OnLevelFinished;
            GameEvents.LevelFinished -= keep;
        }
    }
}
