using System.Globalization;
using OvanaEngine;

// The giant's sideways steering on a straight path along +z under a fixed
// camera, at speed 8: one line a frame, after the mover's update, for the
// test's checks: "probe steer FRAME TOUCHES OFFSET VELOCITY SIGN BODYX".
public class SteeringProbe : MonoBehaviour
{
    GiantMover mover;

    void Awake()
    {
        GameObject giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        mover = giant.GetComponent<GiantMover>();
        SpeedBlender blender = giant.GetComponent<SpeedBlender>();
        blender.enabled = false;
        blender.Speed = 8f;
        Probe.Log("screen", Screen.width + "x" + Screen.height);
    }

    static string F(float f)
    {
        return f.ToString("R", CultureInfo.InvariantCulture);
    }

    void LateUpdate()
    {
        Debug.Log("probe steer " + Time.frameCount + " " + Input.touchCount + " " + F(mover.lateralOffset) + " " +
                  F(mover.lateralVelocity) + " " + F(mover.steerSign) + " " + F(mover.bodyTransform.position.x));
    }
}
