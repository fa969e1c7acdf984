using System;
using OvanaEngine;

// What a streamed spawner releases of one peasant prefab: half of count,
// taken up to the next whole number, on every spawn. Scene data.
[Serializable]
public class StreamedSpawnGroup
{
    // Carries a PeasantMover.
    public GameObject prefab;
    public int count;
}
