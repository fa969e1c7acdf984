using System;
using OvanaEngine;

// The GUI drawing of the interface's helpers (labels, stretched textures)
// goes through here, so that a player probe can record each draw (its
// rectangle, the tint and the style's size at that moment) before handing
// it on to the GUI.
internal static class GameGui
{
    internal static Action<Rect, string, GUIStyle> label = GUI.Label;
    internal static Action<Rect, Texture> drawTexture = GUI.DrawTexture;
    // A texture drawn into a screen rectangle through a material (the HUD's fills).
    internal static Action<Rect, Texture, Material> drawMaterialTexture = Graphics.DrawTexture;
    internal static Action<Rect, Texture, ScaleMode> drawFittedTexture = GUI.DrawTexture;

    internal static void Restore()
    {
        label = GUI.Label;
        drawTexture = GUI.DrawTexture;
        drawMaterialTexture = Graphics.DrawTexture;
        drawFittedTexture = GUI.DrawTexture;
    }
}
