using System;
using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // A fixed-seed run of random subscriptions, unsubscriptions and raises
    // over eight listener objects of one class on all five events, against a
    // list model of each event (append; take out the last equal entry; call
    // in order): after every raise the calls made are the model's, in its
    // order, each with the raised argument, and after every step the list
    // holds the model's entries and the built-in handler.
    [TestFixture]
    public class GameEventsModelTests
    {
        const int Steps = 100000;
        const int Listeners = 8;
        const int Seed = 9701;

        [TearDown]
        public void EveryListBackToItsBuiltInHandler()
        {
            HubLists.Reset();
        }

        // Writes "listener argument" for every call, whichever event it is on.
        class ModelListener
        {
            readonly int index;
            readonly List<string> calls;

            public ModelListener(int index, List<string> calls)
            {
                this.index = index;
                this.calls = calls;
            }

            public void OnUnitScored(HitInfo hit) { calls.Add(index + " " + Describe(hit)); }
            public void OnWeaponPickedUp(GiantCombat.WeaponMode mode) { calls.Add(index + " " + (int)mode); }
            public void OnPathCompleted() { calls.Add(index + " -"); }
            public void OnLevelFinished(GameResult result) { calls.Add(index + " " + result.score); }
        }

        static string Describe(HitInfo hit)
        {
            return (int)hit.unitType + (hit.credited ? "c" : "") + (hit.grabbed ? "g" : "") +
                   (hit.byWeapon ? "w" : "") + hit.position.x;
        }

        // One event's operations: subscribe and unsubscribe a listener's
        // handler, and raise with a random argument, answering its text.
        struct EventOperations
        {
            public string name;
            public Action<ModelListener> add;
            public Action<ModelListener> remove;
            public Func<System.Random, string> raise;
        }

        static readonly EventOperations[] Events =
        {
            new EventOperations
            {
                name = "UnitScored",
                add = l => GameEvents.UnitScored += l.OnUnitScored,
                remove = l => GameEvents.UnitScored -= l.OnUnitScored,
                raise = random =>
                {
                    HitInfo hit = RandomHit(random);
                    GameEvents.RaiseUnitScored(hit);
                    return Describe(hit);
                },
            },
            new EventOperations
            {
                name = "UnitScoredAlt",
                add = l => GameEvents.UnitScoredAlt += l.OnUnitScored,
                remove = l => GameEvents.UnitScoredAlt -= l.OnUnitScored,
                raise = random =>
                {
                    HitInfo hit = RandomHit(random);
                    GameEvents.RaiseUnitScoredAlt(hit);
                    return Describe(hit);
                },
            },
            new EventOperations
            {
                name = "WeaponPickedUp",
                add = l => GameEvents.WeaponPickedUp += l.OnWeaponPickedUp,
                remove = l => GameEvents.WeaponPickedUp -= l.OnWeaponPickedUp,
                raise = random =>
                {
                    int mode = random.Next(-3, 4);
                    GameEvents.RaiseWeaponPickedUp((GiantCombat.WeaponMode)mode);
                    return mode.ToString();
                },
            },
            new EventOperations
            {
                name = "PathCompleted",
                add = l => GameEvents.PathCompleted += l.OnPathCompleted,
                remove = l => GameEvents.PathCompleted -= l.OnPathCompleted,
                raise = random =>
                {
                    GameEvents.RaisePathCompleted();
                    return "-";
                },
            },
            new EventOperations
            {
                name = "LevelFinished",
                add = l => GameEvents.LevelFinished += l.OnLevelFinished,
                remove = l => GameEvents.LevelFinished -= l.OnLevelFinished,
                raise = random =>
                {
                    GameResult result = new GameResult(random.Next(), 0, 0, 0, null, null, null, null);
                    GameEvents.RaiseLevelFinished(result);
                    return result.score.ToString();
                },
            },
        };

        static bool Same(List<string> expected, List<string> calls)
        {
            if (expected.Count != calls.Count)
                return false;
            for (int i = 0; i < expected.Count; ++i)
                if (expected[i] != calls[i])
                    return false;
            return true;
        }

        static HitInfo RandomHit(System.Random random)
        {
            return new HitInfo((UnitDescriptor.UnitType)random.Next(20), random.Next(2) == 0, random.Next(2) == 0,
                               random.Next(2) == 0, new Vector3(random.Next(1000), 0f, 0f));
        }

        [Test]
        public void RandomStepsMatchTheListModelAfterEveryRaise()
        {
            System.Random random = new System.Random(Seed);
            List<string> calls = new List<string>();
            ModelListener[] listeners = new ModelListener[Listeners];
            for (int i = 0; i < Listeners; ++i)
                listeners[i] = new ModelListener(i, calls);
            List<int>[] model = new List<int>[Events.Length];
            for (int e = 0; e < Events.Length; ++e)
                model[e] = new List<int>();

            int raises = 0, removalsThatFound = 0, longest = 0;
            List<string> expected = new List<string>();
            for (int step = 0; step < Steps; ++step)
            {
                int e = random.Next(Events.Length);
                int l = random.Next(Listeners);
                int kind = random.Next(20);
                string where = "step " + step + ", " + Events[e].name;
                if (kind < 7)
                {
                    Events[e].add(listeners[l]);
                    model[e].Add(l);
                }
                else if (kind < 16)
                {
                    Events[e].remove(listeners[l]);
                    int last = model[e].LastIndexOf(l);
                    if (last >= 0)
                    {
                        model[e].RemoveAt(last);
                        ++removalsThatFound;
                    }
                }
                else
                {
                    calls.Clear();
                    string argument = Events[e].raise(random);
                    expected.Clear();
                    foreach (int index in model[e])
                        expected.Add(index + " " + argument);
                    if (!Same(expected, calls))
                        Assert.Fail(where + ": the raise called [" + string.Join(", ", calls) + "], the model [" +
                                    string.Join(", ", expected) + "]");
                    ++raises;
                }
                int length = HubLists.Length(Events[e].name);
                if (length != model[e].Count + 1)
                    Assert.Fail(where + ": the list holds " + length + " entries, the model " + model[e].Count +
                                " and the built-in handler");
                longest = Math.Max(longest, model[e].Count);
            }

            // The run reached what it is meant to: many raises, removals
            // that found their entry, and lists with repeated entries.
            Assert.Greater(raises, Steps / 10);
            Assert.Greater(removalsThatFound, Steps / 10);
            Assert.Greater(longest, Listeners);

            for (int e = 0; e < Events.Length; ++e)
                foreach (int index in model[e])
                    Events[e].remove(listeners[index]);
            foreach (EventOperations operations in Events)
                Assert.IsTrue(HubLists.OnlyBuiltIn(operations.name), operations.name + " after the run's removals");
        }
    }
}
