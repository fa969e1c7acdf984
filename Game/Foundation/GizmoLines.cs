using System;
using OvanaEngine;

// Where the game's gizmo drawing ends: one coloured line through the engine's
// gizmos; tests record the lines instead.
internal static class GizmoLines
{
    internal static Action<Vector3, Vector3, Color> draw = DrawWithGizmos;

    internal static void Restore() { draw = DrawWithGizmos; }

    static void DrawWithGizmos(Vector3 from, Vector3 to, Color color)
    {
        Gizmos.color = color;
        Gizmos.DrawLine(from, to);
    }
}
