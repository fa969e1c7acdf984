using System.Collections.Generic;
using OvanaEngine;

namespace GameTests.Foundation
{
    // The gizmo lines a drawing produced, in order.
    sealed class GizmoRecorder
    {
        public struct Line
        {
            public Vector3 from;
            public Vector3 to;
            public Color color;
        }

        public readonly List<Line> lines = new List<Line>();

        public GizmoRecorder()
        {
            GizmoLines.draw = (from, to, color) => lines.Add(new Line { from = from, to = to, color = color });
        }
    }
}
