using System;
using OvanaEngine;

// One kind of peasant a level segment sends in while the giant walks it:
// the peasant spawner keeps placing copies of the prefab at the grid's edge
// leadDistance ahead of the giant, one every interval × 1.5 seconds of game
// time. Scene data, an element of LevelSegment.spawnEntries.
[Serializable]
public class SpawnEntry
{
    // Carries a PeasantMover, normally a peasant behaviour and a UnitDescriptor.
    public GameObject prefab;
    public float interval = 1f;
    // Along the giant's path, in path length units.
    public float leadDistance = 75f;
}
