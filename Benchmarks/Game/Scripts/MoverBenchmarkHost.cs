using System;
using OvanaEngine;

// A giant mover on a chain of 30 bent segments, run frame by frame through
// its own Update, and the bare curve calls such a frame makes, for the
// mover benchmark. The mover stands still (speed 0) halfway along the
// chain's middle segment, so every frame does the same work; the host sets
// what the mover's Start would find by tag, and keeps it disabled so that
// the engine never runs it on its own.
public class MoverBenchmarkHost : MonoBehaviour
{
    const int Segments = 30;
    const int FirstSegment = 15;
    const int Rows = 40;

    GiantMover mover;
    Action moverUpdate;
    IPathCurve[] curves;
    long allocated;

    public void MakeChain()
    {
        LevelSegment[] chain = new LevelSegment[Segments];
        curves = new IPathCurve[Segments];
        for (int i = Segments - 1; i >= 0; --i)
        {
            GameObject holder = new GameObject("Benchmark Segment " + i);
            holder.transform.position = new Vector3(0f, 0f, 30f * i);
            WaypointPath path = holder.AddComponent<WaypointPath>();
            path.nodes.Add(new WaypointNode(Vector3.zero, Vector3.forward));
            path.nodes.Add(new WaypointNode(new Vector3(6f, 0f, 15f), new Vector3(0.5f, 0f, 1f).normalized));
            path.nodes.Add(new WaypointNode(new Vector3(0f, 0f, 30f), Vector3.forward));
            LevelSegment segment = holder.AddComponent<LevelSegment>();
            segment.path = path;
            segment.next = i + 1 < Segments ? chain[i + 1] : null;
            chain[i] = segment;
            curves[i] = path.Path;
        }
        GameObject body = new GameObject("Benchmark Giant");
        SpeedBlender blender = body.AddComponent<SpeedBlender>();
        blender.enabled = false;
        blender.Speed = 0f;
        SpawnPointGrid grid = body.AddComponent<SpawnPointGrid>();
        grid.enabled = false;
        grid.columnCount = 1;
        grid.rowCount = Rows;
        for (int row = 0; row < Rows; ++row)
            grid.cells.Add(new GridCell(new Vector3(0f, 0f, row), new Vector2(0f, row)));
        for (int i = 0; i < Segments; ++i)
            grid.totalLength += curves[i].Length;
        mover = body.AddComponent<GiantMover>();
        mover.enabled = false;
        mover.bodyTransform = body.transform;
        mover.spawnGrid = grid;
        mover.speedSource = blender;
        for (int i = 0; i < Segments; ++i)
            mover.pathCurves.Add(curves[i]);
        mover.currentSegment = chain[FirstSegment];
        mover.pathFraction = 0.5f;
        moverUpdate = (Action)Delegate.CreateDelegate(typeof(Action), mover, "Update");
    }

    // frames of the mover's Update; false when it has left its segment.
    public bool MoverFrames(int frames)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < frames; ++i)
            moverUpdate();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return mover.currentSegment != null && mover.CurrentCell != null;
    }

    // The curve calls of that many such frames: the current curve's length,
    // the parameter at the fraction, the point and tangent there, and the
    // lengths of the curves before it.
    public float CurveCalls(int frames)
    {
        IPathCurve curve = curves[FirstSegment];
        float sum = 0f;
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < frames; ++i)
        {
            float length = curve.Length;
            float t = curve.GetParameterAtFraction(0.5f, GiantMover.FractionSteps);
            Vector3 point = curve.GetPoint(t);
            Vector3 tangent = curve.GetTangent(t);
            float distance = 0f;
            for (int c = 0; c < FirstSegment; ++c)
                distance += curves[c].Length;
            sum += point.x + tangent.z + distance + length;
        }
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    // The bytes the last loop allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
