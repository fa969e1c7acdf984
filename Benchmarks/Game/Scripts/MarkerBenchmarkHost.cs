using OvanaEngine;

// A segment marker over a turned reference and two ends, for the benchmark
// of IsForward (two inverse point transforms) against one inverse point
// transform of the reference.
public class MarkerBenchmarkHost : MonoBehaviour
{
    SegmentMarker marker;
    Transform reference;
    Vector3 point = new Vector3(3f, 1f, 4f);

    public void MakeMarker()
    {
        reference = new GameObject("Benchmark Reference").transform;
        reference.position = new Vector3(1f, 2f, 3f);
        reference.rotation = Quaternion.Euler(0f, 30f, 0f);
        Transform endA = new GameObject("Benchmark End A").transform;
        endA.position = new Vector3(3f, 7f, 4f);
        Transform endB = new GameObject("Benchmark End B").transform;
        endB.position = new Vector3(-2f, 0f, 1f);
        marker = new GameObject("Benchmark Marker").AddComponent<SegmentMarker>();
        marker.referenceTransform = reference;
        marker.endA = endA;
        marker.endB = endB;
    }

    public bool ForwardCalls(int count)
    {
        bool any = false;
        for (int i = 0; i < count; ++i)
            any |= marker.IsForward();
        return any;
    }

    public bool InverseCalls(int count)
    {
        float sum = 0f;
        for (int i = 0; i < count; ++i)
            sum += reference.InverseTransformPoint(point).z;
        return sum != 0f;
    }
}
