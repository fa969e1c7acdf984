using System.Collections.Generic;
using OvanaEngine;

// Carries the giant along its chain of level segments at its SpeedBlender's
// speed, each segment's waypoint path in turn, while the first touch steers
// it sideways: the touch is cast onto the horizontal plane through the body
// and the giant slides toward that point's offset from the centre line, up
// to maxLateralOffset on either side. It tells SegmentCompleted when a
// segment is finished, keeps the giant's progress through the level for
// spawning, and at the end of the chain raises the path-completed event.
// The fraction it keeps is the arc-length fraction of the current path,
// converted to the curve parameter before every evaluation.
//
// Sections: fields; engine messages; the path; steering; the grid cell;
// jumping to a point; accessors.
public class GiantMover : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    // Integration steps of the fraction-to-parameter conversion.
    internal const int FractionSteps = 15;
    const int ClosestPointIterations = 10;
    // A level starts at 20 % of the first path, not at its start.
    internal const float StartFraction = 0.2f;
    // How fast the facing turns toward the direction actually moved.
    const float FacingTurnRate = 5f;

    public delegate void SegmentHandler(LevelSegment finished);

    // Raised with the segment just finished, before the next becomes current.
    public event SegmentHandler SegmentCompleted = IgnoreSegment;
    // The segment walked; null once the chain has ended. Set in the scene to the first.
    public LevelSegment currentSegment;
    // The giant's body, which the mover places and turns.
    public Transform bodyTransform;
    internal readonly List<IPathCurve> pathCurves = new List<IPathCurve>();
    internal SpawnPointGrid spawnGrid;
    internal SpeedBlender speedSource;
    internal Camera gameCamera;
    GridCell currentCell;
    LevelSegment previousSegment;
    // The travelled fraction of the current path's arc length; read by the camera rig.
    public float pathFraction = StartFraction;
    internal Vector3 lastPosition;
    internal Vector3 moveDirection;
    internal Vector3 facing;
    public float maxLateralOffset = 10f;
    internal float levelProgress;
    internal float lateralOffset;
    internal float lateralVelocity;
    internal float steerSign;
    Vector3 pathPosition;
    Vector3 pathDirection;

    static void IgnoreSegment(LevelSegment finished)
    {
    }

    // ---- Engine messages -------------------------------------------------------------------
    void Start()
    {
        AimController.controlEnabled = true;
        spawnGrid = GameObject.FindGameObjectWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
        speedSource = GameObject.FindGameObjectWithTag(GameConstants.Tags.Player).GetComponent<SpeedBlender>();
        gameCamera = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<Camera>();
        BuildCurveList();
    }

    void BuildCurveList()
    {
        for (LevelSegment segment = currentSegment; segment != null; segment = segment.next)
            pathCurves.Add(segment.path.Path);
    }

    void Update()
    {
        if (currentSegment == null)
            return;
        float dt = Time.deltaTime;
        lastPosition = bodyTransform.position;
        // In the frame the chain ends (or a benchmark pass of it) the body is
        // not placed on the path, so steering from where it stands would add
        // the offset a second time: it stays where it stood.
        if (AdvanceAlongPath(dt))
            Steer(dt);
        moveDirection = GeometryUtil.FlattenY(bodyTransform.position - lastPosition).normalized;
        facing = Vector3.Lerp(facing, moveDirection, dt * FacingTurnRate).normalized;
        bodyTransform.forward = facing;
        currentCell = FindCurrentCell();
    }

    // ---- The path --------------------------------------------------------------------------
    // False when the chain ended in this frame, with the body left unplaced.
    bool AdvanceAlongPath(float dt)
    {
        IPathCurve curve = currentSegment.path.Path;
        pathFraction += speedSource.Speed / curve.Length * dt;
        if (pathFraction > 1f)
        {
            // The excess carries over in fractions, not rescaled to the next path's length.
            pathFraction -= 1f;
            previousSegment = currentSegment;
            LevelSegment next = currentSegment.next;
            if (next == null)
            {
                EndChain();
                return false;
            }
            SegmentCompleted(currentSegment);
            currentSegment = next;
            curve = currentSegment.path.Path;
        }
        float t = curve.GetParameterAtFraction(pathFraction, FractionSteps);
        pathPosition = curve.GetPoint(t);
        pathDirection = GeometryUtil.FlattenY(curve.GetTangent(t));
        bodyTransform.position = pathPosition;
        bodyTransform.forward = pathDirection;
        return true;
    }

    // A benchmark run leaves the state as it is and walks the last path
    // again (the frame-rate counter's end of the run belongs here once the
    // diagnostics overlay exists).
    void EndChain()
    {
        if (DebugTimeKeys.benchmarkMode)
            return;
        AimController.controlEnabled = false;
        GameEvents.RaisePathCompleted();
        currentSegment = null;
    }

    // ---- Steering --------------------------------------------------------------------------
    // The body stands on the path point facing along the path, so the
    // target's local x is its signed distance from the centre line. Without
    // a touch ground point the target is where the body stood, which keeps
    // the offset.
    void Steer(float dt)
    {
        Vector3 target;
        if (!TryGetTouchGroundPoint(out target))
            target = lastPosition;
        Vector3 local = GeometryUtil.FlattenZ(bodyTransform.InverseTransformPoint(target));
        float wanted = LateralSteering.WantedOffset(local.x, maxLateralOffset);
        LateralSteering.Step(ref lateralOffset, ref lateralVelocity, ref steerSign, wanted,
                             speedSource.SideSpeedLimit, dt);
        bodyTransform.position = bodyTransform.position + bodyTransform.right * lateralOffset;
    }

    // The first touch, whatever its phase, cast onto the horizontal plane
    // through the body. A ray that misses the plane counts as no touch: the
    // body's own position is on the centre line now and would steer the
    // giant back to it.
    bool TryGetTouchGroundPoint(out Vector3 point)
    {
        point = Vector3.zero;
        // touchCount and GetTouch (0) read the first touch without the array copy.
        if (Input.touchCount == 0)
            return false;
        Vector2 touch = Input.GetTouch(0).position;
        if (DebugTimeKeys.benchmarkMode)
            touch = BenchmarkPointer.Position();
        Ray ray = gameCamera.ScreenPointToRay(new Vector3(touch.x, touch.y, 0f));
        return AimGeometry.TryGroundHit(ray, bodyTransform.position, out point);
    }

    // ---- The grid cell ---------------------------------------------------------------------
    // Column 0 of the row at the giant's progress along the whole chain;
    // null past the last row or once the chain has ended.
    GridCell FindCurrentCell()
    {
        WaypointPath data = CurrentPathData;
        if (data == null)
            return null;
        IPathCurve current = data.Path;
        float distance = 0f;
        for (int i = 0; i < pathCurves.Count && pathCurves[i] != current; ++i)
            distance += pathCurves[i].Length;
        distance += current.Length * pathFraction;
        levelProgress = distance / spawnGrid.totalLength;
        int row = Mathf.RoundToInt(spawnGrid.rowCount * levelProgress);
        if (row >= spawnGrid.rowCount)
            return null;
        return spawnGrid.GetCell(0, row);
    }

    // ---- Jumping to a point ----------------------------------------------------------------
    // Jumps to the point of the current path nearest to the given one, with
    // the given sideways offset; the next Update places the body. The
    // nearest point's parameter is turned back into the arc-length fraction
    // the mover keeps, so the jump lands on that point.
    public void SamplePath(Vector3 point, float offset)
    {
        IPathCurve curve = currentSegment.path.Path;
        float t;
        curve.GetClosestPoint(point, ClosestPointIterations, out t);
        pathFraction = PathFractionSearch.FractionAtParameter(curve, t, FractionSteps);
        lateralOffset = offset;
    }

    // ---- Accessors -------------------------------------------------------------------------
    // The path of the current segment; null once the chain has ended.
    public WaypointPath CurrentPathData
    {
        get { return currentSegment != null ? currentSegment.path : null; }
    }

    public Vector3 PathPosition { get { return pathPosition; } set { pathPosition = value; } }

    public Vector3 PathDirection { get { return pathDirection; } set { pathDirection = value; } }

    public GridCell CurrentCell { get { return currentCell; } set { currentCell = value; } }

    public LevelSegment PreviousSegment { get { return previousSegment; } set { previousSegment = value; } }
}
