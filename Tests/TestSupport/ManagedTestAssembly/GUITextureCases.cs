using System;
using OvanaEngine;

// Script-side callers of the GUI's texture fitting and cursor blink.
namespace OvanaTests
{
    public static class GUITextureCases
    {
        static string Show(Rect r)
        {
            return r.x + "," + r.y + "," + r.width + "," + r.height;
        }

        // A 200x100 texture in (0, 0, 100, 100) by every scale mode and one
        // past them: the screen and source rectangles, or "none".
        public static string FitWideTexture()
        {
            string result = "";
            for (int mode = 0; mode <= 3; ++mode)
            {
                Rect screen, source;
                bool drawn = GUI.FitTexture(new Rect(0f, 0f, 100f, 100f), 2f, (ScaleMode)mode, out screen, out source);
                result += mode + ":" + (drawn ? Show(screen) + "|" + Show(source) : "none") + ";";
            }
            return result;
        }

        // Equal aspects take the second branch with t = 1: the whole texture, the whole rectangle.
        public static string FitEqualAspects()
        {
            Rect screen, source;
            GUI.FitTexture(new Rect(5f, 5f, 40f, 20f), 2f, ScaleMode.ScaleToFit, out screen, out source);
            string fit = Show(screen) + "|" + Show(source);
            GUI.FitTexture(new Rect(5f, 5f, 40f, 20f), 2f, ScaleMode.ScaleAndCrop, out screen, out source);
            return fit + ";" + Show(screen) + "|" + Show(source);
        }

        // Outside a repaint nothing is read, so even a missing texture passes.
        public static string DrawOutsideRepaint()
        {
            GUI.DrawTexture(new Rect(0f, 0f, 10f, 10f), null);
            GUI.DrawTextureWithTexCoords(new Rect(0f, 0f, 10f, 10f), null, new Rect(0f, 0f, 1f, 1f));
            return Event.current.type.ToString();
        }

        // The cursor's alpha after each time since the last press, at speed 2
        // and at speed 0.
        public static string Blink()
        {
            Color cursor = new Color(1f, 1f, 1f, 1f);
            string result = "";
            foreach (float since in new float[] { 0f, 0.9f, 1.2f, 2.1f, 3.5f })
                result += GUIStyle.CursorBlinkColor(since, 2f, cursor).a + ",";
            return result + GUIStyle.CursorBlinkColor(1.2f, 0f, cursor).a;
        }
    }
}
