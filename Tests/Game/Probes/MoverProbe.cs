using OvanaEngine;

// The mover on straight paths of 40, 100 and 40 at --frame-time 0.02, read
// after its update (LateUpdate), which sets up the next frame's case: the
// start and the fraction's growth at speed 8, a fraction of exactly 1, a
// segment change with its carry, 0.3 past the 100-unit end, the end of the
// chain in benchmark mode, and the end of the chain.
public class MoverProbe : MonoBehaviour
{
    GiantMover mover;
    SpeedBlender blender;
    int frame;
    int segmentsCompleted;
    int pathsCompleted;
    float firstFraction;
    Vector3 bodyBeforeEnd;

    static string NameOf(Component c)
    {
        return c != null ? c.gameObject.name : "null";
    }

    static string Rounded(Vector3 v)
    {
        return "(" + Mathf.Round(v.x * 1000f) / 1000f + ", " + Mathf.Round(v.y * 1000f) / 1000f + ", " +
               Mathf.Round(v.z * 1000f) / 1000f + ")";
    }

    // Before any Start: the blender is kept from blending to run.
    void Awake()
    {
        GameObject giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        mover = giant.GetComponent<GiantMover>();
        blender = giant.GetComponent<SpeedBlender>();
        blender.enabled = false;
        blender.Speed = 8f;
        Probe.Log("fraction before the first frame", mover.pathFraction);
        mover.SegmentCompleted += OnSegmentCompleted;
        GameEvents.PathCompleted += OnPathCompleted;
    }

    void OnDestroy()
    {
        mover.SegmentCompleted -= OnSegmentCompleted;
        GameEvents.PathCompleted -= OnPathCompleted;
    }

    void OnSegmentCompleted(LevelSegment finished)
    {
        ++segmentsCompleted;
        Probe.Log("SegmentCompleted", NameOf(finished) + " while current " + NameOf(mover.currentSegment));
    }

    void OnPathCompleted()
    {
        ++pathsCompleted;
    }

    float Length(LevelSegment segment)
    {
        return segment.path.Path.Length;
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 1)
        {
            firstFraction = mover.pathFraction;
            Probe.Log("first frame's step is 8 / 40 x 0.02",
                      Mathf.Abs(firstFraction - 0.2f - 8f / Length(mover.currentSegment) * 0.02f) < 1e-6f);
            Probe.Log("body after the first frame", Rounded(mover.bodyTransform.position));
            Probe.Log("CurrentCell after the first frame is in column 0",
                      mover.CurrentCell != null && mover.CurrentCell.gridPosition.x == 0f);
        }
        else if (frame == 51)
        {
            Probe.Log("fraction gained in 50 frames", Mathf.Round((mover.pathFraction - firstFraction) * 1e4f) / 1e4f);
            blender.Speed = 0f;
            mover.pathFraction = 1f;
        }
        else if (frame == 52)
        {
            Probe.Log("at exactly 1", mover.pathFraction + " " + NameOf(mover.currentSegment) + " " +
                                      Rounded(mover.bodyTransform.position));
            blender.Speed = 8f;
        }
        else if (frame == 53)
        {
            float carry = 8f / Length(mover.PreviousSegment) * 0.02f;
            Probe.Log("past 1", NameOf(mover.currentSegment) + " previous " + NameOf(mover.PreviousSegment) + " " +
                                segmentsCompleted + " completed");
            Probe.Log("the carry is in fractions, not rescaled", Mathf.Abs(mover.pathFraction - carry) < 1e-6f);
            mover.pathFraction = 1f;
            blender.Speed = 0.3f * Length(mover.currentSegment) / 0.02f;
        }
        else if (frame == 54)
        {
            Probe.Log("0.3 past the 100-unit end", NameOf(mover.currentSegment) + " at " +
                                                   Mathf.Round(mover.pathFraction * 1e4f) / 1e4f);
            blender.Speed = 0f;
        }
        else if (frame == 55)
        {
            DebugTimeKeys.benchmarkMode = true;
            mover.pathFraction = 1f;
            blender.Speed = 8f;
        }
        else if (frame == 56)
        {
            Probe.Log("benchmark end", NameOf(mover.currentSegment) + " previous " + NameOf(mover.PreviousSegment) +
                                       " " + segmentsCompleted + " completed, " + pathsCompleted + " path events, control " +
                                       AimController.controlEnabled);
            DebugTimeKeys.benchmarkMode = false;
            blender.Speed = 0f;
            mover.lateralOffset = 3f;
        }
        else if (frame == 57)
        {
            bodyBeforeEnd = mover.bodyTransform.position;
            Probe.Log("offset before the end", Mathf.Round(bodyBeforeEnd.x * 1000f) / 1000f);
            mover.pathFraction = 1f;
            blender.Speed = 8f;
        }
        else if (frame == 58)
        {
            Probe.Log("end", NameOf(mover.currentSegment) + " previous " + NameOf(mover.PreviousSegment) + " " +
                             segmentsCompleted + " completed, " + pathsCompleted + " path events, control " +
                             AimController.controlEnabled);
            Probe.Log("end: CurrentCell and CurrentPathData", (mover.CurrentCell == null ? "null" : "a cell") + " " +
                                                              (mover.CurrentPathData == null ? "null" : "a path"));
            Probe.Log("end: the body stays where it stood", (mover.bodyTransform.position - bodyBeforeEnd).magnitude);
            bodyBeforeEnd = mover.bodyTransform.position;
        }
        else if (frame == 70)
        {
            Probe.Log("12 frames after the end", pathsCompleted + " path events, moved " +
                                                 (mover.bodyTransform.position - bodyBeforeEnd).magnitude);
        }
    }
}
