using System.Collections.Generic;
using OvanaEngine;

// Records the GUI draws of the interface's helpers in the repaint events
// of one frame (the textures with their rectangles, the label texts), over
// the game's drawing seams, and hands every draw on.
public class HudDrawLog
{
    public readonly List<Texture> textures = new List<Texture>();
    public readonly List<Rect> textureRects = new List<Rect>();
    public readonly List<Material> materials = new List<Material>();
    public readonly List<string> labels = new List<string>();

    public void Install()
    {
        GameGui.drawTexture = (rect, texture) =>
        {
            if (Event.current.type == EventType.Repaint)
            {
                textures.Add(texture);
                textureRects.Add(rect);
            }
            GUI.DrawTexture(rect, texture);
        };
        GameGui.drawMaterialTexture = (rect, texture, material) =>
        {
            if (Event.current.type == EventType.Repaint)
                materials.Add(material);
            Graphics.DrawTexture(rect, texture, material);
        };
        GameGui.label = (rect, text, style) =>
        {
            if (Event.current.type == EventType.Repaint)
                labels.Add(text);
            GUI.Label(rect, text, style);
        };
    }

    public void Clear()
    {
        textures.Clear();
        textureRects.Clear();
        materials.Clear();
        labels.Clear();
    }

    // The rectangle of the last draw of the texture; a zero rectangle when it was not drawn.
    public Rect RectOf(Texture texture)
    {
        for (int i = textures.Count - 1; i >= 0; --i)
            if (textures[i] == texture)
                return textureRects[i];
        return new Rect(0f, 0f, 0f, 0f);
    }

    public bool Drew(Texture texture)
    {
        return textures.Contains(texture);
    }
}
