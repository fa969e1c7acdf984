using OvanaEngine;

// The giant stopped on a bent path jumps to the path point nearest a marker
// with offset 0: a frame later its body stands on that point (the nearest
// point found by dense sampling), though the point's curve parameter taken
// as a fraction lands far from it.
public class SamplePathProbe : MonoBehaviour
{
    const int Samples = 20000;
    GiantMover mover;
    int frame;
    Vector3 marker;

    void Awake()
    {
        GameObject giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        mover = giant.GetComponent<GiantMover>();
        SpeedBlender blender = giant.GetComponent<SpeedBlender>();
        blender.enabled = false;
        blender.Speed = 0f;
    }

    void LateUpdate()
    {
        ++frame;
        IPathCurve curve = mover.CurrentPathData.Path;
        if (frame == 3)
        {
            marker = GameObject.Find("Marker").transform.position;
            mover.SamplePath(marker, 0f);
            float t;
            Vector3 nearest = curve.GetClosestPoint(marker, 10, out t);
            Vector3 parameterAsFraction = curve.GetPoint(curve.GetParameterAtFraction(t, GiantMover.FractionSteps));
            Probe.Log("the parameter as a fraction lands more than 1 from the nearest point",
                      (parameterAsFraction - nearest).magnitude > 1f);
        }
        else if (frame == 4)
        {
            Vector3 nearest = curve.GetPoint(0f);
            for (int i = 1; i <= Samples; ++i)
            {
                Vector3 p = curve.GetPoint((float)i / Samples);
                if ((p - marker).sqrMagnitude < (nearest - marker).sqrMagnitude)
                    nearest = p;
            }
            float distance = (mover.bodyTransform.position - nearest).magnitude;
            Probe.Log("body within 0.05 of the path point nearest the marker", distance < 0.05f);
            Probe.Log("body's distance from that point", Mathf.Round(distance * 1e4f) / 1e4f);
            Probe.Log("offset after the jump", mover.lateralOffset);
        }
    }
}
