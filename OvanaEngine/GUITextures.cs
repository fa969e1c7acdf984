using System;
using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // Textures drawn by OnGUI code, on repaint only, tinted by the GUI colour.
    public partial class GUI
    {
        public static extern Material blendMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern Material blitMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Makes the texture the blend material clips against; the library
        // itself never needs to call it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InitializeGUIClipTexture();

        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, ScaleMode.StretchToFill, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
        {
            DrawTexture(position, image, scaleMode, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend,
                                       float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (imageAspect == 0f)
                imageAspect = (float)image.width / (float)image.height;
            Rect screenRect, sourceRect;
            if (!FitTexture(position, imageAspect, scaleMode, out screenRect, out sourceRect))
                return;
            DrawTextureRegion(screenRect, image, sourceRect, alphaBlend);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureWithTexCoords(position, image, texCoords, true);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            DrawTextureRegion(position, image, texCoords, alphaBlend);
        }

        // Where a texture of the aspect lands and which part of it shows; false
        // for a scale mode that draws nothing.
        internal static bool FitTexture(Rect position, float imageAspect, ScaleMode scaleMode, out Rect screenRect,
                                        out Rect sourceRect)
        {
            float destAspect = position.width / position.height;
            screenRect = position;
            sourceRect = new Rect(0f, 0f, 1f, 1f);
            switch (scaleMode)
            {
                case ScaleMode.StretchToFill:
                    return true;
                case ScaleMode.ScaleAndCrop:
                    if (imageAspect < destAspect)
                    {
                        float t = imageAspect / destAspect;
                        sourceRect = new Rect(0f, (1f - t) * 0.5f, 1f, t);
                    }
                    else
                    {
                        float t = destAspect / imageAspect;
                        sourceRect = new Rect(0.5f - t * 0.5f, 0f, t, 1f);
                    }
                    return true;
                case ScaleMode.ScaleToFit:
                    if (imageAspect < destAspect)
                    {
                        float t = imageAspect / destAspect;
                        screenRect = new Rect(position.x + position.width * (1f - t) * 0.5f, position.y,
                                              t * position.width, position.height);
                    }
                    else
                    {
                        float t = destAspect / imageAspect;
                        screenRect = new Rect(position.x, position.y + position.height * (1f - t) * 0.5f,
                                              position.width, t * position.height);
                    }
                    return true;
                default:
                    return false;
            }
        }

        static void DrawTextureRegion(Rect screenRect, Texture image, Rect sourceRect, bool alphaBlend)
        {
            Internal_DrawTextureArguments arguments = new Internal_DrawTextureArguments();
            arguments.screenRect = screenRect;
            arguments.texture = image;
            arguments.sourceRect = sourceRect;
            arguments.color = color;
            arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
            Graphics.DrawTexture(ref arguments);
        }
    }
}
