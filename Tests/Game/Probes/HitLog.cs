using System.Collections.Generic;
using OvanaEngine;

// What the hit probes' recorders noted, in order: reactions, events, the
// replacements' hit messages, sound plays; each with the unit's counters
// at that moment where it has one.
public static class HitLog
{
    static readonly List<string> notes = new List<string>();

    public static void Note(string note)
    {
        notes.Add(note);
    }

    // The notes since the last call, joined by " > ", or "none".
    public static string Take()
    {
        string all = notes.Count > 0 ? string.Join(" > ", notes.ToArray()) : "none";
        notes.Clear();
        return all;
    }

    // The five counters of the type, "c1 c2 c3 c4 c5"; "no statistics" before any woke.
    public static string Counts(UnitDescriptor.UnitType unitType)
    {
        GameStats stats = GameStats.instance;
        if (stats == null)
            return "no statistics";
        return stats.GetCount1(unitType) + " " + stats.GetCount2(unitType) + " " + stats.GetCount3(unitType) + " " +
               stats.GetCount4(unitType) + " " + stats.GetCount5(unitType);
    }

    public static string Describe(HitInfo hit)
    {
        return (int)hit.unitType + " credited " + hit.credited + " grabbed " + hit.grabbed + " byWeapon " + hit.byWeapon;
    }
}
