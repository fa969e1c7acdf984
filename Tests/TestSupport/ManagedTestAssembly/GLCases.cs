using System;
using OvanaEngine;

// Script-side callers of immediate-mode drawing and the screen's size.
namespace OvanaTests
{
    public static class GLCases
    {
        public static string Draw(int mode)
        {
            try
            {
                GL.Begin(mode);
                GL.Color(new Color(1, 0, 0, 1));
                GL.Vertex3(0, 0, 0);
                GL.Vertex(new Vector3(1, 0, 0));
                GL.Vertex3(0, 1, 0);
                GL.End();
                return "drawn";
            }
            catch (Exception e)
            {
                return e.GetType().FullName + "|" + e.Message;
            }
        }

        public static string PopWithoutPush()
        {
            GL.PopMatrix();
            return "popped";
        }

        public static string OrthoBetweenPushAndPop()
        {
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.PopMatrix();
            return "restored";
        }

        public static string ScreenSize()
        {
            return Screen.width + "x" + Screen.height;
        }
    }
}
