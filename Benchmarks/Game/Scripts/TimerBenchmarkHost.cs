using System;
using OvanaEngine;

// Reads a timer's progress or the bare game clock in loops, evaluates the
// easing presets, and counts the bytes each loop allocates.
public static class TimerBenchmarkHost
{
    static Timer timer = new Timer(1e6f);
    static long allocated;

    public static float ThroughProgress(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        float sum = 0f;
        for (int i = 0; i < count; ++i)
            sum += timer.Progress;
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    public static float ThroughTimeRead(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        float sum = 0f;
        for (int i = 0; i < count; ++i)
            sum += Time.time;
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    // Every preset in turn over 0..1.
    public static float ThroughEasing(int count)
    {
        Easing[] presets = { Easing.EaseIn, Easing.EaseOut, Easing.EaseInOut, Easing.EaseInOutGentle };
        long before = GC.GetAllocatedBytesForCurrentThread();
        float sum = 0f;
        float step = 1f / count;
        for (int i = 0; i < count; ++i)
            sum += presets[i & 3].Evaluate(i * step);
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    // The same walk over 0..1 through no curve: the loop's own cost.
    public static float ThroughLinear(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        float sum = 0f;
        float step = 1f / count;
        for (int i = 0; i < count; ++i)
            sum += Mathf.Clamp01(i * step);
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    public static long LastAllocated()
    {
        return allocated;
    }
}
