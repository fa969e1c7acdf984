using OvanaEngine;

// One stretch of a level: the peasants sent in while the giant walks it,
// the waypoint path the giant walks there and the segment after it (null at
// the end of the chain). Scene data only; the giant's mover walks the chain
// from its first segment, and the peasant spawner runs the entries of the
// segment being walked.
public class LevelSegment : MonoBehaviour
{
    public SpawnEntry[] spawnEntries = new SpawnEntry[0];
    public WaypointPath path;
    public LevelSegment next;
}
