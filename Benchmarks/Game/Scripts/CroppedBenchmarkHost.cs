using System;
using System.Reflection;
using OvanaEngine;

// The cropped texture drawer's GUI pass (a texture revealed a quarter from
// the right) and GUI.DrawTexture of the same texture over the same
// rectangle, for the drawer's benchmark. The host gives the GUI a skin with
// its styles, which the benchmark's runtime does not load.
public class CroppedBenchmarkHost : MonoBehaviour
{
    static readonly Rect Area = new Rect(10f, 10f, 100f, 20f);
    Texture2D texture;

    public void MakeTexture()
    {
        texture = new Texture2D(64, 8, TextureFormat.RGBA32, false);
        GUISkin skin = new GUISkin();
        const BindingFlags Fields = BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static;
        foreach (FieldInfo field in typeof(GUISkin).GetFields(Fields))
            if (field.FieldType == typeof(GUIStyle))
                field.SetValue(skin, new GUIStyle());
        typeof(GUI).GetField("s_Skin", Fields).SetValue(null, skin);
    }

    public void CroppedPass()
    {
        CroppedTextureDrawer.Draw(Area, texture, 0.25f, FillOrigin.Right);
    }

    public void DrawTexturePass()
    {
        GUI.DrawTexture(Area, texture);
    }
}
