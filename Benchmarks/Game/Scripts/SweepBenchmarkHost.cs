using System;
using OvanaEngine;

// A giant's sweeper with its pivot and trigger hit box, for the sweep
// benchmark: sweeps long enough to outlast a run of frames, stopped by
// hand, and the managed bytes allocated between two calls.
public class SweepBenchmarkHost : MonoBehaviour
{
    // Long enough that no run of frames reaches its end.
    const float SweepSeconds = 1e6f;

    GiantSweeper sweeper;
    long before;

    public void MakeSweeper()
    {
        GameObject holder = new GameObject("Benchmark Sweeper");
        GameObject pivot = new GameObject("Benchmark Hit Pivot");
        GameObject box = new GameObject("Benchmark Hit Box");
        pivot.transform.parent = holder.transform;
        box.transform.parent = pivot.transform;
        sweeper = holder.AddComponent<GiantSweeper>();
        sweeper.hitBox = box.AddComponent<BoxCollider>();
        sweeper.pivot = pivot.transform;
        sweeper.duration = SweepSeconds;
    }

    // The centre range of an unarmed strike.
    public void StartSweep()
    {
        sweeper.Sweep(new GiantCombatArc.GiantSweepRange(Quaternion.Euler(0f, 14.85f, 0f) * Vector3.forward,
                                                         Quaternion.Euler(0f, -14.85f, 0f) * Vector3.forward, 9.5f));
    }

    public void StopSweep()
    {
        sweeper.StopCoroutine(GameConstants.Coroutines.Sweep);
        sweeper.hitBox.enabled = false;
    }

    public bool Sweeping()
    {
        return sweeper.hitBox.enabled;
    }

    public void StartCounting()
    {
        before = GC.GetAllocatedBytesForCurrentThread();
    }

    public long Allocated()
    {
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }
}
