using OvanaEngine;

// One stretch of a level: the waypoint path the giant walks there and the
// segment after it (null at the end of the chain). Scene data only; the
// giant's mover walks the chain from its first segment.
public class LevelSegment : MonoBehaviour
{
    public WaypointPath path;
    public LevelSegment next;
}
