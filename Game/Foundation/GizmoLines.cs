using System;
using OvanaEngine;

// Where the game's gizmo drawing ends: one coloured line through the engine's
// gizmos, and the current gizmo colour that shapes drawn "in the current
// colour" read and that multi-coloured shapes put back; tests record the
// lines and keep the colour instead.
internal static class GizmoLines
{
    internal static Action<Vector3, Vector3, Color> draw = DrawWithGizmos;
    internal static Func<Color> getColor = GetGizmoColor;
    internal static Action<Color> setColor = SetGizmoColor;

    internal static void Restore()
    {
        draw = DrawWithGizmos;
        getColor = GetGizmoColor;
        setColor = SetGizmoColor;
    }

    // Leaves the line's colour as the current one, as the engine's gizmos do.
    static void DrawWithGizmos(Vector3 from, Vector3 to, Color color)
    {
        Gizmos.color = color;
        Gizmos.DrawLine(from, to);
    }

    static Color GetGizmoColor() { return Gizmos.color; }

    static void SetGizmoColor(Color color) { Gizmos.color = color; }
}
