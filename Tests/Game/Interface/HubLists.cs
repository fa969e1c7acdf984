using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace GameTests.Interface
{
    // The hub's five handler lists, read by reflection (the hub offers no
    // member for it), in its order, by the private fields behind its events.
    static class HubLists
    {
        public static readonly string[] Events =
            { "UnitScored", "UnitScoredAlt", "WeaponPickedUp", "PathCompleted", "LevelFinished" };

        static FieldInfo Field(string eventName)
        {
            string name = char.ToLowerInvariant(eventName[0]) + eventName.Substring(1);
            FieldInfo field = typeof(GameEvents).GetField(name, BindingFlags.NonPublic | BindingFlags.Static);
            Assert.IsNotNull(field, "the hub's list of " + eventName);
            return field;
        }

        public static Delegate[] Of(string eventName)
        {
            Delegate list = (Delegate)Field(eventName).GetValue(null);
            Assert.IsNotNull(list, eventName + ": the list is empty, not even the built-in handler");
            return list.GetInvocationList();
        }

        public static int Length(string eventName)
        {
            return Of(eventName).Length;
        }

        // True when the list holds the hub's own do-nothing handler and nothing else.
        public static bool OnlyBuiltIn(string eventName)
        {
            Delegate[] list = Of(eventName);
            return list.Length == 1 && IsBuiltIn(list[0]);
        }

        public static bool IsBuiltIn(Delegate handler)
        {
            return handler.Target == null && handler.Method.DeclaringType == typeof(GameEvents) &&
                   handler.Method.IsPrivate;
        }

        // After each test: every list back to its built-in handler, so that a
        // failed test's subscriptions do not reach the next test; answers the
        // events whose lists held more.
        public static List<string> Reset()
        {
            List<string> leftOver = new List<string>();
            foreach (string eventName in Events)
            {
                Delegate[] list = Of(eventName);
                if (list.Length == 1)
                    continue;
                leftOver.Add(eventName);
                Field(eventName).SetValue(null, list[0]);
            }
            return leftOver;
        }
    }

    // A listener object of the kind the game's behaviours are: its handlers
    // are member methods, and every call is written to a shared log as
    // "name event" (with the argument where there is one) and counted.
    class HubListener
    {
        public readonly string name;
        readonly List<string> log;
        public int calls;
        public readonly List<HitInfo> hits = new List<HitInfo>();

        public HubListener(string name, List<string> log)
        {
            this.name = name;
            this.log = log;
        }

        public void OnUnitScored(HitInfo hit)
        {
            Record("UnitScored");
            hits.Add(hit);
        }

        public void OnWeaponPickedUp(GiantCombat.WeaponMode mode)
        {
            Record("WeaponPickedUp " + (int)mode);
        }

        public void OnPathCompleted()
        {
            Record("PathCompleted");
        }

        // Another method of the same signature: not equal to OnPathCompleted.
        public void OnPathCompletedToo()
        {
            Record("PathCompletedToo");
        }

        public void OnLevelFinished(GameResult result)
        {
            Record("LevelFinished " + (result == null ? "null" : result.score.ToString()));
        }

        void Record(string what)
        {
            ++calls;
            if (log != null)
                log.Add(name + " " + what);
        }
    }
}
