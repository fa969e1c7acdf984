using OvanaEngine;

// Loads the playable level and follows its giant along the chain: each
// segment change, the path-completed event, and every 50 frames the body's
// sideways offset from the path point (positive to the walker's right).
// Flat markers every 3 units along the chain's centre line show the path in
// the captured frames.
public class GiantWalkProbe : MonoBehaviour
{
    const int Cube = 3;
    const float MarkerSpacing = 3f;

    GiantMover mover;
    LevelSegment lastSegment;
    int frame;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        mover = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<GiantMover>();
        lastSegment = mover.currentSegment;
        Probe.Log("giant starts on", lastSegment.gameObject.name);
        for (LevelSegment segment = lastSegment; segment != null; segment = segment.next)
            MarkPath(segment.path.Path);
        mover.SegmentCompleted += OnSegmentCompleted;
        GameEvents.PathCompleted += OnPathCompleted;
    }

    static void MarkPath(IPathCurve path)
    {
        int count = Mathf.RoundToInt(path.Length / MarkerSpacing);
        for (int i = 0; i <= count; ++i)
        {
            float t = path.GetParameterAtFraction((float)i / count, GiantMover.FractionSteps);
            GameObject marker = GameObject.CreatePrimitive(Cube);
            marker.transform.position = path.GetPoint(t) + new Vector3(0f, 0.05f, 0f);
            marker.transform.localScale = new Vector3(0.8f, 0.1f, 0.8f);
        }
    }

    void OnDestroy()
    {
        if (mover != null)
            mover.SegmentCompleted -= OnSegmentCompleted;
        GameEvents.PathCompleted -= OnPathCompleted;
    }

    void OnSegmentCompleted(LevelSegment finished)
    {
        Probe.Log("segment completed", finished.gameObject.name + " in frame " + Time.frameCount);
    }

    void OnPathCompleted()
    {
        Probe.Log("path completed in frame", Time.frameCount);
    }

    void LateUpdate()
    {
        if (mover == null)
            return;
        ++frame;
        if (mover.currentSegment != lastSegment)
        {
            lastSegment = mover.currentSegment;
            Probe.Log("segment now", lastSegment != null ? lastSegment.gameObject.name : "null");
        }
        if (frame % 50 == 0 && lastSegment != null)
        {
            Vector3 right = Vector3.Cross(Vector3.up, mover.PathDirection).normalized;
            float offset = Vector3.Dot(mover.bodyTransform.position - mover.PathPosition, right);
            Probe.Log("offset right of the path in frame " + Time.frameCount, Mathf.Round(offset * 100f) / 100f);
        }
    }
}
