using System.Collections.Generic;
using OvanaEngine;

namespace GameTests.Foundation
{
    // The gizmo lines a drawing produced, in order, and the current gizmo
    // colour, which a line leaves as its own as the engine's gizmos do.
    sealed class GizmoRecorder
    {
        public struct Line
        {
            public Vector3 from;
            public Vector3 to;
            public Color color;
        }

        public readonly List<Line> lines = new List<Line>();
        public Color current = Color.white;

        public GizmoRecorder()
        {
            GizmoLines.draw = (from, to, color) =>
            {
                lines.Add(new Line { from = from, to = to, color = color });
                current = color;
            };
            GizmoLines.getColor = () => current;
            GizmoLines.setColor = color => current = color;
        }
    }
}
