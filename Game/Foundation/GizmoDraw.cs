using System;
using OvanaEngine;

// The game's gizmo shapes, built from straight lines for the editor's
// drawing message: circles in the three axis planes, a dashed circle, a
// ring, horizontal arcs and wedges, two kinds of arrows and a colour-graded
// line. Up is +y, forward +z; horizontal means in the XZ plane. Unless an
// operation takes colours, it draws in the current gizmo colour and leaves
// it; those that take colours put the current one back when done.
//
// Sections: sweeps and circles; arcs and wedges; arrows; graded lines.
public static class GizmoDraw
{
    public static readonly int DefaultCircleSegments;

    static readonly Vector3 Up = new Vector3(0f, 1f, 0f);
    static readonly Vector3 Forward = new Vector3(0f, 0f, 1f);

    const float DefaultArrowWidth = 0.3f;
    const int DefaultShaftSteps = 20;
    const int DefaultGradientSteps = 10;

    static GizmoDraw()
    {
        DefaultCircleSegments = Mathf.CeilToInt(60f);
    }

    // ---- Sweeps and circles ------------------------------------------------------------------
    // count times: each point (an offset from centre) is turned by step, a
    // line drawn from where it was to where it is, and the point kept turned.
    // One point turned by 360 / count degrees draws a regular polygon whose
    // first edge starts at centre + the point. A null or empty array draws nothing.
    public static void DrawRotationSweep(Vector3 centre, Quaternion step, int count, Vector3[] points)
    {
        if (points == null || points.Length == 0)
            return;
        Color color = GizmoLines.getColor();
        for (int n = 0; n < count; ++n)
            for (int i = 0; i < points.Length; ++i)
            {
                Vector3 turned = step * points[i];
                GizmoLines.draw(centre + points[i], centre + turned, color);
                points[i] = turned;
            }
    }

    // Horizontal, from centre + radius forward.
    public static void DrawCircle(Vector3 centre, float radius, int segments)
    {
        DrawRotationSweep(centre, Quaternion.Euler(0f, 360f / segments, 0f), segments,
                          new Vector3[] { radius * Forward });
    }

    public static void DrawCircle(Vector3 centre, float radius)
    {
        DrawCircle(centre, radius, DefaultCircleSegments);
    }

    // In the plane across forward, from centre + radius up.
    public static void DrawCircleAroundForward(Vector3 centre, float radius, int segments)
    {
        DrawRotationSweep(centre, Quaternion.Euler(0f, 0f, 360f / segments), segments, new Vector3[] { radius * Up });
    }

    public static void DrawCircleAroundForward(Vector3 centre, float radius)
    {
        DrawCircleAroundForward(centre, radius, DefaultCircleSegments);
    }

    // In the plane across the x axis, from centre + radius up.
    public static void DrawCircleAroundRight(Vector3 centre, float radius, int segments)
    {
        DrawRotationSweep(centre, Quaternion.Euler(360f / segments, 0f, 0f), segments, new Vector3[] { radius * Up });
    }

    public static void DrawCircleAroundRight(Vector3 centre, float radius)
    {
        DrawCircleAroundRight(centre, radius, DefaultCircleSegments);
    }

    // 30 dashes of 6 degrees with 6-degree gaps, the first gap from 0 to 6
    // degrees (from +x).
    public static void DrawDashedCircle(Vector3 centre, float radius)
    {
        Color color = GizmoLines.getColor();
        Vector3 p = new Vector3(radius, 0f, 0f);
        Quaternion step = Quaternion.Euler(0f, 6f, 0f);
        for (int angle = 6; angle <= 360; angle += 6)
        {
            Vector3 r = step * p;
            if (angle % 12 == 0)
                GizmoLines.draw(centre + p, centre + r, color);
            p = r;
        }
    }

    // Both horizontal circles in 30 chords of 12 degrees, with a spoke
    // between them at the start of each chord: 90 lines.
    public static void DrawRing(Vector3 centre, float innerRadius, float outerRadius)
    {
        Color color = GizmoLines.getColor();
        Vector3 a = new Vector3(innerRadius, 0f, 0f);
        Vector3 b = new Vector3(outerRadius, 0f, 0f);
        Quaternion step = Quaternion.Euler(0f, 12f, 0f);
        for (int angle = 12; angle <= 360; angle += 12)
        {
            Vector3 nextA = step * a;
            Vector3 nextB = step * b;
            GizmoLines.draw(centre + a, centre + nextA, color);
            GizmoLines.draw(centre + b, centre + nextB, color);
            GizmoLines.draw(centre + a, centre + b, color);
            a = nextA;
            b = nextB;
        }
    }

    // ---- Arcs and wedges ---------------------------------------------------------------------
    // A horizontal arc of |fraction| of a full turn, centred on the
    // direction's horizontal part, whose length is the radius; in chords of
    // at most 6 degrees, at least one.
    public static void DrawArc(Vector3 centre, Vector3 direction, float fraction)
    {
        float degrees = Mathf.Abs(fraction) * 360f;
        int count = Mathf.Max(Mathf.CeilToInt(degrees / 6f), 1);
        Vector3 start = Quaternion.Euler(0f, -degrees / 2f, 0f) * GeometryUtil.FlattenY(direction);
        DrawRotationSweep(centre, Quaternion.Euler(0f, degrees / count, 0f), count, new Vector3[] { start });
    }

    // The arc with its two edges from centre.
    public static void DrawWedge(Vector3 centre, Vector3 direction, float fraction)
    {
        float degrees = Mathf.Abs(fraction) * 360f;
        Vector3 flat = GeometryUtil.FlattenY(direction);
        Color color = GizmoLines.getColor();
        GizmoLines.draw(centre, centre + Quaternion.Euler(0f, -degrees / 2f, 0f) * flat, color);
        GizmoLines.draw(centre, centre + Quaternion.Euler(0f, degrees / 2f, 0f) * flat, color);
        DrawArc(centre, direction, fraction);
    }

    // ---- Arrows ------------------------------------------------------------------------------
    // A flared quadrilateral along the direction, starting 0.1 size behind
    // the origin: for a horizontal direction its near edge is 0.2 size wide
    // and its far edge 0.46 size.
    public static void DrawArrow(Vector3 origin, Vector3 direction, float size)
    {
        Vector3 d = direction.magnitude > 1e-5f ? direction.normalized : Vector3.zero;
        Vector3 r = Vector3.Cross(d, Up);
        float w = 0.1f * size;
        Vector3 o = origin - w * d;
        Vector3 a = o - w * r;
        Vector3 b = o + w * r;
        Vector3 e = b + size * d + 1.3f * w * r;
        Vector3 g = a + size * d - 1.3f * w * r;
        Color color = GizmoLines.getColor();
        GizmoLines.draw(a, b, color);
        GizmoLines.draw(b, e, color);
        GizmoLines.draw(e, g, color);
        GizmoLines.draw(g, a, color);
    }

    // An arrow from base to base + vector: a shaft half as wide as the head,
    // graded from colour1 at the base to colour2 at the head, and a head in
    // colour2 taking headLength of the vector (the last 40 % when 0). The
    // width lies across both the vector and the axis.
    public static void DrawShaftArrow(Vector3 origin, Vector3 vector, float width, float headLength, Vector3 axis,
                                      Color colour1, Color colour2, int steps)
    {
        float length = vector.magnitude;
        float shaft = headLength == 0f ? 0.6f : (length - headLength) / length;
        Vector3 across = Vector3.Cross(vector.normalized, axis) * width;
        Vector3 p1 = origin - across / 4f;
        Vector3 p2 = origin + across / 4f;
        Vector3 p3 = p2 + shaft * vector;
        Vector3 p4 = p3 + across / 4f;
        Vector3 p5 = origin + vector;
        Vector3 p6 = p4 - across;
        Vector3 p7 = p3 - across / 2f;
        Color remembered = GizmoLines.getColor();
        GizmoLines.draw(p1, p2, colour1);
        DrawGradientLine(p2, p3, colour1, colour2, steps, new Vector3[] { -across / 2f });
        GizmoLines.draw(p3, p4, colour2);
        GizmoLines.draw(p4, p5, colour2);
        GizmoLines.draw(p5, p6, colour2);
        GizmoLines.draw(p6, p7, colour2);
        GizmoLines.setColor(remembered);
    }

    public static void DrawShaftArrow(Vector3 origin, Vector3 vector, float width, float headLength, Vector3 axis,
                                      Color colour1, Color colour2)
    {
        DrawShaftArrow(origin, vector, width, headLength, axis, colour1, colour2, DefaultShaftSteps);
    }

    // In the current colour, with one shaft piece.
    public static void DrawShaftArrow(Vector3 origin, Vector3 vector, float width, float headLength, Vector3 axis)
    {
        Color color = GizmoLines.getColor();
        DrawShaftArrow(origin, vector, width, headLength, axis, color, color, 1);
    }

    // The width horizontal across the vector: flat on the ground for a horizontal vector.
    public static void DrawShaftArrowAroundUp(Vector3 origin, Vector3 vector, float width = DefaultArrowWidth,
                                              float headLength = 0f)
    {
        DrawShaftArrow(origin, vector, width, headLength, Up);
    }

    public static void DrawShaftArrowAroundForward(Vector3 origin, Vector3 vector, float width = DefaultArrowWidth,
                                                   float headLength = 0f)
    {
        DrawShaftArrow(origin, vector, width, headLength, Forward);
    }

    // ---- Graded lines ------------------------------------------------------------------------
    // The line in max (steps, 1) pieces from colour1 to colour2 (the first
    // piece exactly colour1, the last exactly colour2; one piece is all
    // colour1), each piece drawn again at every offset. The offsets array
    // may be empty, not null.
    public static void DrawGradientLine(Vector3 from, Vector3 to, Color colour1, Color colour2, int steps,
                                        Vector3[] offsets)
    {
        if (offsets == null)
            throw new ArgumentNullException("offsets", "DrawGradientLine needs an array of offsets (it may be empty)");
        Color remembered = GizmoLines.getColor();
        int pieces = Mathf.Max(steps, 1);
        Vector3 piece = (to - from) / pieces;
        float colourStep = pieces != 1 ? 1f / (pieces - 1) : 0f;
        for (int i = 0; i < pieces; ++i)
        {
            Color color = Color.Lerp(colour1, colour2, i * colourStep);
            Vector3 a = from + i * piece;
            Vector3 b = from + (i + 1) * piece;
            GizmoLines.draw(a, b, color);
            for (int k = 0; k < offsets.Length; ++k)
                GizmoLines.draw(a + offsets[k], b + offsets[k], color);
        }
        GizmoLines.setColor(remembered);
    }

    public static void DrawGradientLine(Vector3 from, Vector3 to, Color colour1, Color colour2, Vector3[] offsets)
    {
        DrawGradientLine(from, to, colour1, colour2, DefaultGradientSteps, offsets);
    }
}
