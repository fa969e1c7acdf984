using System;
using System.Reflection;
using GameTests.Foundation;
using NUnit.Framework;

namespace GameTests.Play
{
    // What of the rage meter needs no engine: its defaults, its three events
    // (each starting with one do-nothing handler shared by every relay,
    // append and remove-the-last-equal), the unclamped fraction and the
    // stored field order.
    [TestFixture]
    public class EventRelayTests
    {
        static readonly string[] EventNames = { "EventA", "EventB", "EventC" };

        static Delegate List(EventRelay relay, string eventName)
        {
            FieldInfo field = typeof(EventRelay).GetField(eventName, BindingFlags.Instance | BindingFlags.NonPublic);
            return (Delegate)field.GetValue(relay);
        }

        static void Raise(EventRelay relay, string eventName)
        {
            List(relay, eventName).DynamicInvoke();
        }

        [Test]
        public void AFreshRelayIsEmptyIdleAndFillsAtOneHundredForFiveSeconds()
        {
            EventRelay relay = PlainBehaviour.Make<EventRelay>();
            Assert.AreEqual(100f, relay.maxRage);
            Assert.AreEqual(5f, relay.rageDuration);
            Assert.AreEqual(0f, relay.RageLevel);
            Assert.IsFalse(relay.RageActive);
            Assert.IsFalse(relay.RagePending);
            Assert.AreEqual(0, relay.rageClipNames.Count);
        }

        [Test]
        public void EachEventStartsWithOneHandlerSharedByEveryRelay()
        {
            EventRelay first = PlainBehaviour.Make<EventRelay>();
            EventRelay second = PlainBehaviour.Make<EventRelay>();
            foreach (string name in EventNames)
            {
                Delegate list = List(first, name);
                Assert.AreEqual(1, list.GetInvocationList().Length, name);
                Assert.AreSame(list, List(second, name), name + " is one handler for the process");
                Assert.DoesNotThrow(() => Raise(first, name));
            }
            Assert.AreNotSame(List(first, "EventA"), List(first, "EventB"));
            Assert.AreNotSame(List(first, "EventB"), List(first, "EventC"));
        }

        // Subscribing appends; unsubscribing takes out the last equal handler
        // and keeps the built-in one, so a raise after it still finds a list.
        [Test]
        public void SubscriptionsAppendAndRemoveTheLastEqualHandler()
        {
            EventRelay relay = PlainBehaviour.Make<EventRelay>();
            string heard = "";
            EventRelay.RageEventHandler a = () => heard += "a";
            EventRelay.RageEventHandler b = () => heard += "b";
            relay.EventB += a;
            relay.EventB += b;
            relay.EventB += a;
            Raise(relay, "EventB");
            Assert.AreEqual("aba", heard);
            relay.EventB -= a;
            heard = "";
            Raise(relay, "EventB");
            Assert.AreEqual("ab", heard);
            relay.EventB -= a;
            relay.EventB -= b;
            relay.EventB -= b;
            heard = "";
            Raise(relay, "EventB");
            Assert.AreEqual("", heard);
            Assert.AreEqual(1, List(relay, "EventB").GetInvocationList().Length);
            // The other events never heard of them.
            Assert.AreEqual(1, List(relay, "EventA").GetInvocationList().Length);
            Assert.AreEqual(1, List(relay, "EventC").GetInvocationList().Length);
        }

        [TestCase(50f, 100f, 0.5f)]
        [TestCase(125f, 100f, 1.25f)]
        [TestCase(-10f, 100f, -0.1f)]
        [TestCase(30f, 60f, 0.5f)]
        [TestCase(10f, 0f, float.PositiveInfinity)]
        public void TheFractionIsTheLevelOverTheMaximumUnclamped(float level, float max, float fraction)
        {
            EventRelay relay = PlainBehaviour.Make<EventRelay>();
            relay.maxRage = max;
            relay.RageLevel = level;
            Assert.AreEqual(fraction, relay.RageFraction, 1e-6f);
        }

        [Test]
        public void TheLevelAndTheFlagAreWrittenAsGiven()
        {
            EventRelay relay = PlainBehaviour.Make<EventRelay>();
            relay.RageLevel = 250f;
            relay.RageActive = true;
            Assert.AreEqual(250f, relay.rageLevel);
            Assert.IsTrue(relay.rageActive);
        }

        // The scene's fields in their stored order: scene references, the
        // found and built ones, the events, the meter, then the routine's guard.
        [Test]
        public void FieldsComeInTheirStoredOrder()
        {
            FieldInfo[] fields = typeof(EventRelay).GetFields(BindingFlags.Instance | BindingFlags.Public |
                                                             BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
            Assert.AreEqual("flash rageClipNames rageSound labelSpawner animationLibrary rageEntries scoringInfo " +
                            "cachedTransform EventA EventB EventC maxRage rageDuration rageLevel rageActive ragePending",
                            string.Join(" ", Array.ConvertAll(fields, f => f.Name)));
        }

        [Test]
        public void TheRoutineNamesTheRageCoroutineThatStartRageStarts()
        {
            Assert.IsNotNull(typeof(EventRelay).GetMethod(GameConstants.Coroutines.Rage));
            Assert.AreEqual(typeof(System.Collections.IEnumerator),
                            typeof(EventRelay).GetMethod(GameConstants.Coroutines.Rage).ReturnType);
            foreach (string name in new[] { GameConstants.Coroutines.Flash, GameConstants.Coroutines.FlashGain,
                                            GameConstants.Coroutines.Glow })
                Assert.AreEqual(typeof(System.Collections.IEnumerator), typeof(MaterialFlash).GetMethod(name).ReturnType);
        }
    }
}
