using System;
using OvanaEngine;

// The hit benchmark's host in its scene: credited hits on the benchmark
// unit along the whole road, and bare counter increments, each loop
// answering the managed bytes it allocated. The benchmark reaches it
// through its static calls.
public class HitBenchmarkHost : MonoBehaviour
{
    static HitBenchmarkHost instance;
    HitReceiver receiver;
    Collider hitter;

    void Awake()
    {
        instance = this;
    }

    void Start()
    {
        receiver = GameObject.Find("Benchmark Unit").GetComponent<HitReceiver>();
        hitter = GameObject.Find("Benchmark Hitter").collider;
    }

    public static bool Ready()
    {
        return instance != null && instance.receiver != null && GameStats.instance != null;
    }

    // count hits from the first hitter's stick; -1 when the host is not ready.
    public static long Hits(int count)
    {
        if (!Ready())
            return -1;
        HitReceiver receiver = instance.receiver;
        Collider hitter = instance.hitter;
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
            receiver.ReceiveHit(hitter);
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public static long BareCounts(int count)
    {
        if (!Ready())
            return -1;
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
            GameStats.IncrementCount5(UnitDescriptor.UnitType.Peasant);
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    // What the road left: the unit type's five counters and the score.
    public static string Tally()
    {
        GameStats stats = GameStats.instance;
        const UnitDescriptor.UnitType peasant = UnitDescriptor.UnitType.Peasant;
        ScoreKeeper keeper = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreKeeper>();
        return stats.GetCount3(peasant) + " " + stats.GetCount5(peasant) + " score " + keeper.Total;
    }
}
