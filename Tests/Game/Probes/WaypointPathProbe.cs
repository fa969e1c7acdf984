using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// "Path 1" of the playable level as the builder stored it: its nodes, its
// built curve's length against its segments', its start at the object's
// position plus node 0, and the curve following its object once the object
// moves. Before the load, the one geometry helper that reads a transform.
// The probe keeps its object across the load to see the level.
public class WaypointPathProbe : MonoBehaviour
{
    int phase;
    GameObject pathObject;
    WaypointPath path;

    static string Rounded(Vector3 v)
    {
        return "(" + Round(v.x) + ", " + Round(v.y) + ", " + Round(v.z) + ")";
    }

    static string Round(float f)
    {
        float r = Mathf.Round(f * 10000f) / 10000f;
        return (r == 0f ? 0f : r).ToString("R", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        GameObject turned = new GameObject("Turned");
        turned.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
        turned.transform.localScale = new Vector3(3f, 3f, 3f);
        Probe.Row("TransformDirectionUnscaled(yaw 90, scale 3, (0, 0, 2))",
                  () => Rounded(GeometryUtil.TransformDirectionUnscaled(turned.transform, new Vector3(0f, 0f, 2f))));
        Probe.Row("TransformDirectionUnscaled(yaw 90, scale 3, (1, 2, 0))",
                  () => Rounded(GeometryUtil.TransformDirectionUnscaled(turned.transform, new Vector3(1f, 2f, 0f))));
        Probe.Row("TransformPoint(yaw 90, scale 3, (0, 0, 2))",
                  () => Rounded(turned.transform.TransformPoint(new Vector3(0f, 0f, 2f))));
    }

    void Update()
    {
        if (phase == 0)
        {
            Application.LoadLevel(1);
            phase = 1;
        }
        else if (phase == 1 && Application.loadedLevel == 1)
        {
            pathObject = GameObject.Find("Path 1");
            path = pathObject.GetComponent<WaypointPath>();
            LogStoredPath();
            pathObject.transform.position = pathObject.transform.position + new Vector3(5f, 0f, 0f);
            phase = 2;
        }
        else if (phase >= 2 && phase < 4)
        {
            ++phase;
        }
        else if (phase == 4)
        {
            Probe.Log("Path 1 moved start", path.Path.GetPoint(0f));
            Probe.Log("Path 1 moved object plus node 0", pathObject.transform.position + path.nodes[0].position);
            phase = 5;
        }
    }

    void LogStoredPath()
    {
        Probe.Log("Path 1 nodes", path.nodes.Count);
        Probe.Log("Path 1 closed", path.closed);
        for (int i = 0; i < path.nodes.Count; ++i)
        {
            WaypointNode node = path.nodes[i];
            Probe.Log("Path 1 node " + i, Rounded(node.position) + " " + Rounded(node.direction) + " " +
                                              Round(node.inLength) + " " + Round(node.outLength));
        }
        CompositeCurve curve = (CompositeCurve)path.Path;
        float sum = 0f;
        List<string> kinds = new List<string>();
        foreach (PathSegment segment in curve.segments)
        {
            sum += segment.curve.Length;
            kinds.Add(segment.curve.GetType().Name);
        }
        // The length adds up the segments' Bezier lengths as built; the
        // straight ones have become lines since, a little longer or shorter.
        float built = 0f;
        for (int i = 1; i < path.nodes.Count; ++i)
            built += WaypointPath.MakeSegmentCurve(path.nodes[i - 1], path.nodes[i]).Length;
        Probe.Log("Path 1 segments", string.Join(" ", kinds.ToArray()));
        Probe.Log("Path 1 length", curve.Length);
        Probe.Log("Path 1 built segment sum", built);
        Probe.Log("Path 1 segment sum", sum);
        Probe.Log("Path 1 start", curve.GetPoint(0f));
        Probe.Log("Path 1 object plus node 0", pathObject.transform.position + path.nodes[0].position);
        Probe.Log("Path 1 end", Rounded(curve.GetPoint(1f)));
    }
}
