using System.Collections.Generic;
using System.Reflection;
using OvanaEngine;

// The small play behaviours of the scene, read after their updates
// (LateUpdate) at --frame-time 0.02: the ground snaps over the ground
// (raised to 0.5), over the hole past x 20 and too high above it; the pose
// lock against a probe that moves its transform every frame; the two
// keyboard walkers (speed factors 1 and 2) while the up arrow is held from
// frame 3 to frame 12 and the right arrow from 20 to 29; the steering view
// with a touch held at the screen's right edge from frame 35.
public class SmallPlayProbe : MonoBehaviour
{
    Transform overGround, overHole, tooHigh, locked;
    DebugWalker single, twice;
    SteeringDebugView view;
    float singleStart, twiceStart;
    int frame;

    void Start()
    {
        overGround = GameObject.Find("Snap Over Ground").transform;
        overHole = GameObject.Find("Snap Over Hole").transform;
        tooHigh = GameObject.Find("Snap Too High").transform;
        locked = GameObject.Find("Locked").transform;
        single = GameObject.Find("Walker Times One").GetComponent<DebugWalker>();
        twice = GameObject.Find("Walker Times Two").GetComponent<DebugWalker>();
        view = GameObject.Find("Steering Giant").GetComponent<SteeringDebugView>();
        Probe.Log("showHud when the game starts", StaticSwitch.showHud);
    }

    static string Rounded(Vector3 v)
    {
        return "(" + Mathf.Round(v.x * 1000f) / 1000f + ", " + Mathf.Round(v.y * 1000f) / 1000f + ", " +
               Mathf.Round(v.z * 1000f) / 1000f + ")";
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 1)
        {
            Probe.Log("ground snap over the ground", Rounded(overGround.position));
            Probe.Log("ground snap over the hole", Rounded(overHole.position));
            Probe.Log("ground snap 24.5 above the ground", Rounded(tooHigh.position));
        }
        if (frame == 2)
        {
            singleStart = single.transform.position.z;
            twiceStart = twice.transform.position.z;
            Probe.Log("walkers on the ground before walking",
                      Rounded(single.transform.position) + " " + Rounded(twice.transform.position));
        }
        if (frame >= 2 && frame <= 4)
            Probe.Log("pose lock in frame " + frame, Rounded(locked.position) + " " + Rounded(locked.forward));
        // Moved away after the lock's update: the next update puts it back.
        locked.position = new Vector3(9f, 9f, 9f);
        locked.forward = new Vector3(0f, 0f, -1f);
        if (frame == 15)
        {
            float one = single.transform.position.z - singleStart, two = twice.transform.position.z - twiceStart;
            Probe.Log("walked with speed factor 1", Mathf.Round(one * 1000f) / 1000f);
            Probe.Log("walked with speed factor 2", Mathf.Round(two * 1000f) / 1000f);
            Probe.Log("walker height after walking", single.transform.position.y + " " + twice.transform.position.y);
            Probe.Log("walk clip speeds", single.walkAnimation[GameConstants.Animations.Walk].speed + " " +
                                          twice.walkAnimation[GameConstants.Animations.Walk].speed);
            Probe.Log("walker turn without the turn keys",
                      single.transform.eulerAngles.y + " " + twice.transform.eulerAngles.y);
        }
        if (frame == 32)
        {
            float a = single.transform.eulerAngles.y, b = twice.transform.eulerAngles.y;
            Probe.Log("right arrow turns both walkers alike, clockwise",
                      a > 1f && a < 180f && Mathf.Abs(a - b) < 1e-3f);
        }
        if (frame == 40)
        {
            Probe.Log("steering view: steerOffset", Rounded(view.steerOffset));
            Probe.Log("steering view: steerLocal x beyond 10", view.steerLocal.x > 10f);
            Probe.Log("steering view: steerPoint on the body's plane", Mathf.Abs(view.steerPoint.y) < 1e-4f);
            Probe.Log("steering view: gizmo lines", GizmoCount());
        }
    }

    // The view's editor drawing: how many lines in each colour, and where the cyan circle starts.
    string GizmoCount()
    {
        int magenta = 0, cyan = 0;
        Vector3 cyanStart = Vector3.zero;
        Color current = Color.white;
        global::GizmoLines.setColor = color => current = color;
        global::GizmoLines.getColor = () => current;
        global::GizmoLines.draw = (from, to, color) =>
        {
            if (color.Equals(Color.magenta))
                ++magenta;
            else if (color.Equals(Color.cyan) && cyan++ == 0)
                cyanStart = from;
        };
        try
        {
            typeof(SteeringDebugView).GetMethod("OnDrawGizmos", BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(view, null);
        }
        finally
        {
            global::GizmoLines.Restore();
        }
        return magenta + " magenta, " + cyan + " cyan from " + Rounded(cyanStart);
    }
}
