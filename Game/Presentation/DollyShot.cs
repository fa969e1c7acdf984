using System.Collections;
using OvanaEngine;

// A camera moving from a start point to an end point over the shot's
// duration on game time, eased by an easing mode (CameraEasing), turning
// from the start point's rotation to the end point's, or looking at the
// look target when there is one; optionally its field of view blends
// between two values. Each pose reads the points again, so points that
// move while the dolly runs are followed. Without an end point it holds its
// start pose until the shot ends.
//
// Sections: fields; activation; the move; the pose.
public class DollyShot : TimedShot
{
    // ---- Fields ----------------------------------------------------------------------------
    public Transform startPoint;
    // May be unset.
    public Transform endPoint;
    // When set, the point is moved onto its override at activation.
    public Transform startOverride;
    public Transform endOverride;
    public int easing;
    public bool blendFieldOfView;
    public float startFieldOfView = DefaultFieldOfView;
    public float endFieldOfView = DefaultFieldOfView;

    internal Vector3 startPosition;
    internal Vector3 endPosition;
    internal Vector3 currentPosition;
    internal Quaternion startRotation;
    internal Quaternion endRotation;
    internal Quaternion currentRotation;
    internal float currentFieldOfView = DefaultFieldOfView;
    internal Timer timer;
    internal float progress;

    // The points the run uses: each taken from its authored field the first time it is needed.
    Transform usedStart;
    Transform usedEnd;
    bool startTaken;
    bool endTaken;

    Transform StartPoint
    {
        get
        {
            if (!startTaken)
            {
                usedStart = startPoint;
                startTaken = true;
            }
            return usedStart;
        }
    }

    Transform EndPoint
    {
        get
        {
            if (!endTaken)
            {
                usedEnd = endPoint;
                endTaken = true;
            }
            return usedEnd;
        }
    }

    // The end point, or the start point when there is none.
    Transform EndOrStart
    {
        get
        {
            Transform end = EndPoint;
            return end != null ? end : StartPoint;
        }
    }

    // ---- Activation ------------------------------------------------------------------------
    public override void OnActivated()
    {
        if (startOverride != null)
            MoveOnto(StartPoint, startOverride);
        if (endOverride != null)
            MoveOnto(EndPoint, endOverride);
        base.OnActivated();
        Transform start = StartPoint;
        startPosition = start.position;
        startRotation = start.rotation;
        Transform end = EndOrStart;
        endPosition = end.position;
        endRotation = end.rotation;
        currentFieldOfView = startFieldOfView;
        currentPosition = startPosition;
        currentRotation = startRotation;
        StartCoroutine(GameConstants.Coroutines.DollyMove);
    }

    static void MoveOnto(Transform point, Transform onto)
    {
        point.position = onto.position;
        point.rotation = onto.rotation;
    }

    public override void OnDeactivated()
    {
        base.OnDeactivated();
        StopCoroutine(GameConstants.Coroutines.DollyMove);
    }

    // ---- The move --------------------------------------------------------------------------
    // The progress is not set to 1 at the end: it keeps the last running frame's value.
    internal IEnumerator MoveRoutine()
    {
        currentPosition = startPosition;
        currentRotation = startRotation;
        currentFieldOfView = startFieldOfView;
        if (EndPoint == null)
        {
            yield return null;
            yield break;
        }
        timer = new Timer(duration);
        while (timer)
        {
            progress = CameraEasing.Ease(easing, timer.Progress);
            yield return null;
        }
    }

    // ---- The pose --------------------------------------------------------------------------
    public override void GetPose(ref Vector3 position, ref Vector3 forward, ref Vector3 up)
    {
        Transform start = StartPoint;
        startPosition = start.position;
        startRotation = start.rotation;
        Transform end = EndOrStart;
        endPosition = end.position;
        endRotation = end.rotation;
        float t = Mathf.Clamp01(progress);
        currentPosition = Vector3.Lerp(startPosition, endPosition, t);
        currentRotation = Quaternion.Lerp(startRotation, endRotation, t);
        if (blendFieldOfView)
            currentFieldOfView = Mathf.Lerp(startFieldOfView, endFieldOfView, t);
        position = currentPosition;
        forward = lookTarget != null ? (lookTarget.position - currentPosition).normalized
                                     : currentRotation * Vector3.forward;
        up = Vector3.up;
    }

    public override void GetFov(ref float fieldOfView)
    {
        fieldOfView = currentFieldOfView;
    }
}
