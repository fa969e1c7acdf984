using System.Collections.Generic;
using OvanaEngine;

// Walks one peasant over the level's spawn grid: straight toward its
// current cell at its own speed, the body turning toward the way it walks
// at most half a turn a second, and on arrival asks its behaviour which
// link to take next. While it walks a link it holds that link and its
// reverse disabled, so no other peasant chooses the same stretch: the
// first of two peasants choosing in one frame has moved before the second
// chooses. Spawners place a peasant with Place; a scene peasant places
// itself on one of its start cells.
//
// Sections: fields; engine messages; walking; the links; accessors.
public class PeasantMover : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    Transform cachedTransform;
    // Set on the prefab; asked at every cell.
    public PeasantBehaviourBase behaviour;
    // Stored with the scene by value, so the peasant is placed on the
    // grid's own cell at a start cell's grid position.
    public List<GridCell> startCells = new List<GridCell>();
    // The cell walked to or stood on, and the one come from (the same right after Place).
    GridCell currentCell;
    GridCell previousCell;
    public float minSpeed = 6f;
    public float maxSpeed = 10f;
    // False freezes the peasant where it is.
    public bool moving = true;
    // World units a second, drawn by Place.
    public float speed;
    // 0: entered at the East edge (the last column), 1: at the West edge (column 0).
    int side;
    // Set once it has told it stands without a cell; cleared when it has one again.
    bool reportedWithoutCell;
    // Radians of turning a second: half a turn.
    const float TurnRate = (float)System.Math.PI;

    // The level's grid, shared by every mover and the behaviours; looked up
    // again by the first mover to wake after its grid is destroyed.
    static SpawnPointGrid grid;

    // ---- Engine messages -------------------------------------------------------------------
    void Awake()
    {
        if (grid == null)
            grid = GameObject.FindGameObjectWithTag(GameConstants.Tags.SpawnGrid).GetComponent<SpawnPointGrid>();
    }

    void Start()
    {
        if (startCells.Count > 0)
            Place(GridCellOf(startCells[GameRandom.range(0, startCells.Count)]), 0);
    }

    void Update()
    {
        if (currentCell == null)
        {
            // Once, not every frame it waits, until it has had a cell again.
            if (!reportedWithoutCell)
                Debug.Log(gameObject.name + GameConstants.Logs.MoverWithoutCell, this);
            reportedWithoutCell = true;
            return;
        }
        reportedWithoutCell = false;
        if (!moving)
            return;
        Walk(Time.deltaTime);
    }

    // A destroyed peasant is disabled first, so its link is never left held.
    void OnDisable()
    {
        if (previousCell != null && currentCell != null)
            SetLinksEnabled(previousCell, currentCell, true);
    }

    // Editor view: the start cells.
    void OnDrawGizmos()
    {
        Gizmos.color = Color.red;
        foreach (GridCell cell in startCells)
            Gizmos.DrawSphere(cell.position, 0.2f);
    }

    // ---- Walking ---------------------------------------------------------------------------
    // The transform is not moved: the peasant walks to the cell from where it stands.
    public void Place(GridCell cell, int side)
    {
        currentCell = cell;
        previousCell = cell;
        this.side = side;
        speed = GameRandom.floatRange(minSpeed, maxSpeed);
    }

    void Walk(float dt)
    {
        Transform own = CachedTransform;
        Vector3 toTarget = currentCell.position - own.position;
        float distance = toTarget.magnitude;
        Vector3 direction = toTarget / distance;
        float step = speed * dt;
        if (step < distance)
        {
            own.forward = Vector3.RotateTowards(own.forward, direction, TurnRate * dt, 4f + 2f * distance);
            own.position = own.position + direction * step;
            return;
        }
        own.position = currentCell.position;
        if (behaviour == null)
            return;
        GridLink link = behaviour.ChooseNext(currentCell, previousCell);
        if (link != null)
            MoveTo(grid.GetCellAt(link.targetIndex));
    }

    // Releases the link just walked and holds the one now taken; a link out
    // of the grid (a level-data error) leaves the mover without a cell.
    public void MoveTo(GridCell cell)
    {
        if (previousCell != null && currentCell != null)
            SetLinksEnabled(previousCell, currentCell, true);
        previousCell = currentCell;
        currentCell = cell;
        if (previousCell != null && currentCell != null)
            SetLinksEnabled(previousCell, currentCell, false);
    }

    // ---- The links -------------------------------------------------------------------------
    // Both directions between a and b.
    public void SetLinksEnabled(GridCell a, GridCell b, bool enabled)
    {
        int indexOfA = grid.IndexOfCell(a);
        int indexOfB = grid.IndexOfCell(b);
        foreach (GridLink link in a.links)
            if (link.targetIndex == indexOfB)
                link.enabled = enabled;
        foreach (GridLink link in b.links)
            if (link.targetIndex == indexOfA)
                link.enabled = enabled;
    }

    // The grid's own cell at the stored cell's grid position (the stored one when the grid has none there).
    GridCell GridCellOf(GridCell stored)
    {
        return grid.GetCellAtPosition(stored.gridPosition) ?? stored;
    }

    // ---- Accessors -------------------------------------------------------------------------
    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    public GridCell CurrentCell { get { return currentCell; } set { currentCell = value; } }

    public GridCell PreviousCell { get { return previousCell; } set { previousCell = value; } }

    public int Side { get { return side; } set { side = value; } }

    public static SpawnPointGrid Grid { get { return grid; } set { grid = value; } }
}
