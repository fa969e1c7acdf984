using System;
using System.Collections.Generic;
using OvanaEngine;

// Builds the level's worth of waypoint paths and runs a mover's per-frame
// curve calls, for the path benchmarks. The routes are the ones the C++
// reference integrates: route r, node i at (10 i, 0, 4 (i mod 2) + r) with
// its direction turned a little left or right of +x, handles -3 and 3.
public static class PathBenchmarkHost
{
    public const int Routes = 30;
    public const int NodesPerRoute = 6;

    static readonly List<WaypointNode>[] routes = MakeRoutes();
    static IPathCurve framePath;

    static List<WaypointNode>[] MakeRoutes()
    {
        List<WaypointNode>[] made = new List<WaypointNode>[Routes];
        for (int r = 0; r < Routes; ++r)
        {
            made[r] = new List<WaypointNode>();
            for (int i = 0; i < NodesPerRoute; ++i)
            {
                WaypointNode node = new WaypointNode(new Vector3(10f * i, 0f, 4f * (i % 2) + r),
                                                     new Vector3(1f, 0f, i % 2 == 0 ? 0.5f : -0.5f).normalized);
                node.inLength = -3f;
                node.outLength = 3f;
                made[r].Add(node);
            }
        }
        return made;
    }

    // What WaypointPath.BuildCurve does for an open path, for every route; the summed lengths.
    static float Build()
    {
        float total = 0f;
        for (int r = 0; r < Routes; ++r)
        {
            List<WaypointNode> nodes = routes[r];
            CompositeCurve composite = new CompositeCurve();
            for (int i = 1; i < nodes.Count; ++i)
                composite.Add(WaypointPath.MakeSegmentCurve(nodes[i - 1], nodes[i]));
            composite.ReplaceStraightSegments(0.001f);
            composite.SetOffset(new Vector3(0f, 0f, 40f * r));
            total += composite.Length;
            if (framePath == null)
                framePath = composite;
        }
        return total;
    }

    public static float BuildPaths()
    {
        return Build();
    }

    // frames mover frames on the first route: the parameter at the frame's
    // fraction, the point and the tangent there. Returns the bytes the
    // frames allocated on this thread.
    public static long RunFrames(int frames)
    {
        if (framePath == null)
            Build();
        IPathCurve path = framePath;
        Vector3 sum = Vector3.zero;
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int frame = 0; frame < frames; ++frame)
        {
            float t = path.GetParameterAtFraction((frame % 1000) / 1000f, 15);
            sum += path.GetPoint(t) + path.GetTangent(t);
        }
        long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return float.IsNaN(sum.x) ? -1 : allocated;
    }
}
