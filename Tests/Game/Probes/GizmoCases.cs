using System.Collections.Generic;
using System.Text;
using OvanaEngine;

// The gizmo shapes that turn by Euler angles, from the lines they draw
// through the line seam, recorded with the current colour as the engine's
// gizmos keep it.
public class GizmoCases : MonoBehaviour
{
    struct Line
    {
        public Vector3 from, to;
        public Color color;
    }

    readonly List<Line> lines = new List<Line>();
    Color current;

    delegate void Shape();

    List<Line> Draw(Shape shape)
    {
        lines.Clear();
        shape();
        return lines;
    }

    static string Ends(List<Line> drawn)
    {
        StringBuilder text = new StringBuilder();
        foreach (Line line in drawn)
            text.Append(text.Length == 0 ? "" : " ").Append(Rounding.Of(line.from)).Append("-").Append(Rounding.Of(line.to));
        return text.ToString();
    }

    // The angle about up from +z, in degrees (positive toward +x).
    static float Heading(Vector3 v)
    {
        return (float)(System.Math.Atan2(v.x, v.z) * 180.0 / System.Math.PI);
    }

    void Start()
    {
        GizmoLines.draw = (from, to, color) =>
        {
            lines.Add(new Line { from = from, to = to, color = color });
            current = color;
        };
        GizmoLines.getColor = () => current;
        GizmoLines.setColor = color => current = color;
        current = Color.white;
        try
        {
            Rows();
        }
        finally
        {
            GizmoLines.Restore();
        }
    }

    void Rows()
    {
        Vector3 c = new Vector3(1f, 2f, 3f);
        Probe.Row("DrawCircle(c, 2, 4)", () => Ends(Draw(() => GizmoDraw.DrawCircle(c, 2f, 4))));
        Probe.Row("DrawCircle(c, 2) lines", () => Draw(() => GizmoDraw.DrawCircle(c, 2f)).Count);
        Probe.Row("DrawCircleAroundForward(c, 2, 4) first",
                  () => Ends(Draw(() => GizmoDraw.DrawCircleAroundForward(c, 2f, 4)).GetRange(0, 1)));
        Probe.Row("DrawCircleAroundRight(c, 2, 4) first",
                  () => Ends(Draw(() => GizmoDraw.DrawCircleAroundRight(c, 2f, 4)).GetRange(0, 1)));
        Vector3 forward = new Vector3(0f, 0f, 2f);
        Probe.Row("DrawArc 0.5 chords", () => Draw(() => GizmoDraw.DrawArc(c, forward, 0.5f)).Count);
        Probe.Row("DrawArc 0.5 ends", () =>
        {
            List<Line> drawn = Draw(() => GizmoDraw.DrawArc(Vector3.zero, forward, 0.5f));
            return Rounding.Of(drawn[0].from) + " " + Rounding.Of(drawn[drawn.Count - 1].to);
        });
        Probe.Row("DrawArc -0.5 chords", () => Draw(() => GizmoDraw.DrawArc(c, forward, -0.5f)).Count);
        Probe.Row("DrawArc 0.01 chords", () => Draw(() => GizmoDraw.DrawArc(c, forward, 0.01f)).Count);
        Probe.Row("DrawArc 0", () =>
        {
            List<Line> drawn = Draw(() => GizmoDraw.DrawArc(c, forward, 0f));
            return drawn.Count + " of length " + Rounding.Of((drawn[0].to - drawn[0].from).magnitude);
        });
        Probe.Row("DrawWedge(0.25, (0, 5, 3))", () =>
        {
            List<Line> drawn = Draw(() => GizmoDraw.DrawWedge(Vector3.zero, new Vector3(0f, 5f, 3f), 0.25f));
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < 2; ++i)
                text.Append("edge ").Append(Rounding.Of(drawn[i].to.magnitude)).Append(" at ")
                    .Append(Rounding.Of(Heading(drawn[i].to))).Append(", ");
            float radius = drawn[2].from.magnitude;
            bool onCircle = true;
            for (int i = 2; i < drawn.Count; ++i)
                onCircle &= Mathf.Abs(drawn[i].to.magnitude - radius) < 1e-4f && Mathf.Abs(drawn[i].to.y) < 1e-6f;
            text.Append(drawn.Count - 2).Append(" chords of radius ").Append(Rounding.Of(radius)).Append(" from ")
                .Append(Rounding.Of(Heading(drawn[2].from))).Append(" to ")
                .Append(Rounding.Of(Heading(drawn[drawn.Count - 1].to))).Append(onCircle ? ", flat" : ", off the circle");
            return text.ToString();
        });
        Probe.Row("DrawDashedCircle lines", () => Draw(() => GizmoDraw.DrawDashedCircle(c, 2f)).Count);
        Probe.Row("DrawDashedCircle first dash", () =>
        {
            Line first = Draw(() => GizmoDraw.DrawDashedCircle(Vector3.zero, 2f))[0];
            return Rounding.Of(Heading(first.from)) + " to " + Rounding.Of(Heading(first.to));
        });
        Probe.Row("DrawRing lines", () => Draw(() => GizmoDraw.DrawRing(c, 1f, 2f)).Count);
        Probe.Row("DrawShaftArrowAroundUp head start", () =>
        {
            Vector3 vector = new Vector3(4f, 0f, 0f);
            List<Line> drawn = Draw(() => GizmoDraw.DrawShaftArrowAroundUp(c, vector));
            string zero = Rounding.Of(Vector3.Dot(drawn[3].from - c, vector) / vector.sqrMagnitude);
            drawn = Draw(() => GizmoDraw.DrawShaftArrowAroundUp(c, vector, 0.3f, 1f));
            return zero + " " + Rounding.Of(Vector3.Dot(drawn[3].from - c, vector) / vector.sqrMagnitude);
        });
        current = Color.cyan;
        Probe.Row("colour after DrawShaftArrow and DrawGradientLine", () =>
        {
            GizmoDraw.DrawShaftArrow(c, new Vector3(0f, 0f, 3f), 0.3f, 0f, Vector3.up, Color.red, Color.blue);
            GizmoDraw.DrawGradientLine(c, Vector3.zero, Color.green, Color.blue, 4, new Vector3[0]);
            return current.Equals(Color.cyan);
        });
        Probe.Row("DrawGradientLine with 0 steps", () =>
        {
            List<Line> drawn = Draw(() => GizmoDraw.DrawGradientLine(c, Vector3.zero, Color.red, Color.blue, 0,
                                                                     new Vector3[0]));
            return drawn.Count + " in red " + drawn[0].color.Equals(Color.red);
        });
    }
}
