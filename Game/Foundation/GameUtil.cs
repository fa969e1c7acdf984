using System;
using System.Collections;
using OvanaEngine;

// Static helpers for GUI rectangles (x, y, width, height in GUI coordinates:
// origin top left, y down), a y flip against the screen height, polar
// vectors, plane projection, direction limiting and a component search up
// the hierarchy; and, as an instance, a position tracker that measures the
// velocity of a transform once a frame on the scaled clock. No helper
// checks its arguments: a zero size or height divides by the float rules.
//
// Sections: rectangles and screen points; vectors and planes; the
// hierarchy; the position tracker.
public class GameUtil
{
    // ---- Rectangles and screen points --------------------------------------------------------
    // From the camera's screen coordinates (origin bottom left) to GUI ones, and back.
    public static Vector2 FlipY(float x, float y)
    {
        return new Vector2(x, (float)Screen.height - y);
    }

    public static Vector2 RectCenter(Rect r)
    {
        return new Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }

    public static Rect OffsetRect(Rect r, Vector2 offset)
    {
        return new Rect(r.x + offset.x, r.y + offset.y, r.width, r.height);
    }

    // The same size, centred on the point.
    public static Rect CenterRectOn(Rect r, Vector2 point)
    {
        return OffsetRect(r, point - RectCenter(r));
    }

    // The point at normalised coordinates n of the rectangle.
    public static Vector2 RectPointAt(Vector2 n, Rect r)
    {
        return new Vector2(r.x + n.x * r.width, r.y + n.y * r.height);
    }

    // Grown by amount in total, the point at normalised pivot staying where it was.
    public static Rect GrowRect(Rect r, Vector2 amount, Vector2 pivot)
    {
        return new Rect(r.x - pivot.x * amount.x, r.y - pivot.y * amount.y, r.width + amount.x, r.height + amount.y);
    }

    public static Rect GrowRect(Rect r, Vector2 amount)
    {
        return GrowRect(r, amount, new Vector2(0.5f, 0.5f));
    }

    public static Rect ScaleRect(Rect r, float scale, Vector2 pivot)
    {
        return GrowRect(r, new Vector2(r.width * (scale - 1f), r.height * (scale - 1f)), pivot);
    }

    public static Rect ScaleRect(Rect r, float scale)
    {
        return ScaleRect(r, scale, new Vector2(0.5f, 0.5f));
    }

    public static float AspectRatio(Rect r)
    {
        return r.width / r.height;
    }

    public static float AspectRatio(Texture texture)
    {
        return (float)texture.width / (float)texture.height;
    }

    public static Vector2 ClampToRect(Vector2 p, Rect r)
    {
        float x = p.x < r.x ? r.x : p.x > r.x + r.width ? r.x + r.width : p.x;
        float y = p.y < r.y ? r.y : p.y > r.y + r.height ? r.y + r.height : p.y;
        return new Vector2(x, y);
    }

    // ---- Vectors and planes ------------------------------------------------------------------
    public static Vector3 Flatten(Vector3 v)
    {
        return new Vector3(v.x, 0f, v.z);
    }

    // The angle in radians.
    public static Vector2 Polar(float angle, float radius)
    {
        return new Vector2(Mathf.Cos(angle) * radius, Mathf.Sin(angle) * radius);
    }

    // The plane's distance is not used.
    public static Vector3 ProjectOnPlane(Plane plane, Vector3 v)
    {
        return GeometryUtil.ProjectOnPlane(plane, v);
    }

    public static Vector3 ClosestPointOnPlane(Plane plane, Vector3 p)
    {
        return GeometryUtil.ClosestPointOnPlane(plane, p);
    }

    // dir when it lies within maxAngle degrees of reference; otherwise
    // reference turned about the axis by maxAngle toward dir's side. The
    // answer then has reference's length.
    public static Vector3 ClampDirection(Vector3 dir, Vector3 reference, float maxAngle, Vector3 axis)
    {
        if (Vector3.Angle(reference, dir) <= maxAngle)
            return dir;
        float side = Mathf.Sign(Vector3.Dot(dir, Vector3.Cross(reference, axis)));
        return Quaternion.AngleAxis(-maxAngle * side, axis) * reference;
    }

    public static Vector3 ClampDirection(Vector3 dir, Vector3 reference, float maxAngle)
    {
        return ClampDirection(dir, reference, maxAngle, new Vector3(0f, 1f, 0f));
    }

    // ---- The hierarchy -----------------------------------------------------------------------
    // The component of that type on the transform or the nearest of its
    // parents; null when none up to the root has one, or the transform is
    // null or destroyed.
    public static Component FindComponentInParents(Type type, Transform transform)
    {
        for (Transform current = transform; current != null; current = current.parent)
        {
            Component found = current.GetComponent(type);
            if (found != null)
                return found;
        }
        return null;
    }

    // ---- The position tracker ----------------------------------------------------------------
    public Transform target;
    // The target's world position at the last sample.
    public Vector3 lastPosition;
    // Units per second of scaled game time, from the last sample.
    public Vector3 velocity;
    // The engine's frame count at the last sample.
    public int lastFrame;
    // Restarted at every sample; only its elapsed time is read.
    public Timer stopwatch;

    public GameUtil(Transform target) : this(target, true) {}

    // A null target raises the engine's null-reference failure (its position
    // is read). With startSampling, the tracker samples once a frame on the
    // persistent coroutine runner until the target is destroyed, outliving
    // whoever made it and level loads.
    public GameUtil(Transform target, bool startSampling)
    {
        velocity = Vector3.zero;
        // So that a sample in this very frame is not taken for a repeat.
        lastFrame = Time.frameCount - 1;
        lastPosition = target.position;
        stopwatch = new Timer(0f);
        this.target = target;
        if (startSampling)
            CoroutineRunner.Run(TrackRoutine());
    }

    // Brings the velocity up to date, at most once a frame. While no game
    // time passes (the time scale is 0) the last velocity stays; a
    // destroyed target moves at (0, 0, 0).
    public void Sample()
    {
        if (!target)
        {
            velocity = Vector3.zero;
            return;
        }
        int frame = Time.frameCount;
        if (frame == lastFrame)
            return;
        float elapsed = stopwatch.Elapsed;
        if (!(elapsed > 0f))
            return;
        Vector3 position = target.position;
        velocity = (position - lastPosition) / elapsed;
        lastPosition = position;
        lastFrame = frame;
        stopwatch = new Timer(0f);
    }

    public Vector3 GetVelocity()
    {
        Sample();
        return velocity;
    }

    // Samples once a frame while the target lives; the test comes first, so
    // a tracker of a dead target ends at its first step.
    public IEnumerator TrackRoutine()
    {
        while (target)
        {
            Sample();
            yield return null;
        }
    }
}
