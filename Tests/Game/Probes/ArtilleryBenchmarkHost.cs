using System;
using OvanaEngine;

// The artillery benchmark's host in its scene: 50 shells high over the
// ground, each flown frame by frame with its ray-cast (they meet nothing),
// against the same 50 bare ray-casts a frame; each loop answers the managed
// bytes it allocated. The benchmark reaches it through its static calls.
public class ArtilleryBenchmarkHost : MonoBehaviour
{
    public const int Shells = 50;
    const float FrameTime = 0.02f;
    static readonly Vector3 Launch = new Vector3(0f, 0f, 200f);
    static ArtilleryBenchmarkHost instance;
    public GameObject shell;
    Projectile[] flying;
    Vector3[] starts;
    int mask;

    void Awake()
    {
        instance = this;
    }

    void Start()
    {
        flying = new Projectile[Shells];
        starts = new Vector3[Shells];
        for (int i = 0; i < Shells; ++i)
        {
            starts[i] = new Vector3((i % 10) * 20f - 90f, 500f, (i / 10) * 20f - 40f);
            flying[i] = ((GameObject)Instantiate(shell, starts[i], Quaternion.identity)).GetComponent<Projectile>();
        }
        mask = flying[0].collisionLayers;
    }

    public static bool Ready()
    {
        return instance != null && instance.flying != null && instance.flying[Shells - 1] != null;
    }

    // frames of the 50 shells' flight from their starts; -1 when the host is not ready.
    public static long Flights(int frames)
    {
        if (!Ready())
            return -1;
        Projectile[] flying = instance.flying;
        for (int i = 0; i < Shells; ++i)
        {
            flying[i].transform.position = instance.starts[i];
            flying[i].velocity = Launch;
        }
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int frame = 0; frame < frames; ++frame)
            for (int i = 0; i < Shells; ++i)
                flying[i].Fly(FrameTime);
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    // The same frames' ray-casts alone: one step's length along +z from each start.
    public static long BareRays(int frames)
    {
        if (!Ready())
            return -1;
        Vector3[] starts = instance.starts;
        int mask = instance.mask;
        float length = Launch.magnitude * FrameTime;
        long before = GC.GetAllocatedBytesForCurrentThread();
        RaycastHit hit;
        for (int frame = 0; frame < frames; ++frame)
            for (int i = 0; i < Shells; ++i)
                Physics.Raycast(starts[i], Vector3.forward, out hit, length, mask);
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }

    // Shells that struck something (none should): their flights stopped casting.
    public static int Struck()
    {
        int struck = 0;
        foreach (Projectile projectile in instance.flying)
            if (projectile == null || projectile.Struck)
                ++struck;
        return struck;
    }
}
