using System;
using OvanaEngine;

// A fill bar's picture in a GUI pass: a batch of CroppedTextureDrawer.Draw
// calls revealing half of a texture from the right, or a batch of plain
// GUI.DrawTexture calls of the same texture over the same rectangle (the
// reference pass).
public class CroppedTextureBenchmarkHost : MonoBehaviour
{
    public const int Batch = 100;

    // 0 draws nothing, 1 a batch of cropped draws, 2 a batch of plain draws.
    static int batchMode;
    GUISkin skin;
    bool skinCurrent;
    Texture2D texture;
    readonly Rect rect = new Rect(100f, 100f, 200f, 40f);

    // True once a skin with every style (no built-in skin loads here) and
    // the texture live; the first GUI pass makes the skin current, and the
    // drawer then prepares it as it would the game's.
    public bool MakeSkinAndTexture()
    {
        skin = BenchmarkGui.FullSkin();
        if (skin == null)
            return false;
        CroppedTextureDrawer.skin = null;
        texture = new Texture2D(64, 16);
        return texture != null;
    }

    public static void SetBatch(int mode)
    {
        batchMode = mode;
    }

    void OnGUI()
    {
        BenchmarkGui.UseSkinOnce(skin, ref skinCurrent);
        if (batchMode == 1)
            for (int i = 0; i < Batch; ++i)
                CroppedTextureDrawer.Draw(rect, texture, 0.5f, FillOrigin.Right);
        else if (batchMode == 2)
            for (int i = 0; i < Batch; ++i)
                GUI.DrawTexture(rect, texture);
    }
}
