using OvanaEngine;

// Makes an actor (a pursuing creature, a crowd member) run after the giant
// over the ground: each frame it turns toward a point a few units above the
// giant, runs toward it at its own speed and snaps to the ground under it.
// Over no ground it keeps the moved position, so it may rise toward the
// aimed point. Speed, aimed height and a scatter of the start position are
// drawn when it starts.
public class GroundFollower : MonoBehaviour
{
    const float MinSpeed = 5f;
    const float MaxSpeed = 7f;
    const float MinAimHeight = 3f;
    const float MaxAimHeight = 5f;
    const float MinScatter = 1f;
    const float MaxScatter = 5f;
    // The ground ray starts this far above the moved position and reaches this far down.
    const float RayStartHeight = 1f;
    const float RayLength = 10f;

    // The player-tagged object's transform, found at start.
    public Transform giant;
    Transform cachedTransform;
    public float speed;
    // Layers that count as ground.
    public int groundMask;
    // The point aimed at, relative to the giant.
    public Vector3 targetOffset;

    void Start()
    {
        giant = GameObject.FindWithTag(GameConstants.Tags.Player).transform;
        targetOffset = Vector3.up * GameRandom.floatRange(MinAimHeight, MaxAimHeight);
        speed = GameRandom.floatRange(MinSpeed, MaxSpeed);
        Transform own = CachedTransform;
        own.position = own.position + GameRandom.onUnitSphere().normalized * GameRandom.floatRange(MinScatter, MaxScatter);
    }

    void Update()
    {
        Transform own = CachedTransform;
        Vector3 target = giant.position + targetOffset;
        own.forward = target - own.position;
        Vector3 moved = own.position + own.forward * speed * Time.deltaTime;
        RaycastHit hit;
        if (Physics.Raycast(moved + Vector3.up * RayStartHeight, Vector3.down, out hit, RayLength, groundMask))
            moved = hit.point;
        own.position = moved;
    }

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }
}
