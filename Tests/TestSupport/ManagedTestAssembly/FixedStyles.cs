using System;
using System.Runtime.CompilerServices;
using OvanaEngine;

// Styles of a fixed size for GUI tests: scripts cannot fix a style's size,
// so the test sets it on the native record through a call it registers.
namespace OvanaTests
{
    public static class FixedStyles
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetFixedSize(IntPtr style, float width, float height);

        public static GUIStyle Make(float width, float height)
        {
            GUIStyle style = new GUIStyle();
            SetFixedSize(style.m_Ptr, width, height);
            return style;
        }
    }
}
