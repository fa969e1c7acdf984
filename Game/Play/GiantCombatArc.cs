using OvanaEngine;

// The arc in front of the giant that its strikes sweep, in three ranges:
// the centre third around the base direction and a third on either side,
// out to arcAngle degrees. The base direction is the mover's path direction
// while the game runs (the transform's forward in the editor); positive
// angles turn toward the giant's right. It follows which range the player
// aims into, and builds the sweep of a range with the reach of the giant's
// weapon mode. The strikes themselves always sweep the centre range.
//
// Sections: the sweep range; fields; directions; ranges; aiming; gizmos.
public class GiantCombatArc : MonoBehaviour
{
    // ---- The sweep range ---------------------------------------------------------------------
    // One sweep of the hit box: from one direction to another, with the box
    // reaching that far along the way.
    public struct GiantSweepRange
    {
        public Vector3 from;
        public Vector3 to;
        public float reach;

        public GiantSweepRange(Vector3 from, Vector3 to, float reach)
        {
            this.from = from;
            this.to = to;
            this.reach = reach;
        }
    }

    public const int Centre = 0;
    public const int Left = 1;
    public const int Right = 2;
    // Where the centre third ends, as a share of the half-angle: 14.85 degrees of 45.
    public const float InnerShare = 0.33f;

    // ---- Fields ------------------------------------------------------------------------------
    public AimController aim;
    public GiantMover mover;
    public GiantCombat combat;
    Transform cachedTransform;
    // Degrees from the base direction to either edge.
    public float arcAngle = 45f;
    public float reachUnarmed = 9.5f;
    public float reachArmed = 15f;
    public Vector3 aimDirection;
    public int currentSide;

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    // ---- Directions --------------------------------------------------------------------------
    // Every weapon mode but Unarmed reaches as far as the weapon.
    public float GetReach()
    {
        return combat.weaponMode != GiantCombat.WeaponMode.Unarmed ? reachArmed : reachUnarmed;
    }

    public Vector3 BaseDirection()
    {
        return Application.isPlaying ? mover.PathDirection : CachedTransform.forward;
    }

    // The base turned by the angle: the up vector is the pivot of the turn,
    // which for an upright giant and a horizontal base turns it about the
    // vertical axis.
    public Vector3 DirectionAt(float angle)
    {
        return GeometryUtil.RotateAround(BaseDirection(), CachedTransform.up, Quaternion.Euler(0f, angle, 0f)).normalized;
    }

    public Vector3 RightEdge() { return DirectionAt(arcAngle); }

    public Vector3 RightInner() { return DirectionAt(InnerShare * arcAngle); }

    public Vector3 LeftEdge() { return DirectionAt(-arcAngle); }

    public Vector3 LeftInner() { return DirectionAt(-InnerShare * arcAngle); }

    // ---- Ranges ------------------------------------------------------------------------------
    // The centre sweeps right to left, the left third outward and the right
    // third inward; any other side code the centre left to right.
    public GiantSweepRange GetRange(int side)
    {
        float reach = GetReach();
        switch (side)
        {
        case Centre:
            return new GiantSweepRange(RightInner(), LeftInner(), reach);
        case Left:
            return new GiantSweepRange(LeftInner(), LeftEdge(), reach);
        case Right:
            return new GiantSweepRange(RightEdge(), RightInner(), reach);
        default:
            return new GiantSweepRange(LeftInner(), RightInner(), reach);
        }
    }

    public GiantSweepRange GetCurrentRange()
    {
        return GetRange(currentSide);
    }

    public int CurrentSide { get { return currentSide; } }

    // The range's directions as seen from the base direction: what they are
    // for a base along +z. The sweeper turns a range's directions by its own
    // facing, so a range in this frame sweeps about the way the sweeper faces;
    // a world-space range would be turned by the base's heading twice.
    public GiantSweepRange RelativeToBase(GiantSweepRange range)
    {
        Quaternion fromBase = Quaternion.Inverse(Quaternion.LookRotation(BaseDirection(), CachedTransform.up));
        return new GiantSweepRange(fromBase * range.from, fromBase * range.to, range.reach);
    }

    // ---- Aiming ------------------------------------------------------------------------------
    // The centre range while the aim lies strictly closer to the forward
    // direction than the inner boundary; else the aim controller's side, 2
    // for the right and 1 for anything else.
    void Update()
    {
        aimDirection = (aim.GroundPoint - CachedTransform.position).normalized;
        Vector3 forward = CachedTransform.forward;
        float toAim = Vector3.Dot(forward, aimDirection);
        float toInner = Vector3.Dot(forward, RightInner());
        if (toInner < toAim)
            currentSide = Centre;
        else
            currentSide = aim.Side == AimGeometry.Right ? Right : Left;
    }

    // ---- Gizmos ------------------------------------------------------------------------------
    // The three ranges in white, and the one aimed into again in green.
    void OnDrawGizmos()
    {
        DrawRange(Color.white, RightInner(), LeftInner());
        DrawRange(Color.white, LeftInner(), LeftEdge());
        DrawRange(Color.white, RightEdge(), RightInner());
        GiantSweepRange current = GetCurrentRange();
        DrawRange(Color.green, current.from, current.to);
    }

    void DrawRange(Color color, Vector3 first, Vector3 second)
    {
        Vector3 origin = CachedTransform.position;
        float reach = GetReach();
        GizmoLines.draw(origin, origin + first * reach, color);
        GizmoLines.draw(origin, origin + second * reach, color);
        GizmoLines.setColor(color);
        Vector3 middle = Vector3.Lerp(first, second, 0.5f).normalized;
        GizmoDraw.DrawArc(origin, middle * reach, Vector3.Angle(first, second) / 360f);
    }
}
