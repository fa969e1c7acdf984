using System.Collections.Generic;
using OvanaEngine;

// The running level's five counters per unit type: units there at the
// start, units spawned later, credited strikes, grabs, and every strike and
// grab. Raised through static calls on the GameStats that woke last, so
// callers need no reference; that one is kept after its level has gone,
// until the next level's wakes. Before any has woken an increment does
// nothing. A type gets its entry the first time it is counted; a type never
// counted reads 0 everywhere.
public class GameStats : MonoBehaviour
{
    // Created with every counter 0.
    public class Stats
    {
        public int count1;
        public int count2;
        public int count3;
        public int count4;
        public int count5;
    }

    public Dictionary<UnitDescriptor.UnitType, Stats> stats = new Dictionary<UnitDescriptor.UnitType, Stats>();
    public static GameStats instance;

    void Awake()
    {
        instance = this;
    }

    // Every scene object has woken by now: each active unit is counted once.
    void Start()
    {
        foreach (Object found in FindObjectsOfType(typeof(UnitDescriptor)))
            IncrementCount1(((UnitDescriptor)found).unitType);
    }

    // ---- Increments ------------------------------------------------------------------------
    public static void IncrementCount1(UnitDescriptor.UnitType unitType)
    {
        Stats entry = EntryOfInstance(unitType);
        if (entry != null)
            ++entry.count1;
    }

    public static void IncrementCount2(UnitDescriptor.UnitType unitType)
    {
        Stats entry = EntryOfInstance(unitType);
        if (entry != null)
            ++entry.count2;
    }

    public static void IncrementCount3(UnitDescriptor.UnitType unitType)
    {
        Stats entry = EntryOfInstance(unitType);
        if (entry != null)
            ++entry.count3;
    }

    public static void IncrementCount4(UnitDescriptor.UnitType unitType)
    {
        Stats entry = EntryOfInstance(unitType);
        if (entry != null)
            ++entry.count4;
    }

    public static void IncrementCount5(UnitDescriptor.UnitType unitType)
    {
        Stats entry = EntryOfInstance(unitType);
        if (entry != null)
            ++entry.count5;
    }

    // The instance's entry of the type, made when missing; null while no
    // GameStats has woken. A plain reference test: the instance counts on
    // after its level has been unloaded.
    static Stats EntryOfInstance(UnitDescriptor.UnitType unitType)
    {
        GameStats current = instance;
        if ((object)current == null)
            return null;
        Stats entry;
        if (!current.stats.TryGetValue(unitType, out entry))
        {
            entry = new Stats();
            current.stats.Add(unitType, entry);
        }
        return entry;
    }

    // ---- Reads -----------------------------------------------------------------------------
    public int GetCount1(UnitDescriptor.UnitType unitType)
    {
        Stats entry;
        return stats.TryGetValue(unitType, out entry) ? entry.count1 : 0;
    }

    public int GetCount2(UnitDescriptor.UnitType unitType)
    {
        Stats entry;
        return stats.TryGetValue(unitType, out entry) ? entry.count2 : 0;
    }

    public int GetCount3(UnitDescriptor.UnitType unitType)
    {
        Stats entry;
        return stats.TryGetValue(unitType, out entry) ? entry.count3 : 0;
    }

    public int GetCount4(UnitDescriptor.UnitType unitType)
    {
        Stats entry;
        return stats.TryGetValue(unitType, out entry) ? entry.count4 : 0;
    }

    public int GetCount5(UnitDescriptor.UnitType unitType)
    {
        Stats entry;
        return stats.TryGetValue(unitType, out entry) ? entry.count5 : 0;
    }
}
