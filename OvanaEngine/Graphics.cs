using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // What Graphics.DrawTexture hands the engine, in this order. The engine
    // reads the fields by their offsets, so the runtime's placement of the
    // two references holds on every word size.
    [StructLayout(LayoutKind.Sequential)]
    internal struct Internal_DrawTextureArguments
    {
        public Rect screenRect;
        public Texture texture;
        public Rect sourceRect;
        public int leftBorder;
        public int rightBorder;
        public int topBorder;
        public int bottomBorder;
        public Color32 color;
        public Material mat;
    }

    // Drawing textures straight to the screen, in pixel coordinates, and
    // blits of render textures over a target.
    public sealed class Graphics
    {
        // The whole texture, without borders.
        public static void DrawTexture(Rect screenRect, Texture texture, Material mat)
        {
            DrawTexture(screenRect, texture, 0, 0, 0, 0, mat);
        }

        // Borders in pixels that keep their size while the middle stretches.
        public static void DrawTexture(Rect screenRect, Texture texture, int leftBorder, int rightBorder, int topBorder,
                                       int bottomBorder, Material mat)
        {
            DrawTexture(screenRect, texture, new Rect(0, 0, 1, 1), leftBorder, rightBorder, topBorder, bottomBorder, mat);
        }

        // sourceRect in normalised texture coordinates; the colour is the
        // neutral grey (128 in every channel).
        public static void DrawTexture(Rect screenRect, Texture texture, Rect sourceRect, int leftBorder, int rightBorder,
                                       int topBorder, int bottomBorder, Material mat)
        {
            Internal_DrawTextureArguments arguments = new Internal_DrawTextureArguments();
            arguments.screenRect = screenRect;
            arguments.texture = texture;
            arguments.sourceRect = sourceRect;
            arguments.leftBorder = leftBorder;
            arguments.rightBorder = rightBorder;
            arguments.topBorder = topBorder;
            arguments.bottomBorder = bottomBorder;
            arguments.color = new Color32(128, 128, 128, 128);
            arguments.mat = mat;
            DrawTexture(ref arguments);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void DrawTexture(ref Internal_DrawTextureArguments arguments);

        // Copies source over the whole of dest (null: the screen); the image
        // filters' way from their source texture to their destination.
        public static void Blit(RenderTexture source, RenderTexture dest)
        {
            Internal_BlitCopy(source, dest);
        }

        // Draws source over dest through the material's pass, every pass for -1;
        // the material's "_MainTex" becomes source.
        public static void Blit(RenderTexture source, RenderTexture dest, Material mat, int pass = -1)
        {
            Internal_BlitMaterial(source, dest, mat, pass);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_BlitCopy(RenderTexture source, RenderTexture dest);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_BlitMaterial(RenderTexture source, RenderTexture dest, Material mat, int pass);
    }
}
