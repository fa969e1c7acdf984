using System;
using System.Runtime.CompilerServices;
using OvanaEngine;

// The event hub timed from the benchmark: UnitScored raised over a number
// of subscribed listeners against as many direct calls of the same handler,
// and an add plus a remove against the two uncontended locks they take.
// Each loop answers the bytes it allocated.
public static class EventBenchmarkHost
{
    class Listener
    {
        public int calls;

        // Not inlined, so the direct calls are calls as the raise's are.
        [MethodImpl(MethodImplOptions.NoInlining)]
        public void OnUnitScored(HitInfo hit)
        {
            ++calls;
        }
    }

    static Listener[] listeners = new Listener[0];
    static readonly HitInfo hit = new HitInfo((UnitDescriptor.UnitType)3, true, false, true, new Vector3(1f, 2f, 3f));
    static readonly object gate = new object();
    static int locked;

    // Replaces the subscribed listeners by that many new ones (0: none, the
    // list back to its built-in handler); answers the calls one raise makes,
    // which is the count when each runs once.
    public static long Subscribe(int count)
    {
        foreach (Listener listener in listeners)
            GameEvents.UnitScored -= listener.OnUnitScored;
        listeners = new Listener[count];
        for (int i = 0; i < count; ++i)
        {
            listeners[i] = new Listener();
            GameEvents.UnitScored += listeners[i].OnUnitScored;
        }
        GameEvents.RaiseUnitScored(hit);
        long calls = 0;
        foreach (Listener listener in listeners)
            calls += listener.calls;
        return calls;
    }

    public static long RaiseMany(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
            GameEvents.RaiseUnitScored(hit);
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public static long CallDirectlyMany(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        Listener[] called = listeners;
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < called.Length; ++j)
                called[j].OnUnitScored(hit);
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public static long AddAndRemoveMany(int count)
    {
        Listener listener = new Listener();
        GameEvents.UnitScoredHandler handler = listener.OnUnitScored;
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
        {
            GameEvents.UnitScored += handler;
            GameEvents.UnitScored -= handler;
        }
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public static long LockTwiceMany(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
        {
            lock (gate)
                ++locked;
            lock (gate)
                --locked;
        }
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }
}
